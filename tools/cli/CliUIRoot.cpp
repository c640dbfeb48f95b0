#include "CliUIRoot.h"

namespace fog {

bool CliUIRoot::CanStartNewChatInCurView() const {
    if (m_view.tab == CliTab::Chat && m_chat.IsShown())
        return false;
    if (m_view.tab == CliTab::Notebook && m_view.thinkOpen)
        return false;
    return true;
}

void CliUIRoot::ShowScreenEffect() {
    m_out.Event("effect: clue found");
}

}  // namespace fog
