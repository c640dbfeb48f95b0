/*
 * Builds the settings page from its template once and shows it with the tab. A template without
 * its window component is logged, and the tab then works without a page.
 */
#include "ui/settings/SettingInterface.h"

#include "platform/base/Logger.h"
#include "platform/scene/Node.h"
#include "ui/settings/ChatNotificationWatcher.h"
#include "ui/settings/SettingWindow.h"
#include "ui/shell/UGUIHelper.h"

namespace fog {

void SettingInterface::Init() {
    if (m_bInit)
        return;
    m_bInit = true;
    BaseMainInterface::Init();
    Node* node = UGUIHelper::AddChild(GetNode(), kWindowTemplate);
    m_seWin = node ? node->GetComponent<SettingWindow>() : nullptr;
    if (m_seWin == nullptr) {
        Logger::Error("SYSTEM", "settings: the template {0} has no SettingWindow", kWindowTemplate);
    } else {
        m_seWin->Init();
    }
    // Added whether or not the page was built, because the desktop notifications do not depend on
    // it.
    m_watcher = GetNode().AddComponent<ChatNotificationWatcher>();
}

void SettingInterface::Show() {
    BaseMainInterface::Show();
    if (m_seWin)
        m_seWin->Show();
}

}  // namespace fog
