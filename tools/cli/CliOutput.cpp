#include "CliOutput.h"

#include <fmt/format.h>

#include "platform/base/WallClock.h"

namespace fog {

void CliOutput::Line(std::string_view text) {
    m_out << text << '\n';
}

void CliOutput::Event(std::string_view text) {
    const CivilTime now = WallClock::Now().ToCivil();
    m_out << fmt::format("* {:02}:{:02}:{:02} ", now.hour, now.minute, now.second) << text << '\n';
}

void CliOutput::Error(std::string_view text) {
    ++m_errors;
    m_out << "error: " << text << '\n';
}

void CliOutput::Flush() {
    m_out.flush();
}

int CliOutput::TakeErrorCount() {
    const int n = m_errors;
    m_errors = 0;
    return n;
}

}  // namespace fog
