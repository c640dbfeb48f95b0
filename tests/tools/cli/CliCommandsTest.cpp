// The interpreter in-process, over the test resource root.
#include "CliCommands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CliGame.h"
#include "ScratchFolder.h"
#include "content/SheetName.h"
#include "platform/base/FrameTime.h"
#include "platform/base/WallClock.h"
#include "rules/GameplayManager.h"
#include "rules/ItemStateManager.h"

namespace fog {
namespace {

namespace fs = std::filesystem;

// Gives each test its own game on a scratch folder, with the output caught in a string. Members
// are built in the order they are declared, and m_out, m_game and m_commands are each built from
// ones above them, so m_text has to stay ahead of these three and m_commands behind them.
class CliCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = testing::ScratchFolder("cli-commands");
        ASSERT_TRUE(m_game.Start(Options())) << m_text.str();
        // Drops the start-up text, so that a test's first Take or Run returns only what the test
        // itself caused.
        Take();
    }
    CliOptions Options() const {
        CliOptions options;
        options.resDir = FOGTALK_FIXTURE_RES;
        options.dataDir = m_dir.string();
        // A fixed clock and seed keep the play from depending on the day it is run.
        options.now = DateTime::FromCivil(2040, 1, 1, 10, 0, 0);
        options.seed = 11;
        return options;
    }
    void TearDown() override {
        m_game.Stop();
        fs::remove_all(m_dir);
    }

    // The output since the last call.
    std::string Take() {
        std::string s = m_text.str();
        m_text.str({});
        return s;
    }
    std::string Run(const std::string& line) {
        m_commands.Execute(line);
        return Take();
    }
    std::string StateJson() { return m_game.Gm().State().ToJson(); }

    fs::path m_dir;
    std::ostringstream m_text;
    CliOutput m_out{m_text};
    CliGame m_game{m_out};
    CliCommands m_commands{m_game, m_out};
};

TEST_F(CliCommandsTest, RefusedCommandsPrintOneErrorLineAndChangeNothing) {
    const char* lines[] = {
        "frobnicate",      "open",           "open 11",
        "open 4",          "open 苏",        "reply 1",
        "present 10001",   "start abc",      "start 592131",
        "start 131329",    "read 1",         "read 1001",
        "scan 10001",      "collect 10001",  "finish 1001",
        "finish 9999",     "think 10001",    "wait -5",
        "wait 100000000",  "wait soon",      "clock 12abc",
        "log maybe",       "close",          "notebook please",
        "reply",           "state now",      "start 苏岚:x:main",
        "start 苏:1:main", "start N:1:side", "start N:1",
    };
    for (const char* line : lines) {
        // Taken anew for each line, so that a command that does change something is reported under
        // its own name and does not spoil the checks of the later ones.
        const std::string before = StateJson();
        const auto frames = m_game.FrameCount();
        const DateTime clock = WallClock::Now();
        const std::string out = Run(line);
        // rfind from position 0 can match only at the very start, so this is a starts-with test.
        // Together with the single newline below, the error line must be the whole output.
        EXPECT_EQ(out.rfind("error: ", 0), 0u) << line << " -> " << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << line << " -> " << out;
        EXPECT_EQ(StateJson(), before) << line;
        EXPECT_EQ(m_game.FrameCount(), frames) << line;
        EXPECT_EQ(WallClock::Now(), clock) << line;
    }
}

TEST_F(CliCommandsTest, CharactersGoByIdOrByNameInEitherCase) {
    for (const char* line : {"open 1", "open N", "open n"}) {
        EXPECT_EQ(Run(line).rfind("chat 1 N\n", 0), 0u) << line;
        Run("close");
    }
}

