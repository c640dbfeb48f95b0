#pragma once

// KillPlan: where a soak run kills the game. The kills are spread evenly at random over the
// plan's steps and each waits there for a moment of one kind, the ones that tend to break a
// save favoured: a character typing, a scan, a clue's flight to the notebook, a save just
// reported, the periodic save about to come, the quit window open.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fog {

enum class KillMoment { Typing, Scan, Flight, AfterSave, BeforeSave, QuitWindow, Anywhere };

struct Kill {
    std::size_t step = 0;  // the kill waits for its moment at or after this step
    KillMoment moment = KillMoment::Anywhere;
    double delayMs = 0;   // machine time after the moment shows
    double fraction = 0;  // BeforeSave: how far into the expected save interval
};

class KillPlan {
public:
    static constexpr int kMoments = 7;

    // `count` kills over steps [0, steps), sorted by step; the same seed gives the same plan.
    // Without `quitWindow` (the bot cannot hold the quit window open) no kill waits for it.
    static std::vector<Kill> Make(std::size_t count, std::size_t steps, std::uint64_t seed,
                                  bool quitWindow);
    static const char* Name(KillMoment moment);
    // Whether a step of `verb` (after a step of `previous`) is the moment's step.
    static bool StepMatches(KillMoment moment, const std::string& verb,
                            const std::string& previous);
};

}  // namespace fog
