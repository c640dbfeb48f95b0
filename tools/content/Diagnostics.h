#pragma once

#include <string>
#include <vector>

#include "StoryModel.h"

namespace fog::content {

enum class Severity { Error, Warning };

struct Diagnostic {
    Severity severity = Severity::Error;
    SourceLocation where;
    std::string message;
};

// Collects every problem of one run, so a writer sees them all at once.
class Diagnostics {
public:
    void Error(const SourceLocation& where, std::string message);
    void Warning(const SourceLocation& where, std::string message);

    const std::vector<Diagnostic>& All() const { return m_all; }
    int ErrorCount() const { return m_errors; }
    int WarningCount() const { return static_cast<int>(m_all.size()) - m_errors; }
    bool HasErrors() const { return m_errors > 0; }

    // "file:line:column: error: message", sorted by file and position.
    std::vector<std::string> Lines() const;
    static std::string Format(const Diagnostic& d);

private:
    std::vector<Diagnostic> m_all;
    int m_errors = 0;
};

}  // namespace fog::content
