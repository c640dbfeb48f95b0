/*
 * Registers the chat view classes through RegisterView, each under a string spelled like the class
 * itself. Templates refer to a type by that string, so it has to keep matching them even if a
 * class is renamed.
 */
#include "ui/chat/ChatComponents.h"

#include "ui/chat/ChatBubbleView.h"
#include "ui/chat/ChatInterface.h"
#include "ui/chat/ChatItemOption.h"
#include "ui/chat/ChatReplyAnswer.h"
#include "ui/chat/ChatWindowView.h"
#include "ui/chat/ContactPersonView.h"
#include "ui/chat/ContactWindowView.h"
#include "ui/shell/RegisterView.h"

namespace fog {

void RegisterChatComponents() {
    RegisterView<ChatInterface>("ChatInterface");
    RegisterView<ContactWindowView>("ContactWindowView");
    RegisterView<ContactPersonView>("ContactPersonView");
    RegisterView<ChatWindowView>("ChatWindowView");
    RegisterView<ChatBubbleView>("ChatBubbleView");
    RegisterView<ChatReplyAnswer>("ChatReplyAnswer");
    RegisterView<ChatItemOption>("ChatItemOption");
}

}  // namespace fog
