/*
 * Passes the chat views' requests on to the main screen, the audio service and the player
 * settings. The main screen is looked up again on every call and no pointer to it is kept, so it
 * may appear or go away between two calls. The one thing remembered here is which picture names
 * were already reported missing.
 */
#include "ui/chat/ChatShell.h"

#include <set>

#include "platform/base/Logger.h"
#include "platform/sprites/Sprites.h"
#include "services/AudioManager.h"
#include "services/PlayerSettings.h"
#include "ui/shell/SpriteIndexHelper.h"
#include "ui/shell/UIRoot.h"

namespace fog {

std::string ChatShell::Sprite(const std::string& name) {
    if (name.empty())
        return {};
    std::string sprite;
    // When the main screen has a sprite helper, its answer is final: an empty result goes to the
    // warning and is not tried against Sprites.
    if (UIRoot* root = UIRoot::Instance(); root && root->SprHelper)
        sprite = root->SprHelper->GetSrpite(name);
    else if (Sprites::Exists(name))
        sprite = name;
    if (sprite.empty()) {
        // The set lives as long as the program, so reopening the chat does not repeat a warning.
        // insert reports true in second just for a new name.
        static std::set<std::string> reported;
        if (reported.insert(name).second)
            Logger::Warning("CHAT", "The picture {0} is missing", name);
    }
    return sprite;
}

void ChatShell::PlaySound(const std::string& name) {
    AudioManager::PlaySound(name);
}

float ChatShell::PlayVoice(const std::string& name) {
    return AudioManager::instance ? AudioManager::instance->PlayChatVoice(name) : 0.0f;
}

// A result of 0 tells the caller to skip the tween and put the node in place directly.
float ChatShell::SlideTime(float seconds) {
    return PlayerSettings::Instance().Get().reducedMotion ? 0.0f : seconds;
}

void ChatShell::SetTitle(const std::string& title) {
    if (UIRoot* root = UIRoot::Instance())
        root->SetNavWinTitle(title);
}

void ChatShell::ShowReturnButtonAndHideNav(std::function<void()> action) {
    if (UIRoot* root = UIRoot::Instance())
        root->ShowReturnButtonAndHideNav(std::move(action));
}

void ChatShell::HideReturnButtonAndShowNav() {
    if (UIRoot* root = UIRoot::Instance())
        root->HideReturnButttonAndShowNav();
}

void ChatShell::ShowReturnButton() {
    if (UIRoot* root = UIRoot::Instance())
        root->ShowReturnButton();
}

void ChatShell::HideReturnButton() {
    if (UIRoot* root = UIRoot::Instance())
        root->HideReturnButton();
}

void ChatShell::SetGesturesOn(bool on) {
    if (UIRoot* root = UIRoot::Instance())
        root->SetGesturesOn(on);
}

void ChatShell::CheckGuide(bool canTalk, bool waitTalk) {
    if (UIRoot* root = UIRoot::Instance())
        root->CheckGuide(canTalk, waitTalk);
}

void ChatShell::ShowStoryArticleWindow(int chapterId, int itemId, bool showHint) {
    if (UIRoot* root = UIRoot::Instance())
        root->ShowStoryArticleWindow(chapterId, MainInterfaceType::Chat, itemId, showHint);
}

}  // namespace fog
