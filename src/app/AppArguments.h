#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/GameSession.h"
#include "rules/Pace.h"

namespace fog {

// What `fogtalk` was asked to do.
struct AppArguments {
    std::string resDir;   // empty: found beside the executable
    std::string dataDir;  // empty: FOGTALK_DATA_DIR, else the XDG default
    std::optional<DateTime> now;
    std::optional<std::uint64_t> seed;
    std::optional<PaceMode> pace;
    std::string uiScript;  // FILE, or "-" for standard input; empty: play in a window
    std::string scene;     // empty: the start scene
    bool gallery = false;
    bool headless = false;
    int width = 450;
    int height = 800;
    std::string screenshot;  // draw `frames` frames headless, save this PNG, leave
    int frames = 1;
    bool help = false;
};

extern const char* const APP_USAGE;

// False with `error` set for a wrong command line.
bool ParseAppArguments(const std::vector<std::string>& args, AppArguments& out, std::string& error);

}  // namespace fog
