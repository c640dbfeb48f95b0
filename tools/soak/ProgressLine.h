#pragma once

// ProgressLine: one line of the player bot's progress file —
//     begin N {counts}       the bot starts at step N on what the data folder holds
//     resumed N {counts}     a restart found where it was: step N
//     step N VERB start      step N begins
//     step N done
//     saved N {counts}       the game reported a completed save while step N was current
//     quit-window N open|closed
// {counts} is one line of JSON: the player's progress counts.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace fog {

struct ProgressLine {
    enum class Kind { Begin, Resumed, StepStart, StepDone, Saved, QuitOpen, QuitClosed, Other };
    using Counts = std::map<std::string, long>;

    Kind kind = Kind::Other;
    std::size_t step = 0;
    std::string verb;  // StepStart
    Counts counts;     // Begin, Resumed, Saved

    static ProgressLine Parse(const std::string& line);
    // The counts that are lower in `now` than in `saved`: progress the game went back on.
    // The dead may come back to life, so their count is no progress.
    static std::vector<std::string> Behind(const Counts& saved, const Counts& now);
    static std::string Format(const Counts& counts);
};

}  // namespace fog
