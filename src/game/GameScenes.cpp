/*
 * Builds the two scenes around one session that lasts across scene changes. Register stores the
 * start options and hands the builders to the scene registry; whichever scene is built first
 * starts the session through EnsureSession, and a later one finds it running. Each builder adds
 * the clock node before its screens, and the main scene adds its driver last.
 */
#include "game/GameScenes.h"

#include "game/GameKernal.h"
#include "platform/base/FrameTime.h"
#include "platform/base/Logger.h"
#include "platform/runtime/App.h"
#include "platform/runtime/SceneRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "rules/GameplayManager.h"
#include "rules/PlayerStateManager.h"
#include "services/AudioManager.h"
#include "ui/UiComponents.h"
#include "ui/shell/SplashScreen.h"
#include "ui/shell/UIRoot.h"

namespace fog {

namespace {

// First in each scene, so the wall clock has moved before any screen or rule reads it.
class SessionClock : public Component {
public:
    void Update() override {
        // Unscaled time is used, so a change of the game's time scale does not bend the wall
        // clock. With a system clock the call does nothing.
        GameScenes::Session().AdvanceWallClock(FrameTime::UnscaledDeltaTime());
    }
};

// A node that only drives: no size and off the canvas, so it is never seen or hit.
Node* AddDriverNode(Node& root, const char* name) {
    Node* node = root.CreateChild(name);
    node->Rect().SetSizeDelta({0, 0});
    node->Rect().SetAnchoredPosition({100000, 100000});
    return node;
}

void AddClock(Node& root) {
    AddDriverNode(root, "SessionClock")->AddComponent<SessionClock>();
}

}  // namespace

GameSession& GameScenes::Session() {
    // Built on the first call and kept until the process exits, which is why Shutdown stops it
    // explicitly.
    static GameSession session;
    return session;
}

void GameScenes::Register(const SessionOptions& options) {
    static bool componentsRegistered = false;
    if (!componentsRegistered) {
        RegisterUiComponents();
        componentsRegistered = true;
    }
    s_options = options;
    // Clears an earlier failure, so StartError speaks for the start that follows.
    s_error.clear();
    SceneRegistry::Register(kStart, &GameScenes::BuildStart);
    SceneRegistry::Register(kMain, &GameScenes::BuildMain);
}

void GameScenes::Shutdown() {
    Session().Stop();
}

bool GameScenes::EnsureSession() {
    if (Session().IsRunning())
        return true;
    // After a failure the session is not running, the reason stays in s_error and the builder
    // returns with its scene left empty.
    if (Session().Start(s_options, s_error))
        return true;
    Logger::Error("SYSTEM", "The game cannot start: {0}", s_error);
    if (App* app = App::Instance())
        app->Quit();
    return false;
}

void GameScenes::BuildStart(Node& root) {
    if (!EnsureSession())
        return;
    AddClock(root);
    // The splash scene has no GameKernal to set up the sound manager, so the player's sound switch
    // is applied here before the splash is created.
    if (GameplayManager* gm = GameplayManager::Instance())
        AudioManager::ApplySoundEffectSwitch(gm->PlayerMgr->SoundEffectOn());
    SplashScreen::Create(root);
}

void GameScenes::BuildMain(Node& root) {
    if (!EnsureSession())
        return;
    AddClock(root);
    UIRoot* ui = UIRoot::Create(root);
    Node* driver = AddDriverNode(root, "GameKernal");
    driver->AddComponent<GameKernal>()->Begin(Session(), ui);
}

}  // namespace fog
