/*
 * Calls the registration function of the services first, then those of the shell, chat, story,
 * collection and settings screens, with a function-local flag that makes a repeated call return
 * without registering anything twice.
 */
#include "ui/UiComponents.h"

#include "services/ServicesComponents.h"
#include "ui/chat/ChatComponents.h"
#include "ui/collection/CollectionComponents.h"
#include "ui/settings/SettingsComponents.h"
#include "ui/shell/ShellComponents.h"
#include "ui/story/StoryComponents.h"

namespace fog {

void RegisterUiComponents() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterServicesComponents();
    RegisterShellComponents();
    RegisterChatComponents();
    RegisterStoryComponents();
    RegisterCollectionComponents();
    RegisterSettingsComponents();
}

}  // namespace fog
