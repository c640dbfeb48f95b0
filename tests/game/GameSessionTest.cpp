// The start-up that the game, the headless driver and the text player share, over the test
// resource root.
#include "game/GameSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "FixtureEnvironment.h"
#include "core/CommonDefine.h"
#include "core/EncryptHelper.h"
#include "core/EventNames.h"
#include "platform/base/LogCapture.h"
#include "platform/base/Messenger.h"
#include "platform/base/WallClock.h"
#include "rules/GameplayManager.h"
#include "state/SaveFiles.h"

namespace fog {
namespace {

using Source = GameSession::Source;

// Fixed time, fixed seed and a clock that moves only with the frames make each run repeatable.
// Tests change single fields of the result, for example now or preset.
SessionOptions Options(const std::string& dataDir) {
    SessionOptions options;
    options.resDir = FOGTALK_FIXTURE_RES;
    options.dataDir = dataDir;
    options.now = DateTime::FromCivil(2040, 1, 1, 10, 0, 0);
    options.seed = 3;
    options.manualClock = true;
    return options;
}

void WriteText(const std::string& path, const std::string& plain) {
    // Enciphered like a real save while a key is set; without a key EncryptDES returns the text as
    // it is.
    std::ofstream(path) << EncryptHelper::EncryptDES(plain);
}

// A played game's record, as the game would have saved it at `offline`.
GameState PlayedState(const std::string& dataDir, DateTime offline) {
    // Runs a real session on the folder to get a complete record, and copies the state before
    // Stop, while the manager that owns it is still there.
    GameSession session;
    std::string error;
    EXPECT_TRUE(session.Start(Options(dataDir), error)) << error;
    GameState state = GameplayManager::Instance()->State();
    state.Player.OfflineTime.Time = offline;
    session.Stop();
    return state;
}

// What lies at a save path. NotJson and NotAGameState are both unreadable, but they give the
// player different reasons and differ in the log lines they cause.
enum class File { None, Good, NotJson, NotAGameState };

struct StartCase {
    const char* name;
    File saveFile;
    File savePoint;
    Source source;
    // The reason expected in the start-up news, or empty if the start should bring no news at all.
    const char* problem;
    int parseFailures;  // "Parse Player data failed!" lines
};

class GameSessionStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(GameSessionStart, ReadsEachSaveFileOnceAndTakesTheFirstThatHoldsAGame) {
    const StartCase& c = GetParam();
    test::ScopedDataFolder folder;
    const GameState good = PlayedState(folder.Path(), DateTime::FromCivil(2040, 1, 1, 9, 0, 0));
    // The save paths are used here outside a running session, so the folder is set by hand.
    DataFolder::Set(folder.Path());
    const auto write = [&](File kind, const std::string& path) {
        switch (kind) {
            case File::None:
                break;
            case File::Good:
                // A failed ASSERT leaves only this lambda and not the test, which then goes on to
                // the checks below.
                ASSERT_TRUE(SaveFiles::WriteSave(path, good));
                break;
            case File::NotJson:
                WriteText(path, "not a record");
                break;
            case File::NotAGameState:
                WriteText(path, "[1, 2]");
                break;
        }
    };
    write(c.saveFile, CommonDefine::SAVE_PATH());
    write(c.savePoint, CommonDefine::SAVE_TEMP_PATH());

