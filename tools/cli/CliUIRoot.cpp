/*
 * Tells the scheduler whether a conversation may start, and the player, once per hold-up, why it
 * waits.
 */
#include "CliUIRoot.h"

#include <fmt/format.h>

namespace fog {

const char* CliUIRoot::BlockingWindow() const {
    // An open window blocks only while its own tab is shown.
    if (m_view.tab == CliTab::Chat && m_chat.IsShown())
        return "chat";
    if (m_view.tab == CliTab::Notebook && m_view.thinkOpen)
        return "think";
    return nullptr;
}

void CliUIRoot::Frame() {
    if (!BlockingWindow())
        m_toldBlocked = false;
}

bool CliUIRoot::CanStartNewChatInCurView() const {
    const char* blocking = BlockingWindow();
    if (blocking && !m_toldBlocked)
        m_out.Event(
            fmt::format("a conversation is due; it waits until you close the {} window", blocking));
    // Remembers the refusal, so repeated questions stay quiet until Frame or an unblocked call
    // clears it.
    m_toldBlocked = blocking != nullptr;
    return blocking == nullptr;
}

void CliUIRoot::ShowScreenEffect() {
    m_out.Event("effect: clue found");
}

}  // namespace fog
