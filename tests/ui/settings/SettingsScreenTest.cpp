/*
 * Plays the game headlessly through NotebookGame and checks the settings page and what its rows
 * control. Rows are found by path, scrolled to and tapped, then the effect is read from the
 * managers, the widgets or the save files. The restore tests follow two files, the running save
 * and the save point, and flush pending writes before comparing bytes. The remaining tests replace
 * the notifier's callbacks with recorders and run the story at each pace. Time moves only through
 * game.Wait, so the waits decide which story events have happened.
 */
#include <gtest/gtest.h>

#include "content/DialogSheetData.h"
#include "core/CommonDefine.h"
#include "platform/base/Files.h"
#include "platform/runtime/App.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "rules/ChatStateManager.h"
#include "rules/StoryStateManager.h"
#include "state/SaveFiles.h"
#include "ui/collection/NotebookGame.h"
#include "ui/settings/ChatNotificationWatcher.h"
#include "ui/settings/SettingInterface.h"
#include "ui/settings/SettingWindow.h"
#include "ui/shell/CommonWindow.h"
#include "ui/shell/CommonWindowMgr.h"
#include "ui/shell/PlayTipsWindow.h"
#include "ui/shell/ProducerListWindow.h"
#include "ui/shell/QuitWindow.h"

namespace fog::test {
namespace {

// Serves both as a prefix for node lookups and as part of the path in script commands, so the two
// stay in step.
constexpr const char* kRow = "*/SettingWindow/Scroll/Content/";

int Ds(int serial, int characterId, DSType type) {
    return DialogSheetData::MakeDsId(serial, characterId, type);
}

Toggle* ToggleAt(NotebookGame& game, const std::string& row) {
    Node* node = game.Game().Find(kRow + row);
    return node ? node->GetComponent<Toggle>() : nullptr;
}

// Scrolls the page to a row and taps it.
bool TapRow(NotebookGame& game, const std::string& row) {
    // A script is plain text with one command per line and gives 0 on success. The tap is tried
    // only after the scroll worked.
    const auto [code, output] = game.Game().RunScript("scroll " + std::string(kRow) + row + "\n");
    return code == 0 && game.Tap(kRow + row);
}

// The record a save file holds, as compact JSON; empty when there is none.
std::string Record(const std::string& path) {
    // Parsing the file and writing the state out again makes comparisons depend on the saved
    // state, not on the bytes of the file.
    GameState state;
    if (SaveFiles::ReadSave(path, state) != SaveFiles::ReadResult::Ok)
        return {};
    return SaveFiles::SaveText(state);
}

TEST(SettingsScreenTest, SwitchesTakeEffectAtOnceAndHoldAfterARestart) {
    std::string data;
    std::string config;
    {
        // The inner scope ends the first game before the second one opens the same folders.
        NotebookGame game;
        ASSERT_TRUE(game.Game().Ok()) << game.Game().Error();
        game.GuidesDoneExcept({});
        game.ShowTab(MainInterfaceType::Setting);
        ASSERT_TRUE(TapRow(game, "Music"));
        EXPECT_FALSE(game.Gm().PlayerMgr->MusicOn());
        EXPECT_FALSE(AudioManager::instance->MusicOn());
        EXPECT_TRUE(game.Gm().PlayerMgr->SoundEffectOn());
        ASSERT_TRUE(TapRow(game, "Pace/Choices/Compact"));
        EXPECT_EQ(Pace::Get(), PaceMode::Compact);
        ASSERT_TRUE(TapRow(game, "TextSize/Choices/Large"));
        Node* sample = game.Game().Find(std::string(kRow) + "TextSize/Sample");
        // Large is step 2 of the text sizes, and the sample must already have been redrawn at that
        // scale.
        EXPECT_FLOAT_EQ(sample->GetComponent<Text>()->FontSize(),
                        SettingWindow::kSampleFontSize * PlayerSettings::TextScale(2));
        ASSERT_TRUE(TapRow(game, "ReducedMotion"));
        ASSERT_TRUE(TapRow(game, "ShakeButton"));

        // Leaving the tab and coming back checks that the page shows the stored value, not just
        // the toggle's last position.
        game.ShowTab(MainInterfaceType::Chat);
        game.ShowTab(MainInterfaceType::Setting);
        EXPECT_FALSE(ToggleAt(game, "Music")->IsOn());
        game.Gm().SaveGameState();  // as quitting does
        data = game.DataDir();
        config = game.ConfigDir();
        // Without this the folders would go with the first game. From here on the test owns them
        // and removes them at the end.
        game.KeepFolders();
    }
    // Both folders are handed over because the music switch is kept with the player's save, while
    // pace, text size and the switches below them live in the settings file.
    NotebookGame again(data, config);
    ASSERT_TRUE(again.Game().Ok());
    again.GuidesDoneExcept({});
    again.ShowTab(MainInterfaceType::Setting);
    EXPECT_FALSE(ToggleAt(again, "Music")->IsOn());
    EXPECT_TRUE(ToggleAt(again, "SoundEffect")->IsOn());
    EXPECT_FALSE(again.Gm().PlayerMgr->MusicOn());
    EXPECT_EQ(Pace::Get(), PaceMode::Compact);
    EXPECT_TRUE(ToggleAt(again, "Pace/Choices/Compact")->IsOn());
    EXPECT_FALSE(ToggleAt(again, "Pace/Choices/Real")->IsOn());
    EXPECT_TRUE(ToggleAt(again, "TextSize/Choices/Large")->IsOn());
    EXPECT_TRUE(ToggleAt(again, "ReducedMotion")->IsOn());
    EXPECT_TRUE(ToggleAt(again, "ShakeButton")->IsOn());
    // This row was never tapped, so it shows that untouched settings keep their default across the
    // restart.
    EXPECT_FALSE(ToggleAt(again, "Notification")->IsOn());
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(config);
}

TEST(SettingsScreenTest, PageNamesTheDesktopBuildAndOpensTheCreditsAndTips) {
    NotebookGame game;
    ASSERT_TRUE(game.Game().Ok());
    game.GuidesDoneExcept({});
    game.ShowTab(MainInterfaceType::Setting);
    const std::string footer = std::string(kRow) + "Footer/";
    EXPECT_EQ(game.Game().Find(footer + "Version")->GetComponent<Text>()->GetText(),
              "版本 " + App::Version());
    EXPECT_EQ(game.Game().Find(footer + "Channel")->GetComponent<Text>()->GetText(),
              "渠道 桌面版（Linux）");
    // The announcement row still exists in the page but is switched off, so the lookup succeeds
    // and only its active flag is checked.
    EXPECT_FALSE(game.Game().Find(footer + "Announcement")->ActiveSelf());

    CommonWindowMgr& windows = *CommonWindowMgr::Instance();
    ASSERT_TRUE(TapRow(game, "ProducerList"));
    EXPECT_NE(windows.OpenProducerListWin(), nullptr);
    CommonWindowMgr::CloseWindow(*windows.OpenProducerListWin());
    game.Wait(0.5);
    ASSERT_TRUE(TapRow(game, "PlayTips"));
    EXPECT_NE(windows.OpenPlayTipsWin(), nullptr);
}

// The save-point restore: asked, cancelled, confirmed, and pressed before any save point.
class RestoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Game().Ok()) << game.Game().Error();
        game.GuidesDoneExcept({});
        game.ShowTab(MainInterfaceType::Setting);
    }
    CommonWindow* Window() { return CommonWindowMgr::Instance()->OpenCommonWin(); }
    bool QuitWindowOpen() { return CommonWindowMgr::Instance()->OpenQuitWin() != nullptr; }
    // Gives an empty string when the quit window is not open, so a comparison fails instead of
    // following a null node.
    std::string QuitText() {
        Node* text = game.Game().Find("*/QuitWindow/Panel/Text");
        return text ? text->GetComponent<Text>()->GetText() : std::string();
    }

    // As a member it is built anew for each test, before SetUp() runs, so no save point carries
    // over.
    NotebookGame game;
};

