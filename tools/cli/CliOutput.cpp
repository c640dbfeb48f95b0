/*
 * Builds events and errors as prefixed text and passes them to Line, the one place that writes,
 * ends the line and flushes if each line must show at once.
 */
#include "CliOutput.h"

#include <fmt/format.h>

#include "platform/base/WallClock.h"

namespace fog {

void CliOutput::Line(std::string_view text) {
    m_out << text << '\n';
    if (m_flushEachLine)
        m_out.flush();
}

void CliOutput::Event(std::string_view text) {
    const CivilTime now = WallClock::Now().ToCivil();
    Line(fmt::format("* {:02}:{:02}:{:02} {}", now.hour, now.minute, now.second, text));
}

void CliOutput::Error(std::string_view text) {
    Line(fmt::format("error: {}", text));
}

void CliOutput::Flush() {
    m_out.flush();
}

}  // namespace fog
