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
    // Grouping: a problem may name itself (`key`, as "article:2001") and the problem it follows
    // from (`cause`); it is then printed beneath its cause instead of on its own.
    std::string key;
    std::string cause;
};

// Collects every problem of one run, so a writer sees them all at once.
class Diagnostics {
public:
    void Error(const SourceLocation& where, std::string message);
    void Warning(const SourceLocation& where, std::string message);
    // An error that others may name as their cause, and that may itself follow from `cause`.
    void Error(const SourceLocation& where, std::string message, std::string key,
               std::string cause);

    const std::vector<Diagnostic>& All() const { return m_all; }
    // Root causes only: an error printed beneath another is not counted again.
    int ErrorCount() const;
    int WarningCount() const { return static_cast<int>(m_all.size()) - m_errors; }
    bool HasErrors() const { return m_errors > 0; }

    // "file:line:column: error: message", sorted by file and position; each problem followed
    // by those that follow from it, indented two spaces a level.
    std::vector<std::string> Lines() const;
    static std::string Format(const Diagnostic& d);

private:
    // For each diagnostic, the one it is printed beneath, or -1.
    std::vector<int> Parents() const;

    std::vector<Diagnostic> m_all;
    int m_errors = 0;
};

}  // namespace fog::content
