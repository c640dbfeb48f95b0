/*
 * Drives the save tool in-process with argument lists and string streams and compares its output
 * with the game's own ToJson() and SaveFiles, so the tool must read a save just as the game does.
 * A late-game save, late.save, is ready in the data folder before each test. Results come back as
 * an exit code, the data on one stream and warnings or errors on the other. The last test runs the
 * executable through the shell.
 */
#include "SaveTool.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/EncryptHelper.h"
#include "fixtures/FixtureEnvironment.h"
#include "platform/base/Files.h"
#include "state/LateGameState.h"
#include "state/SaveFiles.h"

namespace fog {
namespace {

struct Result {
    int code = 0;
    std::string out;
    std::string err;
};

class SaveToolTest : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so late.save is written afresh and a test
    // that overwrites it cannot disturb another. m_late stays as the expected value.
    void SetUp() override {
        test::MountFixtures();
        m_late = test::MakeLateGameState();
        Write(m_folder.File("late.save"), SaveFiles::SaveText(m_late));
    }

    // Adds the fixture resource root unless the arguments bring their own --res, which the cases
    // with an incomplete root rely on.
    Result Run(std::vector<std::string> args) {
        if (std::find(args.begin(), args.end(), "--res") == args.end()) {
            args.push_back("--res");
            args.push_back(FOGTALK_FIXTURE_RES);
        }
        std::ostringstream out;
        std::ostringstream err;
        const int code = SaveTool::Run(args, out, err);
        return {code, out.str(), err.str()};
    }
    // Binary mode keeps the bytes as given. The stream is a temporary, so the file is closed
    // before the tool opens it.
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    std::string File(const std::string& name) const { return m_folder.File(name); }