TEST(SheetNames, AreReadAsTheSourcesWriteThem) {
    const struct {
        const char* text;
        int dsid;
    } cases[] = {
        {"周可可:2:branch", DialogSheetData::MakeDsId(2, 3, DSType::DS_BRANCH)},
        {"n:81:main", 5308673},
        {"N:81:1", 5308673},
        {"1:81:main", 5308673},
        {"莫白:2:main", 133633},
        {"5308673", 5308673},
        {"苏岚:32767:chat", DialogSheetData::MakeDsId(32767, 2, DSType::DS_CHAT)},
    };
    // N:81:main, N:81:1 and 1:81:main all give 5308673, which is 81 * 65536 + 1 * 256 + 1: sheet
    // number, character, type. 32767 is the highest sheet number taken; 32768 * 65536 would
    // already pass the top of a signed 32-bit int.
    for (const auto& c : cases) {
        std::string reason;
        // A refusal turns into -1, which is no case's id, so it fails here with the reason
        // printed.
        EXPECT_EQ(SheetName::Parse(c.text, reason).value_or(-1), c.dsid) << c.text << reason;
        // Only the id has to survive the round trip, not the spelling, as several texts stand for
        // one id.
        EXPECT_EQ(SheetName::Parse(SheetName::Format(c.dsid), reason).value_or(-1), c.dsid);
    }
    for (const char* bad :
         {"苏岚:32768:main", "苏岚:-1:main", "无名:1:main", "N:1:side", "N:1", "", "255"}) {
        std::string reason;
        EXPECT_FALSE(SheetName::Parse(bad, reason)) << bad;
        EXPECT_FALSE(reason.empty()) << bad;
    }
}

TEST_F(CliCommandsTest, AStatePresetIsPlayedAndNeverWrittenBack) {
    Run("wait 40");
    // Beside the data folder, not inside it, so TearDown does not remove it and the test has to do
    // so at its end.
    const fs::path preset = m_dir.parent_path() / ("preset-" + m_dir.filename().string() + ".json");
    const std::string kept = StateJson();
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the game reads it.
    std::ofstream(preset) << kept;
    m_game.Stop();

    CliOptions options = Options();
    std::string error;
    ASSERT_TRUE(ParseCliArguments({"--state", preset.string(), "--data-dir", m_dir.string()},
                                  options.resDir, options, error))
        << error;
    ASSERT_TRUE(m_game.Start(options));
    EXPECT_NE(Take().find("fogtalk-cli: game from state preset"), std::string::npos);
    EXPECT_EQ(StateJson(), kept);
    // Playing on and quitting gives the game something new to save; the preset must still hold the
    // same text afterwards.
    Run("wait 30");
    Run("quit");
    std::ifstream in(preset);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kept);
    fs::remove(preset);
}

TEST_F(CliCommandsTest, ADamagedSaveIsToldAtStart) {
    m_game.Stop();
    // The brace and the space are columns 1 and 2, so reading fails at the n in column 3, as the
    // message below says.
    std::ofstream(m_dir / "FogtalkSave") << "{ not json";
    ASSERT_TRUE(m_game.Start(Options()));
    const std::string out = Take();
    const std::string save = (m_dir / "FogtalkSave").string();
    EXPECT_NE(out.find("fogtalk-cli: the save file " + save +
                       " could not be read: it is not JSON (line 1, column 3)"),
              std::string::npos)
        << out;
    // The damaged file is kept before the new game can write over it, and the player is told.
    const auto kept = out.find("; it is kept as " + save + ".unreadable-");
    ASSERT_NE(kept, std::string::npos) << out;
    // The search starts at the notice about the kept file, so the new game line has to come after
    // it.
    EXPECT_NE(out.find("\nfogtalk-cli: new game from content", kept), std::string::npos) << out;
}

