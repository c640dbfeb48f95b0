#pragma once

// BotPlan: what the bot is told about the way through the story, read from the text player's
// transcript of a playthrough (`fogtalk-cli < story.cli`). Every step names what a player
// would look for on screen — the words of a reply, a contact's name, a card's name, the clue
// word in an article — never ids the screens do not show.

#include <string>
#include <string_view>
#include <vector>

namespace fog {

struct BotStep {
    enum class Kind {
        Wait,
        Open,
        Close,
        Reply,
        Present,
        Read,
        Scan,
        Collect,
        Finish,
        Think,
        Start,
        Shake
    };
    Kind kind = Kind::Wait;
    double seconds = 0;    // Wait: up to the last thing the wait brought (BotClock may add)
    double at = 0;         // the transcript's waits before the command, in seconds
    std::string text;      // the words to find on screen
    std::string evidence;  // Present: the reply that opens the cards ("出示证据")
    bool term = false;     // Scan: a term shows no marker to collect
    int line = 0;          // the transcript line of the command
    std::string command;   // the command as the transcript shows it
    int ordinal = 0;       // which command of the transcript it is, from 0
    // What the step brought that a player must see: who is dead and who came back
    // ("characters: dead [...] revived [...]", the full lists), and the last thing each
    // character said.
    bool deathsChanged = false;
    std::vector<std::string> dead, revived;
    std::vector<std::pair<std::string, std::string>> said;  // name, words
    std::string chapter;  // the story part the step begins, from the script's marks
};

// "# ---- Chapter 1: …" marks of the text player's script: the ordinal of the command each
// mark comes before, and the mark's name ("Chapter 1").
std::vector<std::pair<int, std::string>> ReadChapterMarks(std::string_view script);

// Reads a transcript; on a line it cannot follow, `error` names it and the steps so far
// are returned.
std::vector<BotStep> ReadBotPlan(std::string_view transcript, std::string& error);

}  // namespace fog
