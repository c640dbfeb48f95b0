#pragma once

// SoakRun: the story played on screen by the player bot from a new game, the game killed
// (SIGKILL) at the moments a KillPlan picks and restarted on the same data folder each time,
// until the bot reaches the end. Every restart must start, must not begin behind the last
// save the game reported before the kill, must keep no unreadable save, and the bot must
// still finish. An uninterrupted playthrough beside it gives the frame and memory figures.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "WayScript.h"

namespace fog {

struct SoakOptions {
    std::string cli, bot, saveTool;  // the programs
    std::string res;                 // the resource root
    std::string story;               // the text player's script of the way
    std::string work;                // emptied, then holds everything the run writes
    // The first evening, a week or more ahead of the system clock so that a restart goes on
    // from the save's clock; empty: a year ahead, when the player's day starts.
    std::string now;
    std::string pace = "真实";
    std::size_t kills = 200;
    std::uint64_t seed = 1;
    std::size_t resync = 8;
    std::string until;      // the bot stops before the plan's first command of this verb
    std::size_t steps = 0;  // or after the plan's first N steps (0: all)
    bool nights = true;     // a player's nights put into the way
    PlayerDay day;
    bool baseline = true;      // the uninterrupted playthrough beside the killed one
    bool keepGoing = false;    // after a fault of the bot, start again from the last save
    double hangSeconds = 900;  // machine time without a progress line that is a hang
};

class SoakRun {
public:
    explicit SoakRun(SoakOptions options);
    // Runs it all, printing as it goes and the figures at the end; true when it held.
    bool Run();

private:
    bool Fail(const std::string& why);
    bool WriteWay();
    // Has the text player play `script`, writing its transcript.
    bool TextPlayer(const std::string& script, const std::string& name,
                    const std::string& transcript);
    // How many steps the bot makes of `plan` (cut as --until/--steps say when `trimmed`);
    // 0 when it cannot say.
    std::size_t PlanSteps(const std::string& plan, bool trimmed = true);
    bool BotTakes(const std::string& flag);
    bool PlayLives();
    bool CheckSaves(const std::string& when);
    bool SaveClock(DateTime& clock);
    bool SaveHoldsConversation();

    SoakOptions m_options;
    std::string m_way;          // the transcript the bot follows
    std::string m_baselineWay;  // the same without nights, for the uninterrupted run
    std::string m_data;         // the killed playthrough's data folder
    std::size_t m_planSteps = 0;
    struct Night {
        std::size_t step = 0;  // the plan's first step after it
        double seconds = 0;
    };
    std::vector<Night> m_nightSteps;
    bool m_botClock = false;  // the bot's plan moves the clock itself
    int m_nights = 0;
    bool m_quitWindow = false;
    bool m_failed = false;
    std::string m_why;
};

}  // namespace fog
