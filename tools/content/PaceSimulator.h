#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "StoryModel.h"

namespace fog::content {

// Plays a story's rules on a simulated clock, as two players would: the fastest, who answers
// at once, takes the shortest replies and skims articles for their clues, and a typical one,
// who reads everything at a stated speed, thinks before answering and takes the first reply
// offered. Typing delays, character delays, hour windows, time-outs, small-think cool-downs
// and reading count; the rest of the rules are simplified (one conversation at a time).
class PaceSimulator {
public:
    struct Options {
        double charactersPerMinute = 300;  // reading speed of the typical player (Hanzi)
        int startSecondOfDay = 20 * 3600;  // the local time the game is begun
        int longWait = 60;                 // waits at least this long are listed
    };
    struct Wait {
        double at = 0;       // seconds since the start
        double seconds = 0;  // how long
        std::string before;  // what ends it
    };
    struct Run {
        std::vector<double> chapterSeconds;  // by chapter, waits included
        std::vector<double> chapterWaits;    // of which nothing to do
        double total = 0;
        std::vector<Wait> waits;
        std::vector<std::string> neverPlayed;  // sheets this player never sees
    };

    static Run Play(const StoryModel& model, bool fastest, const Options& options);
    static void Print(const StoryModel& model, const Options& options, std::ostream& out);
    // "1:05:09" or "4:10".
    static std::string Clock(double seconds);
};

}  // namespace fog::content