TEST_F(RestoreTest, WithoutASavePointThePlayerIsToldAndNothingChanges) {
    ASSERT_FALSE(Files::Exists(CommonDefine::SAVE_TEMP_PATH()));
    game.Gm().SaveGameState();
    // Saves are written in the background, so the flush is needed before the file can serve as the
    // baseline.
    SaveFiles::FlushWrites();
    const auto before = Files::ReadFile(CommonDefine::SAVE_PATH());
    ASSERT_TRUE(TapRow(game, "SaveData"));
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->GetText(), SettingWindow::kNoSavePoint);
    EXPECT_EQ(Window()->GetKind(), CommonWindow::Kind::Message);
    // Without a save point there is no question to answer, so automatic saving must not have been
    // paused.
    EXPECT_TRUE(game.Gm().IsAutoSaveData);
    EXPECT_FALSE(QuitWindowOpen());
    SaveFiles::FlushWrites();
    // Comparing inside EXPECT_TRUE keeps a failure from printing the whole save.
    EXPECT_TRUE(Files::ReadFile(CommonDefine::SAVE_PATH()) == before) << "the save file changed";
    EXPECT_FALSE(Files::Exists(CommonDefine::SAVE_TEMP_PATH()));
}

TEST_F(RestoreTest, CancellingLeavesTheGameAsItWas) {
    game.Wait(12);  // N's first conversation unlocks the first article: the save point
    SaveFiles::FlushWrites();
    ASSERT_TRUE(Files::Exists(CommonDefine::SAVE_TEMP_PATH()));
    ASSERT_TRUE(TapRow(game, "SaveData"));
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->GetText(), SettingWindow::kRestoreQuestion);
    // Automatic saving pauses while the question is open, so the files cannot change under it.
    // Cancelling has to turn it on again, which is checked below.
    EXPECT_FALSE(game.Gm().IsAutoSaveData);
    ASSERT_TRUE(game.Tap("*/CommonActionWindow/Panel/Cancel"));
    game.Wait(0.5);
    EXPECT_TRUE(game.Gm().IsAutoSaveData);
    EXPECT_FALSE(game.Gm().SaveFilesKept());
    EXPECT_FALSE(QuitWindowOpen());
}

