#pragma once

#include "platform/scene/Component.h"

namespace fog {

// Asks whether to leave. Quitting saves the game, then ends the application. Once a save
// point has been restored it says instead that the restore waits for the next start and that
// what is played until then is not kept.
class QuitWindow : public Component {
public:
    static constexpr const char* kAfterRestoreText =
        "存档点已经载入，下次回到雾港时生效。现在留下，之后的进度都不会保存。";

    void Hide();
    void QuitGame();
    // What quitting does without a window: the game is saved unless the periodic save is off
    // (a restored save point must stay what the next launch reads), then the app ends.
    static void SaveAndQuit();
    void Awake() override;
};

}  // namespace fog
