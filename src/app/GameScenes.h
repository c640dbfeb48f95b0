#pragma once

namespace fog {

// The game's own scenes. The start scene is named "Start" and the main scene "Main"; when a
// start scene is registered, fogtalk opens it unless asked for the gallery or another scene.
class GameScenes {
public:
    static constexpr const char* kStart = "Start";
    static constexpr const char* kMain = "Main";

    // Registers every game scene with the scene registry.
    static void Register();
};

}  // namespace fog
