/*
 * Passes each entry to one process-wide sink, unless logging is off. The sink and the enabled flag
 * are shared state without locking, so changing them while another thread logs needs outside
 * synchronisation.
 */
#include "platform/base/Logger.h"

#include <cstdio>
#include <utility>

namespace fog {

namespace {

bool g_enabled = true;

void WriteToStderr(const LogEntry& entry) {
    const char* level = entry.level == LogLevel::Info      ? "I"
                        : entry.level == LogLevel::Warning ? "W"
                                                           : "E";
    std::fprintf(stderr, "[%s] %s\n", level, entry.Line().c_str());
}

// Built on first use, so logging also works while other files' static objects are being
// constructed.
LogSink& Sink() {
    static LogSink sink = WriteToStderr;
    return sink;
}

}  // namespace

std::string LogEntry::Line() const {
    if (tag.empty()) return message;
    return tag + ": " + message;
}

void Logger::SetEnabled(bool enabled) { g_enabled = enabled; }

bool Logger::IsEnabled() { return g_enabled; }

LogSink Logger::SetSink(LogSink sink) {
    LogSink previous = std::move(Sink());
    // An empty sink restores stderr; calling an empty std::function would throw.
    Sink() = sink ? std::move(sink) : LogSink(WriteToStderr);
    return previous;
}

void Logger::Write(LogLevel level, std::string_view tag, std::string message) {
    if (!g_enabled) return;
    Sink()(LogEntry{level, std::string(tag), std::move(message)});
}

}  // namespace fog