// Once the player confirms, the restored save is what the next launch reads, even when a
// conversation falls due while the quit window waits, and after quitting through it.
TEST_F(RestoreTest, ConfirmedRestoreIsWhatTheNextLaunchReads) {
    game.Wait(12);
    const std::string point = Record(CommonDefine::SAVE_TEMP_PATH());
    ASSERT_FALSE(point.empty());
    game.Wait(6);  // a periodic save moves the save file on past the save point
    // If the two were still equal, the check after confirming would pass even when nothing had
    // been restored.
    ASSERT_TRUE(Record(CommonDefine::SAVE_PATH()) != point);

    ASSERT_TRUE(TapRow(game, "SaveData"));
    ASSERT_TRUE(game.Tap("*/CommonActionWindow/Panel/Confirm"));
    game.Wait(0.5);
    EXPECT_TRUE(Record(CommonDefine::SAVE_PATH()) == point) << "the save point was not restored";
    ASSERT_TRUE(QuitWindowOpen());
    // Taken as raw bytes, so even a save that rewrote the same state differently would be noticed
    // below.
    const auto restored = Files::ReadFile(CommonDefine::SAVE_PATH());

    // With the earlier 12, 6 and 0.5 seconds this comes to at least 128.5 seconds, past the
    // two-minute mark.
    game.Wait(110);  // 苏岚 writes two minutes into the game
    // Adding the results asks for at least one of them to be non-zero, so it does not matter how
    // far the conversation has got.
    EXPECT_NE(game.Gm().ChatMgr->GetCurDSId(Ds(1, 2, DSType::DS_MAIN)) +
                  game.Gm().ChatMgr->IsDsTriggerd(Ds(1, 2, DSType::DS_MAIN)),
              0);
    // Any write still queued must reach the disk first, or a wrong save could go unseen.
    SaveFiles::FlushWrites();
    EXPECT_TRUE(Files::ReadFile(CommonDefine::SAVE_PATH()) == restored) << "saved while waiting";
    EXPECT_TRUE(Record(CommonDefine::SAVE_TEMP_PATH()) == point) << "save point rewritten";

    ASSERT_TRUE(game.Tap("*/QuitWindow/Panel/Quit"));
    EXPECT_TRUE(game.Game().QuitRequested());
    EXPECT_TRUE(Files::ReadFile(CommonDefine::SAVE_PATH()) == restored) << "saved on quitting";
}

// The quit window says what leaving and staying mean: progress is saved until a restore; after
// one, the restore takes effect at the next start and nothing played meanwhile is kept, each
// time the window opens.
TEST_F(RestoreTest, AfterARestoreTheQuitWindowSaysStayingKeepsNothing) {
    CommonWindowMgr::Instance()->ShowQuitWin();
    EXPECT_EQ(QuitText(), "进度会自动保存。你不在的时候，他们也还在等消息。");
    ASSERT_TRUE(game.Tap("*/QuitWindow/Panel/Stay"));
    // Long enough for the first save point to appear; without it the SaveData row would only show
    // a message.
    game.Wait(12);

    ASSERT_TRUE(TapRow(game, "SaveData"));
    ASSERT_TRUE(game.Tap("*/CommonActionWindow/Panel/Confirm"));
    game.Wait(0.5);
    ASSERT_TRUE(QuitWindowOpen());
    EXPECT_EQ(QuitText(), QuitWindow::kAfterRestoreText);
    ASSERT_TRUE(game.Tap("*/QuitWindow/Panel/Stay"));
    game.Wait(0.5);
    EXPECT_FALSE(QuitWindowOpen());
    // Opens the window by a second route, the back command, since the text must not depend on the
    // restore having opened it.
    const auto [code, output] = game.Game().RunScript("back\n");
    ASSERT_EQ(code, 0) << output;
    ASSERT_TRUE(QuitWindowOpen());
    EXPECT_EQ(QuitText(), QuitWindow::kAfterRestoreText);
}

