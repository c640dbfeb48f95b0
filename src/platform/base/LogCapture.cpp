/*
 * Swaps its own sink into the logger, switches logging on, and puts both back on destruction.
 * Nested captures must therefore end in reverse order.
 */
#include "platform/base/LogCapture.h"

#include <algorithm>

namespace fog {

LogCapture::LogCapture() : m_wasEnabled(Logger::IsEnabled()) {
    Logger::SetEnabled(true);
    // The sink holds this object's address, so the object must not move while installed.
    m_previous = Logger::SetSink([this](const LogEntry& e) { m_entries.push_back(e); });
}

LogCapture::~LogCapture() {
    Logger::SetSink(m_previous);
    Logger::SetEnabled(m_wasEnabled);
}

std::vector<std::string> LogCapture::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(m_entries.size());
    for (const auto& e : m_entries) lines.push_back(e.Line());
    return lines;
}

// Matches the whole line, tag included, not a part of it.
bool LogCapture::Contains(const std::string& line) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const LogEntry& e) { return e.Line() == line; });
}

}  // namespace fog
