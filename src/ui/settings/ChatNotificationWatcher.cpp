#include "ui/settings/ChatNotificationWatcher.h"

#include <SDL.h>

#include "content/SentenceData.h"
#include "core/CommonDefine.h"
#include "platform/runtime/App.h"
#include "rules/ChatStateManager.h"
#include "rules/GameplayManager.h"
#include "services/DesktopNotifier.h"
#include "services/PlayerSettings.h"
#include "ui/shell/UIRoot.h"

namespace fog {

namespace {

bool DesktopWindowInFront() {
    SDL_Window* focused = SDL_GetKeyboardFocus();
    if (focused == nullptr)
        return false;
    const Uint32 flags = SDL_GetWindowFlags(focused);
    return (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

// The window that last had the keyboard, raised when the player clicks a notification.
SDL_Window* g_lastFocused = nullptr;

}  // namespace

void ChatNotificationWatcher::Awake() {
    const App* app = App::Instance();
    // Without a window (the headless driver, tests) nothing is ever sent to the desktop.
    if (app == nullptr || app->IsHeadless())
        return;
    windowInFront = [] {
        if (SDL_Window* w = SDL_GetKeyboardFocus())
            g_lastFocused = w;
        return DesktopWindowInFront();
    };
    notify = [](int characterId, const std::string& title, const std::string& body) {
        DesktopNotifier::Instance().Notify(characterId, title, body);
    };
    takeClick = [] {
        const int clicked = DesktopNotifier::Instance().Poll();
        if (clicked != 0 && g_lastFocused != nullptr)
            SDL_RaiseWindow(g_lastFocused);
        return clicked;
    };
}

void ChatNotificationWatcher::Update() {
    if (!notify || !PlayerSettings::Instance().Get().notifications) {
        m_primed = false;
        return;
    }
    if (takeClick) {
        if (const int characterId = takeClick(); characterId != 0) {
            if (UIRoot* root = UIRoot::Instance())
                root->ShowChatWindow(characterId);
        }
    }
    // What was there when the switch came on is old news.
    Look(m_primed && windowInFront && !windowInFront());
    m_primed = true;
}

void ChatNotificationWatcher::Look(bool tell) {
    GameplayManager* gm = GameplayManager::Instance();
    if (gm == nullptr || !gm->ChatMgr)
        return;
    for (int id : CommonDefine::CHARACTER_IDS) {
        const ChatCharacterState* chat = gm->ChatMgr->GetCharacterChatState(id);
        if (chat == nullptr)
            continue;
        Seen& before = m_seen[static_cast<std::size_t>(id)];
        // The lines since the last look: the rest of the sheet seen then (it may have ended
        // in between, its last line with it), then those of the sheet now in progress.
        int dsid = 0;
        int sentenceId = -1;
        auto take = [&](int sheet, const std::vector<int>& shown, std::size_t from) {
            if (shown.size() > from) {
                dsid = sheet;
                sentenceId = shown.back();
            }
        };
        if (before.dsid != 0 && before.dsid != chat->CurDSId) {
            if (const auto* list = chat->GetChatSentences(before.dsid))
                take(before.dsid, list->Sentences, before.shown);
            before = Seen{};
        }
        take(chat->CurDSId, chat->CurSentenceList.Sentences, before.shown);
        before = Seen{chat->CurDSId, chat->CurSentenceList.Sentences.size()};
        if (!tell || dsid == 0)
            continue;
        const SentenceData* sentence = gm->ChatMgr->GetSentenceData(dsid, sentenceId);
        if (sentence == nullptr || sentence->GetActorType() != ActorType::ACTOR_AI)
            continue;
        notify(id, std::string(CommonDefine::CharacterName(id)),
               DesktopNotifier::FirstWords(sentence->text));
    }
}

}  // namespace fog
