#pragma once

#include <array>
#include <cstddef>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "StoryModel.h"

namespace fog::content {

// Plays a story's rules on a simulated clock, as two players would: the fastest, who answers
// at once, takes the shortest replies, skims articles for their clues and plays only the
// conversations and articles the story's end depends on, and a typical one,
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
    // Where a player's time goes, waits aside.
    enum class Part {
        Pauses,     // the lines' own delays: the character thinks, hesitates, is away
        Typing,     // the rest of the characters' typing
        Answering,  // reading the replies offered and choosing
        Reading,    // articles
        Scanning,   // small thinks waiting for their cool-down
        Other,      // starting a conversation, shaking the phone
    };
    static constexpr std::size_t kParts = 6;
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
        std::vector<int> neverRead;            // articles this player never opens
        std::array<double, kParts> spent{};    // by Part
        // By character id: the time of their lines, and of it their lines' own delays.
        std::map<int, double> characterLines, characterPauses;
        bool reachedEnd = false;  // the sheet marked 'ends-story' was played
        // Every conversation the player could was played: always the typical player; the
        // fastest when the story marks no end, or when they cannot reach it with only what
        // the end depends on.
        bool playedEverything = false;
    };

    static Run Play(const StoryModel& model, bool fastest, const Options& options);
    static void Print(const StoryModel& model, const Options& options, std::ostream& out);
    // "1:05:09" or "4:10".
    static std::string Clock(double seconds);
};

}  // namespace fog::content
