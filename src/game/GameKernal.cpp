/*
 * Connects the running session to the main screen and takes the connections down again. Begin sets
 * up the screen, adds missing services, hands callbacks to the audio and device services and plugs
 * the screens into the rules, then reports loading as complete; from there Update passes each
 * frame to the session. Unplug removes the callbacks and seams, and both OnDestroy and the
 * destructor lead to it. The session must already be running when Begin is called, because the
 * gameplay manager is used there without a null test.
 */
#include "game/GameKernal.h"

#include "core/EventNames.h"
#include "game/GameSession.h"
#include "platform/runtime/App.h"
#include "platform/scene/Node.h"
#include "rules/GameEventManager.h"
#include "rules/GameplayManager.h"
#include "rules/IChatInterface.h"
#include "rules/PlayerStateManager.h"
#include "services/AudioManager.h"
#include "services/DeviceController.h"
#include "ui/chat/ChatInterface.h"
#include "ui/shell/CommonWindowMgr.h"
#include "ui/shell/UIRoot.h"

namespace fog {

GameKernal::~GameKernal() {
    Unplug();
    // Another kernel may have taken s_instance in its own Begin; the comparison keeps this
    // destructor from wiping that pointer.
    if (s_instance == this)
        s_instance = nullptr;
}

void GameKernal::Begin(GameSession& session, UIRoot* root) {
    s_instance = this;
    m_session = &session;
    if (App* app = App::Instance())
        app->SetTargetFrameRate(kTargetFrameRate);
    if (root)
        root->Init();

    GameplayManager* gm = GameplayManager::Instance();
    // The sound manager and the device input live beside the main screen; the main template
    // may carry them, else they are made here.
    if (!AudioManager::instance || !DeviceController::instance) {
        // The node is made when at least one service is missing, and each is tested again so that
        // one already present gets no second copy.
        Node* services = GetNode().CreateChild("Services");
        if (!AudioManager::instance)
            services->AddComponent<AudioManager>();
        if (!DeviceController::instance)
            services->AddComponent<DeviceController>();
    }
    if (AudioManager* audio = AudioManager::instance) {
        audio->Init(gm->PlayerMgr->MusicOn(), gm->PlayerMgr->SoundEffectOn());
        // The manager is looked up at each call instead of captured, so a switch flipped once it
        // is gone changes nothing.
        audio->onMusicSwitched = [](bool on) {
            if (GameplayManager* g = GameplayManager::Instance())
                g->PlayerMgr->SetMusicOn(on);
        };
        audio->onSoundEffectSwitched = [](bool on) {
            if (GameplayManager* g = GameplayManager::Instance())
                g->PlayerMgr->SetSoundEffectOn(on);
        };
    }
    if (DeviceController* device = DeviceController::instance) {
        // The main screen answers the back key: its held return action, else the quit window.
        device->isSubViewShowing = [] {
            return UIRoot::Instance() && UIRoot::Instance()->HasReturnAction();
        };
        device->goBack = [] {
            if (UIRoot* r = UIRoot::Instance())
                r->OnDeviceBackKey();
        };
        device->requestQuit = device->goBack;
        device->isCanShake = [] {
            GameplayManager* g = GameplayManager::Instance();
            return g && g->EventMgr && g->EventMgr->IsCanShake;
        };
    }

    // Null when there is no main screen or its chat object does not implement IChatInterface; the
    // rules accept a missing chat screen.
    IChatInterface* chat = root ? dynamic_cast<IChatInterface*>(root->SubInterfaceChat) : nullptr;
    session.PlugSeams(chat, root, CommonWindowMgr::Instance());
    m_plugged = true;
    // The failed-save listener goes in before Loaded, so a save that fails during the
    // load-complete broadcast already reaches the player.
    TellAboutSaves(session);
    session.Loaded();
}

void GameKernal::TellAboutSaves(GameSession& session) {
    const std::string news = session.StartupNewsForPlayer();
    if (!news.empty()) {
        if (CommonWindowMgr* windows = CommonWindowMgr::Instance())
            windows->ShowCommonWin(news, nullptr);
    }
    // Sent once per run of failed saves; the game keeps trying at every save.
    m_saveFailedListener =
        Messenger::AddListener(EventNames::MSG_SAVE_FAILED, [](const std::string& why) {
            if (CommonWindowMgr* windows = CommonWindowMgr::Instance()) {
                windows->ShowCommonWin(
                    "进度没能保存（" + why + "）。游戏会一直尝试，恢复后照常保存。", nullptr);
            }
        });
    m_listening = true;
}

void GameKernal::Update() {
    if (m_session)
        m_session->UpdateRules();
}

void GameKernal::OnDestroy() {
    Unplug();
}

void GameKernal::Unplug() {
    if (!m_plugged)
        return;
    // Cleared before the work, so the destructor's call after OnDestroy returns at once.
    m_plugged = false;
    if (m_session)
        m_session->UnplugSeams();
    // m_saveFailedListener holds a real id only while this flag is set.
    if (m_listening) {
        Messenger::RemoveListener(EventNames::MSG_SAVE_FAILED, m_saveFailedListener);
        m_listening = false;
    }
    // The services can outlive this scene's screens, so their callbacks are emptied here instead
    // of being left to act on a scene that has gone.
    if (DeviceController* device = DeviceController::instance) {
        device->isSubViewShowing = nullptr;
        device->goBack = nullptr;
        device->requestQuit = nullptr;
        device->isCanShake = nullptr;
    }
    if (AudioManager* audio = AudioManager::instance) {
        audio->onMusicSwitched = nullptr;
        audio->onSoundEffectSwitched = nullptr;
    }
}

}  // namespace fog
