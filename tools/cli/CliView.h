#pragma once

#include <vector>

namespace fog {

// Which tab the text player's screen shows. The chat window is open only on the chat tab (its
// state lives in CliChatWindow); the reader only on the story tab; the think window only on
// the notebook tab.
enum class CliTab { Chat, Story, Notebook };

struct CliView {
    CliTab tab = CliTab::Chat;
    int articleId = 0;  // the article open in the reader; 0 = the section list
    bool thinkOpen = false;
    int thinkItemId = 0;
    std::vector<int> thinkDsIds;  // the item's forward sheets, as the think table got them
};

}  // namespace fog
