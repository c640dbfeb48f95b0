#pragma once

#include "ui/shell/BaseMainInterface.h"

namespace fog {

// The chat tab: the contact list and the chat window.
class ChatInterface : public BaseMainInterface {
public:
    MainInterfaceType GetInterfaceType() const override { return MainInterfaceType::Chat; }

    // Opens the chat window of a character (with the 0.2 s slide when `animate`).
    void ShowChatWindow(int characterId, bool animate);
    // Shows the contact list (slid in when `animate`).
    void ShowContactWindow(bool animate);
    void HideChatWindow();
    // Whether a chat window is open.
    bool IsShowChatWindow() const;
};

}  // namespace fog
