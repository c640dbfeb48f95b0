#pragma once

#include "ui/shell/BaseMainInterface.h"

namespace fog {

class ChatNotificationWatcher;
class SettingWindow;

// The settings tab: one scrolling page of switches, the player's own choices, the producer
// list, the play tips and the save-point restore.
class SettingInterface : public BaseMainInterface {
public:
    static constexpr const char* kWindowTemplate = "Prefabs/UI/Setting/SettingWindow";

    MainInterfaceType GetInterfaceType() const override { return MainInterfaceType::Setting; }

    // The first call builds the page; later calls do nothing.
    void Init() override;
    void Show() override;

    SettingWindow* Window() const { return m_seWin; }
    ChatNotificationWatcher* Notifications() const { return m_watcher; }

private:
    SettingWindow* m_seWin = nullptr;
    ChatNotificationWatcher* m_watcher = nullptr;
    bool m_bInit = false;
};

}  // namespace fog
