// Nothing is lost across a restart: a long scripted play is killed (SIGKILL) at random
// moments and started again on the same data folder, each time going on with the commands its
// last save did not cover. Every start must find the save file (never a new game), its state must
// read, and its progress must never fall behind the progress seen at the previous start.
// Now and then the save file is torn before the start (as a write cut short in place would
// leave it): the game must then start from the save point, exactly as that holds it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <random>
#include <sstream>

#include "CliProcess.h"
#include "ScratchFolder.h"
#include "core/CipherSettings.h"
#include "platform/base/Resources.h"
#include "state/SaveFiles.h"

namespace fog {
namespace {

namespace fs = std::filesystem;

// Plays through the test content: every conversation, article and clue it can reach. Commands
// that no longer apply after a restart are refused and the play goes on.
const std::vector<std::string>& PlayCommands() {
    static const std::vector<std::string> commands = [] {
        std::vector<std::string> c = {
            "wait 31",       "open 3",        "wait 10",     "reply 1",       "wait 5",
            "close",         "read 1001",     "scan 10001",  "collect 10001", "scan 10002",
            "collect 10002", "scan 70001",    "finish 1001", "think 10001",   "start 197123",
            "reply 1",       "wait 5",        "open 1",      "reply 1",       "wait 5",
            "reply 1",       "present 10001", "wait 5",      "open 1",        "reply 1",
            "wait 5",        "close",         "wait 70",     "open 5",        "reply 1",
            "close",         "shake",         "wait 10",     "open 3",        "wait 5",
            "reply 1",       "close",         "read 2001",   "scan 20002",    "collect 20002",
            "scan 20003",    "collect 20003", "scan 70002",  "finish 2001",   "think 20002",
            "start 262915",  "wait 5",        "reply 1",     "close",         "wait 60",
            "open 2",        "reply 1",       "wait 5",      "close",         "read 2002",
            "scan 30001",    "collect 30001", "finish 2002", "wait 60",       "open 1",
            "reply 1",       "close",
        };
        // Time passes between the player's steps, so that kills land all through the story.
        std::vector<std::string> paced;
        for (const auto& command : c) {
            paced.push_back(command);
            if (command.rfind("wait", 0) != 0)
                paced.emplace_back("wait 120");
        }
        c = paced;
        for (int i = 0; i < 150; ++i) {
            c.insert(c.end(), {"wait 300", "contacts", "open 2", "reply 1", "wait 30", "close",
                               "articles", "notebook"});
        }
        return c;
    }();
    return commands;
}

// Everything in the state that only ever moves forward: finished conversations, unlocked
// characters, article states and clue states.
long Progress(const nlohmann::json& state) {
    long p = 0;
    for (const auto& chat : state.at("Chat").at("ChatList")) {
        p += static_cast<long>(chat.at("FinishedDialogList").size());
    }
    for (const auto& c : state.at("Character").at("CharacterList"))
        p += c.at("IsUnlock").get<bool>();
    for (const auto& v : state.at("Story").at("ArticleReadingStateDic").at("values"))
        p += v.get<int>();
    for (const char* dic : {"ItemStateDic", "TermStateDic"}) {
        for (const auto& v : state.at("Item").at(dic).at("values"))
            p += v.get<int>();
    }
    return p;
}

// The progress the save point holds, or -1 when there is none.
long SavePointProgress(const fs::path& data) {
    GameState point;
    if (SaveFiles::ReadSave((data / "FogtalkSaveTemp").string(), point) !=
        SaveFiles::ReadResult::Ok) {
        return -1;
    }
    return Progress(nlohmann::json::parse(point.ToJson()));
}

void TearSaveFile(const fs::path& data) {
    const fs::path save = data / "FogtalkSave";
    fs::resize_file(save, fs::file_size(save) / 2);
}

TEST(CliRestart, EveryKillResumesAValidStateThatNeverGoesBack) {
    ASSERT_TRUE(Resources::Mount(FOGTALK_FIXTURE_RES));
    ASSERT_TRUE(CipherSettings::LoadFromResources());
    const fs::path data = testing::ScratchFolder("cli-restart");
    int tears = 0;
    std::mt19937 random(20401);
    std::uniform_int_distribution<int> promptsBeforeKill(3, 6);
    std::uniform_int_distribution<int> killAfterMs(0, 20);
    const auto& commands = PlayCommands();
    std::size_t next = 0;
    long lastProgress = -1;
    long newGameProgress = 0;
    const int kills = 25;
    int runs = 0;
    // Every fifth start tears the save file, counted from when a save point exists: how soon
    // one does depends on how fast the machine plays, not on the test.
    int sinceTear = 0;
    struct Start {
        std::size_t next = 0;
        long progress = 0;
    };
    std::vector<Start> starts;
    for (int run = 0; run <= kills && next < commands.size(); ++run) {
        ++runs;
        long pointProgress = -1;
        const bool tear = ++sinceTear >= 5 && (pointProgress = SavePointProgress(data)) >= 0;
        if (tear) {
            TearSaveFile(data);
            ++tears;
            sinceTear = 0;
            // The play goes back to the save point: its commands since then are played again,
            // from the first start that had come as far as the point holds.
            long reached = -1;
            for (const Start& s : starts)
                if (s.progress <= pointProgress)
                    reached = std::max(reached, s.progress);
            for (const Start& s : starts)
                if (s.progress == reached) {
                    next = s.next;
                    break;
                }
        }
        // A torn save stays torn until the game writes again, which a run killed early may not
        // get to: the next start then begins from the save point too.
        GameState probe;
        const bool saveReadable = SaveFiles::ReadSave((data / "FogtalkSave").string(), probe) ==
                                  SaveFiles::ReadResult::Ok;
        // Its log tells which commands a save covers.
        std::vector<std::string> args{"--res",  FOGTALK_FIXTURE_RES, "--data-dir", data.string(),
                                      "--seed", std::to_string(run), "--log"};
        if (run == 0)
            args.insert(args.end(), {"--now", "2040-01-01 19:00:00"});
        testing::CliProcess cli(args);
        ASSERT_TRUE(cli.Started());
        std::string input = "state\n";
        for (std::size_t i = next; i < commands.size(); ++i)
            input += commands[i] + "\n";
        if (run == kills)
            input += "state\n";  // where the whole play got to
        cli.Write(input);
        if (run < kills) {
            // Let it play a few commands (counted, so a slow machine gets as far), then a
            // moment longer, so the plug is pulled anywhere in a command, a save included.
            ASSERT_TRUE(cli.ReadUntil("\n> ", 20000, promptsBeforeKill(random))) << cli.Output();
            cli.ReadFor(killAfterMs(random));
            cli.Kill();
        } else {
            EXPECT_GE(cli.Wait(), 0) << cli.Output();
        }
        const std::string& out = cli.Output();
        SCOPED_TRACE("run " + std::to_string(run) + " from command " + std::to_string(next));
        const char* expectedStart = run == 0        ? "fogtalk-cli: new game"
                                    : !saveReadable ? "fogtalk-cli: game from save point"
                                                    : "fogtalk-cli: game from save file";
        EXPECT_NE(out.find(expectedStart), std::string::npos) << out;
        // The first answer is the state as the game found it.
        const auto begin = out.find("\n{", out.find("> state"));
        ASSERT_NE(begin, std::string::npos) << out;
        const auto end = out.find('\n', begin + 1);
        ASSERT_NE(end, std::string::npos) << out;
        nlohmann::json state;
        ASSERT_NO_THROW(state = nlohmann::json::parse(out.substr(begin + 1, end - begin - 1)));
        const long progress = Progress(state);
        if (run == 0)
            newGameProgress = progress;
        if (tear) {
            EXPECT_EQ(progress, pointProgress);
        } else {
            EXPECT_GE(progress, lastProgress);
        }
        lastProgress = progress;
        starts.push_back({next, progress});
        // The rules keep some effects (a reply in a conversation) only until the next save, so
        // the commands after the last save run again. A save shows after the echo of the
        // command it came in, and a command's saves are written before the next one is read.
        const std::size_t lastSave = out.rfind("Save Player data Succeed!");
        const std::string before = out.substr(0, lastSave == std::string::npos ? 0 : lastSave);
        std::size_t echoes = 0;
        for (auto p = before.find("\n> "); p != std::string::npos; p = before.find("\n> ", p + 1))
            ++echoes;
        next += echoes >= 1 ? echoes - 1 : 0;  // the state command is not the play's
        if (run == kills) {
            const auto last = out.rfind("\n{");
            ASSERT_NO_THROW(lastProgress = Progress(nlohmann::json::parse(
                                out.substr(last + 1, out.find('\n', last + 1) - last - 1))))
                << out;
        }
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_EQ(runs, kills + 1) << "the play ended before every kill";
    EXPECT_GE(tears, 3) << "the save point was hardly ever tried";
    // A new game's first conversation, its article and its clues come to about 10: however
    // often it went back, the play gets further than that.
    EXPECT_GT(lastProgress, newGameProgress + 8) << "the play hardly got anywhere";
    fs::remove_all(data);
    Resources::Unmount();
}

}  // namespace
}  // namespace fog