    test::ScopedDataFolder m_folder;
    GameState m_late;
};

TEST_F(SaveToolTest, DecodePrintsTheStoredTextAndPrettyIndentsIt) {
    const Result plain = Run({"decode", File("late.save")});
    ASSERT_EQ(plain.code, 0) << plain.err;
    EXPECT_EQ(plain.out, m_late.ToJson() + "\n");
    EXPECT_EQ(plain.err, "");

    const Result pretty = Run({"decode", File("late.save"), "--pretty"});
    ASSERT_EQ(pretty.code, 0) << pretty.err;
    EXPECT_NE(pretty.out.find("\n  \"Chat\": {"), std::string::npos);
    // ordered_json keeps the members in file order; the plain json type sorts them by name, and
    // the dump could then differ from ToJson() with nothing lost.
    EXPECT_EQ(nlohmann::ordered_json::parse(pretty.out).dump(), m_late.ToJson());
}

TEST_F(SaveToolTest, DecodeShowsAPlainJsonSaveAsItIs) {
    Write(File("plain.save"), R"({"dui":"d"})");
    const Result r = Run({"decode", File("plain.save")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "{\"dui\":\"d\"}\n");
}

TEST_F(SaveToolTest, SaveWithAByteOrderMarkReadsAsTheGameReadsIt) {
    Write(File("bom.save"), "\xEF\xBB\xBF" + SaveFiles::SaveText(m_late));
    for (const char* command : {"decode", "load"}) {
        const Result r = Run({command, File("bom.save")});
        ASSERT_EQ(r.code, 0) << command << ": " << r.err;
        EXPECT_EQ(r.out, m_late.ToJson() + "\n") << command;
    }
}

TEST_F(SaveToolTest, LoadPrintsTheRecordAsTheNextSaveWouldWriteIt) {
    // A hand-edited save: plain JSON, members out of order, a repeated dictionary key and an
    // unknown member. Start-up reads it; the next save writes it normalised.
    Write(File("edited.save"),
          R"({"dui":"d","Extra":1,"Item":{"ItemStateDic":{"keys":[4,4],"values":[1,2]}}})");
    const Result r = Run({"load", File("edited.save")});
    ASSERT_EQ(r.code, 0) << r.err;
    // Built from a default state, because members absent from the file come out with their
    // defaults. Key 4 appears twice, with 1 and then 2, and the last value wins; 'Extra' is
    // dropped.
    GameState expected;
    expected.dui = "d";
    expected.Item.ItemStateDic.Set(4, 2);
    EXPECT_EQ(r.out, expected.ToJson() + "\n");
}

TEST_F(SaveToolTest, LoadReadsPastAMemberOfTheWrongTypeAndNamesIt) {
    Write(File("typed.save"), R"({"dui":"d","Player":{"IsShowCopyright":null}})");
    const Result r = Run({"load", File("typed.save")});
    ASSERT_EQ(r.code, 0) << r.err;
    // Load passes over the null with a warning and exit code 0, and the member keeps its default.
    // Encode is stricter and refuses a wrong type, as the typed.json case below shows.
    EXPECT_NE(r.err.find("warning: member Player.IsShowCopyright"), std::string::npos) << r.err;
    GameState expected;
    expected.dui = "d";
    EXPECT_EQ(r.out, expected.ToJson() + "\n");
}

TEST_F(SaveToolTest, EncodeAndDecodeRoundTripByteForByte) {
    // The decoded text ends in a newline the tool added; if encoding carried it into the save, the
    // byte comparison would fail.
    Write(File("late.json"), Run({"decode", File("late.save")}).out);
    const Result r = Run({"encode", File("late.json"), File("again.save")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Files::ReadFile(File("again.save")), Files::ReadFile(File("late.save")));
}

TEST_F(SaveToolTest, NewWritesANewGamesSaveFromTheResourceRoot) {
    const Result r = Run({"new", File("new.save")});
    ASSERT_EQ(r.code, 0) << r.err;
    GameState state;
    ASSERT_EQ(SaveFiles::ReadSave(File("new.save"), state), SaveFiles::ReadResult::Ok);
    EXPECT_EQ(state.Chat.ChatList.size(), 10u);
    EXPECT_EQ(state.Player.NewUnlockChapterID, 1001);
}

TEST_F(SaveToolTest, BadInputGetsOneLineAndExitOneAndWritesNothing) {
    Write(File("garbage.save"), "q83vASNFZ4mrze8BI0VniQ==");
    Write(File("text.save"), "hello, this is no save");
    Write(File("array.save"), EncryptHelper::EncryptDES("[1,2]"));
    Write(File("words.save"), EncryptHelper::EncryptDES("plain words"));
    Write(File("typed.json"), R"({"Player": {"UserId": "x"}})");
    Write(File("other.json"), R"({"items": []})");
    std::filesystem::create_directory(File("folder"));
    // 'bare' gets a cipher key and nothing else, so 'new' passes the key and fails at the content
    // index; 'folder' is empty and fails at the key.
    std::filesystem::create_directories(File("bare/config"));
    std::filesystem::copy_file(std::string(FOGTALK_FIXTURE_RES) + "/config/cipher.json",
                               File("bare/config/cipher.json"));
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The saves fail one stage after another: text.save is not base64, garbage.save is but does
    // not decipher, words.save deciphers to something that is not JSON, and array.save is JSON but
    // no game state.
    const Case cases[] = {
        {{"decode", File("none.save")}, "cannot read"},
        {{"load", File("none.save")}, "cannot read"},
        {{"load", File("folder")}, "is a folder"},
        {{"decode", File("text.save")}, "not base64"},
        {{"load", File("text.save")}, "not base64 text; the game keeps it as"},
        {{"load", File("garbage.save")},
         "does not decipher with the configured key; the game keeps it as"},
        {{"load", File("words.save")}, "not JSON"},
        {{"load", File("array.save")}, "not a game state"},
        {{"decode", File("words.save"), "--pretty"}, "not JSON"},
        {{"encode", File("typed.json"), File("out.save")}, "not JSON of a game state"},
        {{"encode", File("other.json"), File("out.save")}, "not a game state"},
        {{"encode", File("none.json"), File("out.save")}, "cannot read"},
        {{"new", File("out.save"), "--res", File("bare")}, "no content index"},
        {{"new", File("out.save"), "--res", File("folder")}, "no cipher key configured"},
        {{"encode", File("late.save")}, "usage"},
        {{"frobnicate"}, "usage"},
        {{"load", File("late.save"), "--bogus"}, "unknown option --bogus"},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.code, 1) << c.message;
        EXPECT_EQ(r.out, "") << c.message;
        // rfind with position 0 can match only at the start, so this tests the prefix. out.save is
        // looked for after every case, which names the one that left it behind.
        EXPECT_EQ(r.err.rfind("fogtalk-save: ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(File("out.save"))) << c.message;
    }
}

TEST_F(SaveToolTest, ExistingFilesAreReplacedOnlyWithForce) {
    const auto before = Files::ReadFile(File("late.save"));
    const Result refused = Run({"new", File("late.save")});
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("--force"), std::string::npos);
    EXPECT_EQ(Files::ReadFile(File("late.save")), before);
    EXPECT_EQ(Run({"new", File("late.save"), "--force"}).code, 0);
    EXPECT_NE(Files::ReadFile(File("late.save")), before);
}

TEST_F(SaveToolTest, MissingCipherSettingsAreReportedClearly) {
    std::ostringstream out;
    std::ostringstream err;
    // This test makes no 'folder', so the resource root is a path it has not created; in the
    // bad-input test it is an empty folder. Both give the same message.
    EXPECT_EQ(SaveTool::Run({"load", File("late.save"), "--res", File("folder")}, out, err), 1);
    EXPECT_NE(err.str().find("no cipher key configured"), std::string::npos) << err.str();
}

// The installed executable behaves as the commands above: output on stdout, exit codes.
TEST_F(SaveToolTest, ExecutableReportsThroughItsExitCode) {
    const std::string tool = FOGTALK_SAVE_TOOL;
    const std::string res = std::string(" --res ") + FOGTALK_FIXTURE_RES;
    const std::string outFile = File("stdout.txt");
    int status = std::system((tool + " load " + File("late.save") + res + " > " + outFile).c_str());
    // std::system returns a wait status, and WEXITSTATUS has a meaning only after a normal exit,
    // so this check has to stop the test.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Files::ReadFile(outFile).value_or(""), m_late.ToJson() + "\n");
    status = std::system((tool + " load " + File("none.save") + res + " 2> " + outFile).c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
}  // namespace fog
