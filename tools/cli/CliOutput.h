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

    // Errors written since the last call.
    int TakeErrorCount();

private:
    std::ostream& m_out;
    int m_errors = 0;
};

}  // namespace fog
