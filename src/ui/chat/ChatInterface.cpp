#include "ui/chat/ChatInterface.h"

namespace fog {

void ChatInterface::ShowChatWindow(int, bool) {}
void ChatInterface::ShowContactWindow(bool) {}
void ChatInterface::HideChatWindow() {}
bool ChatInterface::IsShowChatWindow() const {
    return false;
}

}  // namespace fog
