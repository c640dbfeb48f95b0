#pragma once

#include <string>
#include <vector>

#include "platform/base/Logger.h"

namespace fog {

// Records every log entry while it lives (tests, the text player's "log" command).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return m_entries; }
    // Each entry as "TAG: message" (or the message alone).
    std::vector<std::string> Lines() const;
    bool Contains(const std::string& line) const;
    void Clear() { m_entries.clear(); }

private:
    std::vector<LogEntry> m_entries;
    LogSink m_previous;
    bool m_wasEnabled;
};

}  // namespace fog
