// The main scene's driver on the shipped resource root: what it plugs in, what it switches on,
// and that it leaves nothing plugged in behind it.
#include "game/GameKernal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "FixtureEnvironment.h"
#include "game/HeadlessGame.h"
#include "platform/audio/Audio.h"
#include "platform/runtime/App.h"
#include "platform/testing/UiTestDriver.h"
#include "rules/GameplayManager.h"
#include "rules/IChatInterface.h"
#include "rules/PlayerStateManager.h"
#include "rules/ScreenSeams.h"
#include "services/AudioManager.h"
#include "services/DeviceController.h"
#include "ui/chat/ChatInterface.h"
#include "ui/shell/CommonWindowMgr.h"
#include "ui/shell/UIRoot.h"

namespace fog {
namespace {

TEST(GameKernal, PlugsTheScreensIntoTheRulesAndUnplugsThemAsTheSceneGoes) {
    test::ScopedDataFolder folder;
    {
        // The game lives in an inner block: it is destroyed at the closing brace while its data
        // folder still exists, and the checks after the block see what it left behind.
        HeadlessOptions options;
        options.resDir = FOGTALK_RES_DIR;
        options.dataDir = folder.Path();
        options.startAt = HeadlessOptions::StartAt::Main;
        HeadlessGame game(options);
        ASSERT_TRUE(game.Ok()) << game.Error();
        // Gives the scene some frames to come up before its objects are asked for.
        game.Wait(0.5);
        ASSERT_NE(GameKernal::Instance(), nullptr);
        EXPECT_EQ(game.GetApp().TargetFrameRate(), GameKernal::kTargetFrameRate);
        UIRoot* root = UIRoot::Instance();
        ASSERT_NE(root, nullptr) << game.TakeOutput();
        EXPECT_TRUE(root->IsCreated());
        EXPECT_EQ(ScreenSeams::UIRoot(), root);
        EXPECT_EQ(ScreenSeams::ChatInterface(),
                  dynamic_cast<IChatInterface*>(root->SubInterfaceChat));
        // Needed beside the comparison above, which would also hold if the cast and the seam were
        // both null.
        EXPECT_NE(ScreenSeams::ChatInterface(), nullptr);
        EXPECT_EQ(ScreenSeams::GuideWindow(), CommonWindowMgr::Instance());
        // The sound manager follows the player's switches, and a switch goes back to them.
        ASSERT_NE(AudioManager::instance, nullptr);
        PlayerStateManager& player = *GameplayManager::Instance()->PlayerMgr;
        EXPECT_EQ(AudioManager::instance->MusicOn(), player.MusicOn());
        // Flips the switch on the sound manager's side only; the player's own setting has to
        // follow, so the two agree again.
        AudioManager::instance->SetMusicAudioCategory(!player.MusicOn());
        EXPECT_EQ(AudioManager::instance->MusicOn(), player.MusicOn());
        // The device's back key reaches the main screen: on a main view, the quit window.
        ASSERT_NE(DeviceController::instance, nullptr);
        game.Driver().PressBack();
        game.Wait(0.1);
        EXPECT_NE(CommonWindowMgr::Instance()->OpenQuitWin(), nullptr);
        game.TakeOutput();
    }
    // The seams hold plain pointers into the scene, so each must be null by now, or the rules
    // would call into destroyed screens.
    EXPECT_EQ(GameKernal::Instance(), nullptr);
    EXPECT_EQ(ScreenSeams::UIRoot(), nullptr);
    EXPECT_EQ(ScreenSeams::ChatInterface(), nullptr);
    EXPECT_EQ(ScreenSeams::GuideWindow(), nullptr);
    EXPECT_EQ(GameplayManager::Instance(), nullptr);
}

TEST(GameKernal, TellsThePlayerOfAnUnreadableSaveAndOfSavesThatFail) {
    // The text is neither a cipher envelope nor JSON, and it is in place before the game starts
    // and looks for a save.
    test::ScopedDataFolder folder;
    { std::ofstream(folder.File("FogtalkSave")) << "garbage"; }
    HeadlessOptions options;
    options.resDir = FOGTALK_RES_DIR;
    options.dataDir = folder.Path();
    options.startAt = HeadlessOptions::StartAt::Main;
    HeadlessGame game(options);
    ASSERT_TRUE(game.Ok()) << game.Error();
    game.Wait(0.5);
    auto run = [&](const std::string& script) {
        // The result is an exit code and the script's output; the output is shown with the script
        // when a step fails.
        const auto result = game.RunScript(script);
        EXPECT_EQ(result.first, 0) << script << "\n" << result.second;
    };
    // The message names the save and the beginning of the name under which the unreadable file is
    // kept.
    run("expect \"存档“FogtalkSave”无法读取\"\nexpect \"FogtalkSave.unreadable-\"\n");
    // The periodic save fails from now on: the player hears it once, in the game, after the
    // news of the kept file has been read.
    std::filesystem::remove(folder.File("FogtalkSave"));
    // A folder under the save's name cannot be opened as a file for writing. Any file of that name
    // has to go first, since a folder cannot be created over it.
    std::filesystem::create_directory(folder.File("FogtalkSave"));
    // Six seconds cover a periodic save that fails, yet its message must not show while the first
    // window is open. Confirm closes that window, and the message then appears.
    run("wait 6\nexpect no \"进度没能保存\"\ntap */CommonWindow/Panel/Confirm\nwait 0.1\n"
        "expect \"进度没能保存\"\n");
    game.TakeOutput();
}

TEST(GameKernal, TheSplashSoundFollowsThePlayersSoundSwitchFromTheFirstFrame) {
    struct Case {
        const char* name;
        bool soundOn;
        int volume;
    };
    for (const Case& c : {Case{"sound on", true, AudioManager::kSoundEffectOnVolume},
                          Case{"sound off", false, 0}}) {
        SCOPED_TRACE(c.name);
        test::ScopedDataFolder folder;
        HeadlessOptions options;
        options.resDir = FOGTALK_RES_DIR;
        options.dataDir = folder.Path();
        options.startAt = HeadlessOptions::StartAt::Main;
        {
            // This game only stores the player's switch in the data folder. It must be gone before
            // the second one starts, because both use the same process-wide managers.
            HeadlessGame first(options);
            ASSERT_TRUE(first.Ok()) << first.Error();
            GameplayManager::Instance()->PlayerMgr->SetSoundEffectOn(c.soundOn);
            EXPECT_EQ(first.RunScript("quit\n").first, 0);
        }
        // A new process: no category has been set yet.
        Audio::SetCategoryVolume(AudioManager::kSoundCategory, 100);
        // Empties the request log, so that the splash found below was asked for by the second
        // game.
        AudioManager::TakeRequestLog();
        options.startAt = HeadlessOptions::StartAt::Start;
        HeadlessGame game(options);
        ASSERT_TRUE(game.Ok()) << game.Error();
        game.Wait(4.1);
        const std::vector<std::string> sounds = AudioManager::TakeRequestLog();
        // The splash is requested even with the sound off: the switch works through the category's
        // volume, which is then 0, and not by dropping the request.
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sound SoundEffect/Splash"),
                  sounds.end());
        EXPECT_EQ(Audio::CategoryVolume(AudioManager::kSoundCategory), c.volume);
        game.TakeOutput();
    }
}

}  // namespace
}  // namespace fog
