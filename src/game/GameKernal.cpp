#include "game/GameKernal.h"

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
        Node* services = GetNode().CreateChild("Services");
        if (!AudioManager::instance)
            services->AddComponent<AudioManager>();
        if (!DeviceController::instance)
            services->AddComponent<DeviceController>();
    }
    if (AudioManager* audio = AudioManager::instance) {
        audio->Init(gm->PlayerMgr->MusicOn(), gm->PlayerMgr->SoundEffectOn());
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

    IChatInterface* chat = root ? dynamic_cast<IChatInterface*>(root->SubInterfaceChat) : nullptr;
    session.PlugSeams(chat, root, CommonWindowMgr::Instance());
    m_plugged = true;
    session.Loaded();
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
    m_plugged = false;
    if (m_session)
        m_session->UnplugSeams();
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
