#pragma once

#include <functional>
#include <string>

#include "core/GameEnums.h"

namespace fog {

class Node;

// What the chat screens ask of the main screen and the sound service, in one place. Every call
// does nothing (or answers "none") while there is no main screen or no sound service, so the
// chat views also run on their own (tests, the widget gallery).
class ChatShell {
public:
    // The sprite of a picture name, or empty (logged once per name) when there is none.
    static std::string Sprite(const std::string& name);
    static void PlaySound(const std::string& name);
    // Plays a voice clip; its length in seconds (0 when it cannot be played).
    static float PlayVoice(const std::string& name);

    // A slide's duration: none while the player asks for reduced motion.
    static float SlideTime(float seconds);

    static void SetTitle(const std::string& title);
    static void ShowReturnButtonAndHideNav(std::function<void()> action);
    static void HideReturnButtonAndShowNav();
    static void ShowReturnButton();
    static void HideReturnButton();
    static void SetGesturesOn(bool on);
    static void CheckGuide(bool canTalk, bool waitTalk);
    static void ShowStoryArticleWindow(int chapterId, int itemId, bool showHint);
};

}  // namespace fog
