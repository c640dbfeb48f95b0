#include "CliUIRoot.h"

#include <fmt/format.h>

namespace fog {

bool CliUIRoot::CanStartNewChatInCurView() const {
    const char* blocking = nullptr;
    if (m_view.tab == CliTab::Chat && m_chat.IsShown())
        blocking = "chat";
    else if (m_view.tab == CliTab::Notebook && m_view.thinkOpen)
        blocking = "think";
    if (blocking && !m_toldBlocked)
        m_out.Event(
            fmt::format("a conversation is due; it waits until you close the {} window", blocking));
    m_toldBlocked = blocking != nullptr;
    return blocking == nullptr;
}

void CliUIRoot::ShowScreenEffect() {
    m_out.Event("effect: clue found");
}

}  // namespace fog
