#pragma once

#include "platform/scene/Component.h"

namespace fog {

// Asks whether to leave. Quitting saves the game, then ends the application.
class QuitWindow : public Component {
public:
    void Hide();
    void QuitGame();
    // What quitting does without a window: the game is saved unless the periodic save is off
    // (a restored save point must stay what the next launch reads), then the app ends.
    static void SaveAndQuit();
    void Awake() override;
};

}  // namespace fog
