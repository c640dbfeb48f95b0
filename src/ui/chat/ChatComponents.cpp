#include "ui/chat/ChatComponents.h"

#include "ui/chat/ChatInterface.h"
#include "ui/shell/RegisterView.h"

namespace fog {

void RegisterChatComponents() {
    RegisterView<ChatInterface>("ChatInterface");
}

}  // namespace fog
