/*
 * Connects the switches and buttons of the settings page to the stores behind them and redraws the
 * page from those stores. Sound and music live in the player state, the other choices in
 * PlayerSettings, whose change message leads back to ShowPlayerSettings. Restoring a save point is
 * a longer path: a question window, a second check of the file, the load, and then the quit
 * window. Autosave is held off while the question is open. m_alive guards the callbacks that can
 * outlast the page.
 */
#include "ui/settings/SettingWindow.h"

#include "core/CommonDefine.h"
#include "core/EventNames.h"
#include "platform/base/Logger.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/runtime/App.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "rules/GameEventManager.h"
#include "rules/GameplayManager.h"
#include "rules/PlayerStateManager.h"
#include "services/AudioManager.h"
#include "services/PlayerSettings.h"
#include "state/SaveFiles.h"
#include "ui/shell/CommonWindowMgr.h"

namespace fog {

namespace {

// A pace toggle is tied to its mode by position: toggle 1 of m_paceToggles stands for Compact. The
// template's list has to keep this order.
constexpr PaceMode kPaces[] = {PaceMode::Real, PaceMode::Compact, PaceMode::Instant};

// Real leaves the switch and takes the note at the end, which also serves as the answer for a
// value outside the three cases.
const char* PaceNote(PaceMode mode) {
    switch (mode) {
        case PaceMode::Compact:
            return "打字快四倍；谁也不会让你等上一分钟以上；不必等到约定的钟点。";
        case PaceMode::Instant:
            return "不再等待，消息一条接一条。适合写故事的人，和第二遍的夜晚。";
        case PaceMode::Real:
            break;
    }
    return "他们按自己的时间来信，像现实里的一个夜晚那样长。";
}

void OnClick(Button* button, std::function<void()> action) {
    if (button)
        button->OnClick().Add(std::move(action));
}

void OnChange(Toggle* toggle, std::function<void(bool)> action) {
    if (toggle)
        toggle->OnValueChanged().Add(std::move(action));
}

}  // namespace

void SettingWindow::Awake() {
    ViewBinder bind(GetNode());
    m_scrollRect = bind.Field<ScrollRect>("m_scrollRect");
    SoundEffecToggle = bind.Field<Toggle>("SoundEffecToggle");
    MusicToggle = bind.Field<Toggle>("MusicToggle");
    m_versionText = bind.Field<Text>("m_versionText");
    m_channelText = bind.Field<Text>("m_channelText");
    m_textText = bind.Field<Text>("m_textText");
    m_paceToggles = bind.FieldList<Toggle>("m_paceToggles");
    m_paceNote = bind.Field<Text>("m_paceNote");
    m_textSizeToggles = bind.FieldList<Toggle>("m_textSizeToggles");
    m_textSample = bind.Field<Text>("m_textSample");
    ReducedMotionToggle = bind.Field<Toggle>("ReducedMotionToggle");
    ShakeButtonToggle = bind.Field<Toggle>("ShakeButtonToggle");
    NotificationToggle = bind.Field<Toggle>("NotificationToggle");

    OnChange(SoundEffecToggle, [this](bool) { OnToggleSoundEffect(); });
    OnChange(MusicToggle, [this](bool) { OnToggleMusic(); });
    OnClick(bind.Field<Button>("m_producerListBtn"), [this] { OnClickProducerListBtn(); });
    OnClick(bind.Field<Button>("m_playTipsBtn"), [this] { OnClickPlayTipsBtn(); });
    OnClick(bind.Field<Button>("m_saveDataBtn"), [this] { OnClickSaveDataBtn(); });
    // The index is captured by value, since the handler runs long after the loop variable is gone.
    for (std::size_t i = 0; i < m_paceToggles.size(); ++i)
        OnChange(m_paceToggles[i], [this, i](bool on) { OnPace(static_cast<int>(i), on); });
    for (std::size_t i = 0; i < m_textSizeToggles.size(); ++i)
        OnChange(m_textSizeToggles[i], [this, i](bool on) { OnTextSize(static_cast<int>(i), on); });
    OnChange(ReducedMotionToggle, [](bool on) { PlayerSettings::Instance().SetReducedMotion(on); });
    OnChange(ShakeButtonToggle, [](bool on) { PlayerSettings::Instance().SetShakeButton(on); });
    OnChange(NotificationToggle, [](bool on) { PlayerSettings::Instance().SetNotifications(on); });
    // Another screen (or a test) may change a setting; the page keeps up.
    m_settingsListener = Messenger::AddListener(
        EventNames::MSG_SETTINGS_CHANGED, [this](const std::string&) { ShowPlayerSettings(); });
}

// The listener captures `this`, so it has to be removed before the page goes away.
void SettingWindow::OnDestroy() {
    Messenger::RemoveListener(EventNames::MSG_SETTINGS_CHANGED, m_settingsListener);
    m_settingsListener = 0;
}

// Fills in only the PlayerSettings part; the sound switches and the texts wait for Show.
void SettingWindow::Init() {
    ShowPlayerSettings();
}

void SettingWindow::Show() {
    if (m_scrollRect)
        m_scrollRect->SetNormalizedPosition({0, 1});
    if (GameplayManager* gm = GameplayManager::Instance(); gm && gm->PlayerMgr) {
        if (SoundEffecToggle)
            SoundEffecToggle->SetIsOn(gm->PlayerMgr->SoundEffectOn());
        if (MusicToggle)
            MusicToggle->SetIsOn(gm->PlayerMgr->MusicOn());
    }
    if (m_versionText)
        m_versionText->SetText(VersionText());
    if (m_channelText)
        m_channelText->SetText(ChannelText());
    if (m_textText) {
        const std::string announcement = AnnouncementText();
        m_textText->SetText(announcement);
        // With no announcement the whole node is switched off, not just left with empty text.
        m_textText->GetNode().SetActive(!announcement.empty());
    }
    ShowPlayerSettings();
}

// Runs in answer to the settings message as well as from Init and Show, so it sets the toggles
// without notifying. A notifying set would run the handlers, which write to PlayerSettings again
// from inside its own change message.
void SettingWindow::ShowPlayerSettings() {
    const PlayerSettings::Values& v = PlayerSettings::Instance().Get();
    // Bounded by both lists, so a template with more toggles than modes does not read past kPaces.
    // For Compact, toggle 1 goes on and toggles 0 and 2 go off.
    for (std::size_t i = 0; i < m_paceToggles.size() && i < std::size(kPaces); ++i)
        m_paceToggles[i]->SetIsOnWithoutNotify(kPaces[i] == v.pace);
    if (m_paceNote)
        m_paceNote->SetText(PaceNote(v.pace));
    for (std::size_t i = 0; i < m_textSizeToggles.size(); ++i)
        m_textSizeToggles[i]->SetIsOnWithoutNotify(static_cast<int>(i) == v.textSize);
    // The sample shows the effect of the chosen size: a scale of 1.2 would give 30 * 1.2 = 36.
    if (m_textSample)
        m_textSample->SetFontSize(kSampleFontSize * PlayerSettings::TextScale(v.textSize));
    SetQuietly(ReducedMotionToggle, v.reducedMotion);
    SetQuietly(ShakeButtonToggle, v.shakeButton);
    SetQuietly(NotificationToggle, v.notifications);
}

void SettingWindow::SetQuietly(Toggle* toggle, bool on) {
    if (toggle)
        toggle->SetIsOnWithoutNotify(on);
}

void SettingWindow::OnPace(int index, bool on) {
    // Moving from one pace to another can report the old toggle going off as well as the new one
    // going on; only the latter is a choice.
    if (!on || index < 0 || index >= static_cast<int>(std::size(kPaces)))
        return;
    PlayerSettings::Instance().SetPace(kPaces[index]);
    // Comes after SetPace, so that the event manager catches up under the new pace and not the old
    // one.
    if (GameplayManager* gm = GameplayManager::Instance(); gm && gm->EventMgr)
        gm->EventMgr->CatchUpWithPace();
}

// The toggle's position is itself the stored size, so there is no table to go through as there is
// for the pace.
void SettingWindow::OnTextSize(int index, bool on) {
    if (on)
        PlayerSettings::Instance().SetTextSize(index);
}

void SettingWindow::OnToggleSoundEffect() {
    // A missing toggle reads as off.
    const bool on = SoundEffecToggle && SoundEffecToggle->IsOn();
    if (AudioManager* audio = AudioManager::instance)
        audio->SetSoundEffectAudioCategory(on);
    // Stored here as well, so the switch holds without a sound manager too.
    if (GameplayManager* gm = GameplayManager::Instance(); gm && gm->PlayerMgr)
        gm->PlayerMgr->SetSoundEffectOn(on);
}

void SettingWindow::OnToggleMusic() {
    const bool on = MusicToggle && MusicToggle->IsOn();
    if (AudioManager* audio = AudioManager::instance)
        audio->SetMusicAudioCategory(on);
    if (GameplayManager* gm = GameplayManager::Instance(); gm && gm->PlayerMgr)
        gm->PlayerMgr->SetMusicOn(on);
}

void SettingWindow::OnClickProducerListBtn() {
    if (CommonWindowMgr* windows = CommonWindowMgr::Instance())
        windows->ShowProducerListWin();
}

void SettingWindow::OnClickPlayTipsBtn() {
    if (CommonWindowMgr* windows = CommonWindowMgr::Instance())
        windows->ShowPlayTipsWin();
}

// Reads the file into a throwaway state instead of testing that it exists, so a save point that
// cannot be read counts as none.
bool SettingWindow::HasSavePoint() {
    GameState probe;
    return SaveFiles::ReadSave(CommonDefine::SAVE_TEMP_PATH(), probe) == SaveFiles::ReadResult::Ok;
}

// CommonWindow runs its confirm action before it closes itself. Waiting for the end of the frame
// lets that window finish closing before the action opens another.
void SettingWindow::Later(std::function<void()> action) {
    std::weak_ptr<bool> alive = m_alive;
    App::AtEndOfFrame([alive, action = std::move(action)] {
        if (alive.lock())
            action();
    });
}

void SettingWindow::OnClickSaveDataBtn() {
    GameplayManager* gm = GameplayManager::Instance();
    CommonWindowMgr* windows = CommonWindowMgr::Instance();
    if (gm == nullptr || windows == nullptr)
        return;
    // Without a save point there is nothing to go back to: say so, and change nothing.
    if (!HasSavePoint()) {
        windows->ShowCommonWin(kNoSavePoint, nullptr);
        return;
    }
    // Autosave stays off while the player decides. The cancel action turns it on again, and
    // CommonWindow also runs that action when the window is dismissed.
    gm->IsAutoSaveData = false;
    std::weak_ptr<bool> alive = m_alive;
    windows->ShowCommonWin(
        kRestoreQuestion,
        [this, alive] {
            if (alive.lock())
                ConfirmRestore();
        },
        [] {
            // Captures nothing of the page and looks the manager up again, so autosave comes back
            // even if the page is gone by then.
            if (GameplayManager* g = GameplayManager::Instance())
                g->IsAutoSaveData = true;
        });
}

// Reached only through the confirm button, with autosave still off. The failure path has to turn
// it on again; after a successful load it is left off.
void SettingWindow::ConfirmRestore() {
    GameplayManager* gm = GameplayManager::Instance();
    if (gm == nullptr)
        return;
    if (!HasSavePoint()) {
        // The save point went away while the question was open.
        gm->IsAutoSaveData = true;
        Later([] {
            if (CommonWindowMgr* windows = CommonWindowMgr::Instance())
                windows->ShowCommonWin(kNoSavePoint, nullptr);
        });
        return;
    }
    // The load has to come before the files are locked in place, and the quit window last, once
    // the restored save is settled.
    SaveFiles::LoadTempData();
    // From here the save file is the restored one until the game quits, whatever happens.
    gm->KeepSaveFilesUntilQuit();
    Logger::InfoTag("SYSTEM", "The save point is the save file now; nothing is saved until quit");
    if (CommonWindowMgr* windows = CommonWindowMgr::Instance())
        windows->ShowQuitWin();
}

std::string SettingWindow::VersionText() {
    return "版本 " + App::Version();
}

std::string SettingWindow::ChannelText() {
    // On the desktop the platform name goes in brackets after the desktop label; elsewhere it
    // stands alone.
    return std::string("渠道 ") +
           (App::IsDesktop() ? "桌面版（" + App::Platform() + "）" : App::Platform());
}

std::string SettingWindow::AnnouncementText() {
    return App::Announcement();
}

}  // namespace fog
