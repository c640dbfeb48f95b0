#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace fog {

// Where the text player writes. Answers are plain lines; what the game does by itself (a
// sentence arrives, a conversation ends, a clue unlocks) is an event line, "* HH:MM:SS ...",
// stamped with the local wall clock; a refused command is one "error: ..." line.
class CliOutput {
public:
    explicit CliOutput(std::ostream& out) : m_out(out) {}

    void Line(std::string_view text);
    void Event(std::string_view text);
    void Error(std::string_view text);
    void Flush();

    // Someone watches the terminal: show each line at once, not at the end of the command.
    void SetFlushEachLine(bool on) { m_flushEachLine = on; }

private:
    std::ostream& m_out;
    bool m_flushEachLine = false;
};

}  // namespace fog