// The expected entries have the form "id title body", as the recorder in the test builds them.
struct NotifyCase {
    const char* name;
    bool settingOn;
    bool windowInFront;
    std::vector<std::string> expected;
};

TEST(ChatNotificationTest, ACharacterWritingWhileTheWindowIsAwayIsNotified) {
    const NotifyCase cases[] = {
        {"away", true, false, {"1 N 你好。", "1 N 读完它。"}},
        {"in front", true, true, {}},
        {"switched off", false, false, {}},
    };
    for (const NotifyCase& c : cases) {
        SCOPED_TRACE(c.name);
        NotebookGame game;
        ASSERT_TRUE(game.Game().Ok());
        game.GuidesDoneExcept({});
        ChatNotificationWatcher* watcher = game.Root().SubInterfaceSetting->Notifications();
        ASSERT_NE(watcher, nullptr);
        // Without a window nothing is sent to the desktop at all.
        EXPECT_FALSE(watcher->notify);
        std::vector<std::string> sent;
        int clicks = 0;
        watcher->notify = [&](int id, const std::string& title, const std::string& body) {
            sent.push_back(std::to_string(id) + " " + title + " " + body);
        };
        watcher->windowInFront = [&] { return c.windowInFront; };
        // Hands out one click for each time clicks is set to 1: the first call sees 1 and returns
        // id 1, and later calls see 0 or less and return 0.
        watcher->takeClick = [&] { return clicks-- > 0 ? 1 : 0; };
        PlayerSettings::Instance().SetNotifications(c.settingOn);
        game.Wait(12);
        EXPECT_EQ(sent, c.expected);
        // With the setting on, a click must lead to the chat even in the "in front" case, where
        // nothing was sent.
        if (c.settingOn) {
            clicks = 1;
            game.Wait(0.5);
            EXPECT_EQ(game.Root().CurInterface, MainInterfaceType::Chat);
        }
    }
}

// Bounds in seconds of game time for the second character's first main conversation to be
// triggered. Compact takes half as long as Real, and Instant must arrive within four half-second
// steps.
struct PaceRun {
    PaceMode mode;
    double minSeconds;
    double maxSeconds;
};

// The same story at each pace: the same conversations in the same order, sooner.
TEST(PaceGameTest, EachPacePlaysTheSameStoryWithShorterWaits) {
    const PaceRun runs[] = {
        {PaceMode::Real, 120, 130},
        {PaceMode::Compact, 60, 65},
        {PaceMode::Instant, 0, 2},
    };
    std::vector<int> firstOrder;
    for (const PaceRun& run : runs) {
        SCOPED_TRACE(Pace::Name(run.mode));
        NotebookGame game({}, {}, run.mode);
        ASSERT_TRUE(game.Game().Ok());
        game.GuidesDoneExcept({});
        const int last = Ds(1, 2, DSType::DS_MAIN);
        double seconds = 0;
        // The limit of 200 ends the loop if the conversation never comes; the upper bound check
        // then fails, as 200 is above each maxSeconds.
        while (!game.Gm().ChatMgr->IsDsTriggerd(last) && seconds < 200) {
            game.Wait(0.5);
            seconds += 0.5;
        }
        EXPECT_GE(seconds, run.minSeconds);
        EXPECT_LE(seconds, run.maxSeconds);
        std::vector<int> order;
        // The finished lists are joined character by character, so the comparison covers the order
        // within each character, not how the two interleave.
        for (int id : {1, 2}) {
            const auto& finished = game.Gm().ChatMgr->GetCharacterChatState(id)->FinishedDialogList;
            order.insert(order.end(), finished.begin(), finished.end());
        }
        EXPECT_NE(game.Gm().StoryMgr->GetArticleReadState(1001), ArticleReadState::LOCKED);
        // The Real run comes first and becomes the reference for the other two.
        if (firstOrder.empty())
            firstOrder = order;
        EXPECT_EQ(order, firstOrder);
    }
}

}  // namespace
}  // namespace fog::test