TEST_F(CliCommandsTest, QuitSaysSoWhenTheSaveCannotBeWritten) {
    // The data folder turns into a plain file: no save can be written inside it.
    fs::remove_all(m_dir);
    std::ofstream(m_dir) << "not a folder";
    const std::string out = Run("quit");
    EXPECT_EQ(out.rfind("error: the game could not be saved", 0), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    // A failed save does not hold the player back: quitting is still requested.
    EXPECT_TRUE(m_commands.QuitRequested());
    fs::remove(m_dir);
}

TEST_F(CliCommandsTest, WaitMovesTheFrameClockAndTheWallClockTogether) {
    const DateTime wall = WallClock::Now();
    const double realTime = FrameTime::UnscaledTime();
    Run("wait 90.5");
    // 90.5 s at 60 frames a second is 5430 frames, and at 10,000,000 ticks a second 905,000,000
    // ticks.
    EXPECT_EQ(m_game.FrameCount(), 5430);
    EXPECT_EQ(WallClock::Now().ticks - wall.ticks, 905'000'000);
    EXPECT_NEAR(FrameTime::UnscaledTime() - realTime, 90.5, 1e-6);
    // The device clock alone.
    Run("clock +3600");
    Run("clock -60");
    // 3630.5 s in all, while the frame count below stays at 5430, as the clock command plays no
    // frames.
    EXPECT_EQ(WallClock::Now().ticks - wall.ticks, (90.5 + 3600 - 60) * 10'000'000);
    EXPECT_EQ(m_game.FrameCount(), 5430);
    // An hour of frames lands on the tick: the clock does not drift by rounding each frame.
    Run("wait 3600");
    // A frame is 166,666.67 ticks. Rounded to 166,667 each time, the 216,000 frames of an hour
    // would gain 72,000 ticks, and this exact comparison would fail.
    EXPECT_EQ(WallClock::Now().ticks - wall.ticks, (90.5 + 3540 + 3600) * 10'000'000);
}

// The first conversation of a new game falls due 30 s in; the screen holds it back while a
// chat window or the think window is open, and it starts 30 s after it was put off.
TEST_F(CliCommandsTest, ADueConversationWaitsWhileAChatOrThinkWindowIsOpen) {
    for (const char* open : {"open 1", "think 10001"}) {
        SCOPED_TRACE(open);
        // Each window gets a new game, as the times below count from its start.
        TearDown();
        SetUp();
        auto& items = *m_game.Gm().ItemMgr;
        // A new game refuses scan 10001, collect 10001 and think 10001 as commands, so the item is
        // collected through the manager for the think window to open.
        items.ScanItem(10001);
        items.CollectItem(10001);
        Take();
        EXPECT_EQ(Run(open).find("error"), std::string::npos);
        // Put off at 30 s, the conversation is due again at 60 s. The three waits end at 40, 55
        // and 65 s, so it may show only in the last.
        EXPECT_EQ(Run("wait 40").find("start [66305]"), std::string::npos);
        Run("close");
        EXPECT_EQ(Run("wait 15").find("start [66305]"), std::string::npos);
        EXPECT_NE(Run("wait 10").find("start [66305] 3 周可可"), std::string::npos);
    }
}

TEST_F(CliCommandsTest, AScriptStopsAtItsFirstFailureUnlessToldToGoOn) {
    // The stopping pass comes first, because the other one reaches the end of the script and so
    // leaves the game that both passes share.
    for (const bool keepGoing : {false, true}) {
        std::istringstream script("contacts\n# a comment\n\nbogus\ncontacts\n");
        const int failures = m_commands.Run(script, true, keepGoing);
        const std::string out = Take();
        EXPECT_EQ(failures, 1);
        const auto echoed = [&](const std::string& s) {
            std::size_t n = 0;
            for (auto p = out.find(s); p != std::string::npos; p = out.find(s, p + 1))
                ++n;
            return n;
        };
        EXPECT_EQ(echoed("> contacts"), keepGoing ? 2u : 1u) << out;
        // The bad command is on the fourth line, as the comment and the empty line count too.
        EXPECT_EQ(echoed("stopped at line 4"), keepGoing ? 0u : 1u) << out;
        // The end of a script leaves the game as quit does.
        EXPECT_EQ(echoed("saved, bye"), keepGoing ? 1u : 0u) << out;
    }
}

}  // namespace
}  // namespace fog
