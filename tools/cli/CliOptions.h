#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/GameSession.h"
#include "platform/base/DateTime.h"
#include "rules/Pace.h"

namespace fog {

// How the text player was started.
struct CliOptions {
    std::string resDir;                 // the resource root; required by CliGame
    std::string dataDir;                // empty: FOGTALK_DATA_DIR, else the XDG default
    std::optional<DateTime> now;        // the local wall clock at start
    std::optional<std::uint64_t> seed;  // the random source's seed
    std::string scriptPath;             // empty: commands from stdin
    bool keepGoing = false;             // a script goes on after a failed command
    bool log = false;                   // echo the game's log lines from the start
    bool help = false;
    std::optional<GameState> preset;  // --state FILE: play from this state
    std::optional<PaceMode> pace;     // --pace: how fast the story runs
};

// Reads the command line; false with `error` set for a bad one. `defaultResDir` is used when
// --res is not given.
bool ParseCliArguments(const std::vector<std::string>& args, const std::string& defaultResDir,
                       CliOptions& options, std::string& error);

extern const char* const CLI_USAGE;

}  // namespace fog
