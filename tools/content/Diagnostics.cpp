/*
 * Keeps problems in the order they were reported and links them to their causes only when asked,
 * so a cause may be reported after the problems that follow from it. The error count and the
 * printed tree both get their links from Parents(), so they agree on which problems are roots.
 */
#include "Diagnostics.h"

#include <algorithm>
#include <functional>
#include <tuple>
#include <unordered_map>

namespace fog::content {

void Diagnostics::Error(const SourceLocation& where, std::string message) {
    Error(where, std::move(message), {}, {});
}

// Raises m_errors even for an error that is later printed beneath another, so HasErrors() and
// WarningCount() need no links.
void Diagnostics::Error(const SourceLocation& where, std::string message, std::string key,
                        std::string cause) {
    m_all.push_back({Severity::Error, where, std::move(message), std::move(key), std::move(cause)});
    ++m_errors;
}

void Diagnostics::Warning(const SourceLocation& where, std::string message) {
    m_all.push_back({Severity::Warning, where, std::move(message), {}, {}});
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

std::vector<int> Diagnostics::Parents() const {
    std::unordered_map<std::string, int> byKey;
    // When several diagnostics share a key, emplace keeps the first, and that one gets all the
    // children.
    for (std::size_t i = 0; i < m_all.size(); ++i)
        if (!m_all[i].key.empty())
            byKey.emplace(m_all[i].key, static_cast<int>(i));
    std::vector<int> parent(m_all.size(), -1);
    for (std::size_t i = 0; i < m_all.size(); ++i) {
        if (m_all[i].cause.empty())
            continue;
        auto it = byKey.find(m_all[i].cause);
        if (it == byKey.end() || it->second == static_cast<int>(i))
            continue;
        // Causes that loop back print as roots.
        bool loops = false;
        // Climbs the links set so far. If 0 and 1 name each other, 0 goes beneath 1, then 1 meets
        // itself and stays a root, so every chain ends.
        for (int p = it->second; p >= 0 && !loops; p = parent[p])
            loops = p == static_cast<int>(i);
        if (!loops)
            parent[i] = it->second;
    }
    return parent;
}

int Diagnostics::ErrorCount() const {
    const auto parent = Parents();
    int count = 0;
    for (std::size_t i = 0; i < m_all.size(); ++i)
        if (m_all[i].severity == Severity::Error && parent[i] < 0)
            ++count;
    return count;
}

std::vector<std::string> Diagnostics::Lines() const {
    const auto parent = Parents();
    std::vector<std::vector<int>> children(m_all.size());
    std::vector<int> roots;
    for (std::size_t i = 0; i < m_all.size(); ++i)
        (parent[i] < 0 ? roots : children[parent[i]]).push_back(static_cast<int>(i));
    auto byPlace = [&](int a, int b) {
        const auto& x = m_all[a].where;
        const auto& y = m_all[b].where;
        return std::tie(x.file, x.line, x.column) < std::tie(y.file, y.line, y.column);
    };
    std::vector<std::string> lines;
    lines.reserve(m_all.size());
    std::function<void(int, int)> emit = [&](int i, int depth) {
        lines.push_back(std::string(2 * depth, ' ') + Format(m_all[i]));
        std::stable_sort(children[i].begin(), children[i].end(), byPlace);
        for (int c : children[i])
            emit(c, depth + 1);
    };
    // A stable sort keeps the reported order for problems at the same place.
    std::stable_sort(roots.begin(), roots.end(), byPlace);
    for (int r : roots)
        emit(r, 0);
    return lines;
}

}  // namespace fog::content
