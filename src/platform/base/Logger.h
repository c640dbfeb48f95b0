#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace fog {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string tag;  // empty for an untagged line
    std::string message;

    // "TAG: message", or the message alone when untagged.
    std::string Line() const;
};

using LogSink = std::function<void(const LogEntry&)>;

// The game's logger. Messages are fmt format strings with positional "{0}" placeholders.
// A disabled logger drops every entry; the calls themselves stay in place so that
// switching it off never changes what the game does.
class Logger {
public:
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // Replaces the sink (the default writes to stderr); returns the previous one.
    static LogSink SetSink(LogSink sink);

    template <typename... Args>
    static void Info(std::string_view format, const Args&... args) {
        Write(LogLevel::Info, {}, Format(format, args...));
    }
    template <typename... Args>
    static void InfoTag(std::string_view tag, std::string_view format, const Args&... args) {
        Write(LogLevel::Info, tag, Format(format, args...));
    }
    template <typename... Args>
    static void Warning(std::string_view tag, std::string_view format, const Args&... args) {
        Write(LogLevel::Warning, tag, Format(format, args...));
    }
    template <typename... Args>
    static void Error(std::string_view tag, std::string_view format, const Args&... args) {
        Write(LogLevel::Error, tag, Format(format, args...));
    }

private:
    template <typename... Args>
    static std::string Format(std::string_view format, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            return std::string(format);
        } else {
            if (!IsEnabled()) return {};
            try {
                return fmt::format(fmt::runtime(format), args...);
            } catch (const fmt::format_error&) {
                return std::string(format);
            }
        }
    }
    static void Write(LogLevel level, std::string_view tag, std::string message);
};

}  // namespace fog
