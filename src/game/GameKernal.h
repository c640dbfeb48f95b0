#pragma once

#include "platform/base/Messenger.h"
#include "platform/scene/Component.h"

namespace fog {

class GameSession;
class UIRoot;

// The main scene's driver. Begin: the frame rate, the main screen's creation, the sound
// manager with the player's switches, the device's back key and shakes, the rules' screen
// seams, then "load complete" (the dialog-sheet engine resumes the conversations in progress).
// Every frame after that it ticks the rules; it sits after the screens in the scene, so the
// rules see what the screens did in the same frame. It unplugs the seams as the scene goes.
// The player reads in a message window what start-up found wrong with the save files, and
// when a save could not be written.
class GameKernal : public Component {
public:
    static constexpr int kTargetFrameRate = 60;

    static GameKernal* Instance() { return s_instance; }

    ~GameKernal() override;

    // `root` is the main screen (nullptr when its template is missing: the rules then run
    // with no screens at all).
    void Begin(GameSession& session, UIRoot* root);
    void Update() override;
    void OnDestroy() override;

private:
    void Unplug();
    void TellAboutSaves(GameSession& session);

    static inline GameKernal* s_instance = nullptr;
    GameSession* m_session = nullptr;
    bool m_plugged = false;
    Messenger::ListenerId m_saveFailedListener{};
    bool m_listening = false;
};

}  // namespace fog
