#pragma once

#include "CliChatWindow.h"
#include "CliOutput.h"
#include "CliView.h"
#include "rules/IUIRoot.h"

namespace fog {

// The main screen of the text player, as the scheduler sees it: no conversation starts by
// itself while the chat window is open or the think window shows.
class CliUIRoot : public IUIRoot {
public:
    CliUIRoot(CliOutput& out, const CliView& view, const CliChatWindow& chat)
        : m_out(out), m_view(view), m_chat(chat) {}

    bool CanStartNewChatInCurView() const override;
    void ShowScreenEffect() override;
    // Every frame: once no window holds conversations back, the next hold-up is told again.
    void Frame();

private:
    const char* BlockingWindow() const;  // "chat", "think" or none

    CliOutput& m_out;
    const CliView& m_view;
    const CliChatWindow& m_chat;
    // The scheduler asks only when a conversation falls due, and again after each put-off:
    // the player is told once per stretch of an open window why nothing happens.
    mutable bool m_toldBlocked = false;
};

}  // namespace fog