    // Starts after the files are prepared, so that log lines from the session in PlayedState are
    // not counted.
    LogCapture log;
    GameSession session;
    std::string error;
    ASSERT_TRUE(session.Start(Options(folder.Path()), error)) << error;
    EXPECT_EQ(session.StartedFrom(), c.source);
    const auto news = session.StartupNews();
    if (std::string(c.problem).empty()) {
        EXPECT_TRUE(news.empty()) << news.front();
    } else {
        // Must stop the test here, because front() on an empty list is undefined.
        ASSERT_FALSE(news.empty());
        EXPECT_NE(news.front().find("could not be read: " + std::string(c.problem)),
                  std::string::npos)
            << news.front();
        EXPECT_NE(news.front().find("it is kept as"), std::string::npos) << news.front();
    }
    const auto lines = log.Lines();
    // An exact count, so a file read twice would show: with no game state in either file, one line
    // for each makes 2.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "SYSTEM: Parse Player data failed!"),
              c.parseFailures);
    session.Stop();
}

// In the SaveFile case the broken save point brings no news, since the first file already holds a
// game. In BrokenSaveFile the order moves on to the save point, and the news still tells of the
// first file. The case names become part of the test names, so they may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, GameSessionStart,
    ::testing::Values(StartCase{"NoFiles", File::None, File::None, Source::NewGame, "", 0},
                      StartCase{"SaveFile", File::Good, File::NotJson, Source::SaveFile, "", 0},
                      StartCase{"BrokenSaveFile", File::NotJson, File::Good, Source::SavePoint,
                                "it is not JSON", 0},
                      StartCase{"NoRecordInEither", File::NotAGameState, File::NotAGameState,
                                Source::NewGame, "it is JSON but not a game state", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameSession, AManualClockGoesOnFromASaveThatLiesAheadAndNeverBack) {
    test::ScopedDataFolder folder;
    const DateTime ahead = DateTime::FromCivil(2099, 5, 1, 22, 0, 0);
    const GameState played = PlayedState(folder.Path(), ahead);
    DataFolder::Set(folder.Path());
    ASSERT_TRUE(SaveFiles::WriteSave(CommonDefine::SAVE_PATH(), played));

    SessionOptions options = Options(folder.Path());
    // With no time given, the clock has to start from the save's OfflineTime, here in 2099.
    options.now.reset();
    GameSession session;
    std::string error;
    ASSERT_TRUE(session.Start(options, error)) << error;
    EXPECT_EQ(WallClock::Now().ticks, ahead.ticks);
    // Sixty frames are one second exactly, however the frame times add up.
    for (int i = 0; i < 60 * 20; ++i)
        session.Frame(1.0 / GameSession::FRAMES_PER_SECOND);
    // 1200 frames of 1/60 s make 20 s. As 1/60 has no exact binary value, simply adding up the
    // frame times could miss this by some ticks.
    EXPECT_EQ(WallClock::Now().ticks, ahead.AddSeconds(20).ticks);
    session.Stop();
}

TEST(GameSession, APresetIsPlayedAndTheLoadCompleteEventIsSentOnce) {
    test::ScopedDataFolder folder;
    GameState preset = PlayedState(folder.Path(), DateTime::FromCivil(2040, 1, 1, 9, 0, 0));
    preset.Player.coverText.Text = "preset cover";
    DataFolder::Set(folder.Path());
    // A blank save lies in the folder as well, so the start has to prefer the preset over an
    // existing file.
    ASSERT_TRUE(SaveFiles::WriteSave(CommonDefine::SAVE_PATH(), GameState{}));

    SessionOptions options = Options(folder.Path());
    options.preset = preset;
    int loaded = 0;
    const auto id = Messenger::AddListener(EventNames::MSG_GAME_LOAD_COMPLETE, [&]() { ++loaded; });
    GameSession session;
    std::string error;
    ASSERT_TRUE(session.Start(options, error)) << error;
    EXPECT_EQ(session.StartedFrom(), Source::Preset);
    EXPECT_EQ(GameplayManager::Instance()->State().Player.coverText.Text, "preset cover");
    session.Loaded();
    // The second call must not send the event again; listeners may rely on hearing it once per
    // start.
    session.Loaded();
    EXPECT_EQ(loaded, 1);
    // The listener refers to the local counter, so it has to be removed before the test returns.
    Messenger::RemoveListener(EventNames::MSG_GAME_LOAD_COMPLETE, id);
    session.Stop();
}

TEST(GameSession, AnUnusableRootIsRefusedWithItsReasonAndLeavesNothingMounted) {
    test::ScopedDataFolder folder;
    SessionOptions options = Options(folder.Path());
    // First a folder that does not exist, then one that exists but holds no game; the same session
    // object is used for both attempts.
    options.resDir = folder.Path() + "/nowhere";
    GameSession session;
    std::string error;
    EXPECT_FALSE(session.Start(options, error));
    EXPECT_NE(error.find("cannot mount the resource root"), std::string::npos) << error;
    options.resDir = folder.Path();  // a folder, but no game in it
    EXPECT_FALSE(session.Start(options, error));
    // After the second refusal nothing may stay half started: no running session, no mounted root
    // and no manager, so that another start finds a clean state.
    EXPECT_FALSE(session.IsRunning());
    EXPECT_FALSE(Resources::IsMounted());
    EXPECT_EQ(GameplayManager::Instance(), nullptr);
}

}  // namespace
}  // namespace fog
