#include "Diagnostics.h"

#include <algorithm>
#include <tuple>

namespace fog::content {

void Diagnostics::Error(const SourceLocation& where, std::string message) {
    m_all.push_back({Severity::Error, where, std::move(message)});
    ++m_errors;
}

void Diagnostics::Warning(const SourceLocation& where, std::string message) {
    m_all.push_back({Severity::Warning, where, std::move(message)});
}

std::string Diagnostics::Format(const Diagnostic& d) {
    std::string out = d.where.file.empty() ? std::string("fogtalk-content") : d.where.file;
    if (d.where.line > 0) {
        out += ":" + std::to_string(d.where.line);
        out += ":" + std::to_string(std::max(d.where.column, 1));
    }
    out += d.severity == Severity::Error ? ": error: " : ": warning: ";
    out += d.message;
    return out;
}

std::vector<std::string> Diagnostics::Lines() const {
    std::vector<const Diagnostic*> sorted;
    sorted.reserve(m_all.size());
    for (const auto& d : m_all)
        sorted.push_back(&d);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Diagnostic* a, const Diagnostic* b) {
        return std::tie(a->where.file, a->where.line, a->where.column) <
               std::tie(b->where.file, b->where.line, b->where.column);
    });
    std::vector<std::string> lines;
    lines.reserve(sorted.size());
    for (const auto* d : sorted)
        lines.push_back(Format(*d));
    return lines;
}

}  // namespace fog::content
