#pragma once

#include <string>

#include "game/GameSession.h"

namespace fog {

class Node;

// The game's two scenes and the one session they share for the whole run.
//  "Start": the session's start-up (gameplay manager created and initialised, the save read),
//           then the splash screen, which asks for "Main" after 9.5 s.
//  "Main":  the main screen and its driver GameKernal. Opened directly (tests, the headless
//           driver's --main), it starts the session first.
// Both scenes move a manual wall clock with their frames.
class GameScenes {
public:
    static constexpr const char* kStart = "Start";
    static constexpr const char* kMain = "Main";

    // Registers both scenes (and the screens' component types, once) with these options for
    // the session's start-up.
    static void Register(const SessionOptions& options);
    static GameSession& Session();
    // Why the session could not start; empty while it could.
    static const std::string& StartError() { return s_error; }
    // Ends the session (after the scenes are gone).
    static void Shutdown();

private:
    static bool EnsureSession();
    static void BuildStart(Node& root);
    static void BuildMain(Node& root);

    static inline SessionOptions s_options;
    static inline std::string s_error;
};

}  // namespace fog
