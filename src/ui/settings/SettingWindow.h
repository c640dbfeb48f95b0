#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Messenger.h"
#include "platform/scene/Component.h"

namespace fog {

class Button;
class ScrollRect;
class Text;
class Toggle;

// The settings page. Every switch is stored and applied the moment it changes; the page only
// shows what the player state and the player's settings hold.
class SettingWindow : public Component {
public:
    static constexpr const char* kRestoreQuestion = "载入上一存档点会导致当前存档丢失，是否加载？";
    static constexpr const char* kNoSavePoint =
        "还没有存档点。\n每当一篇新的故事解锁，游戏都会记下一个存档点。";
    static constexpr float kSampleFontSize = 30.0f;

    void Awake() override;
    void OnDestroy() override;

    void Init();
    void Show();

    // The handlers bound in the template.
    void OnToggleSoundEffect();
    void OnToggleMusic();
    void OnClickProducerListBtn();
    void OnClickPlayTipsBtn();
    void OnClickSaveDataBtn();

    // What the three texts say on this build.
    static std::string VersionText();
    static std::string ChannelText();
    static std::string AnnouncementText();

private:
    void ShowPlayerSettings();
    void OnPace(int index, bool on);
    void OnTextSize(int index, bool on);
    // Turns a switch to a value without running its handler.
    static void SetQuietly(Toggle* toggle, bool on);
    // Runs after the current window has closed, unless the page is gone by then.
    void Later(std::function<void()> action);
    static bool HasSavePoint();
    void ConfirmRestore();

    ScrollRect* m_scrollRect = nullptr;
    Toggle* SoundEffecToggle = nullptr;
    Toggle* MusicToggle = nullptr;
    Text* m_versionText = nullptr;
    Text* m_channelText = nullptr;
    Text* m_textText = nullptr;
    std::vector<Toggle*> m_paceToggles;
    Text* m_paceNote = nullptr;
    std::vector<Toggle*> m_textSizeToggles;
    Text* m_textSample = nullptr;
    Toggle* ReducedMotionToggle = nullptr;
    Toggle* ShakeButtonToggle = nullptr;
    Toggle* NotificationToggle = nullptr;
    bool m_showing = false;  // the page is setting its switches; their handlers stay quiet
    Messenger::ListenerId m_settingsListener = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace fog
