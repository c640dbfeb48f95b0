// Nothing the player had is destroyed by a save start-up could not read, and the player is told.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/GameDataManager.h"
#include "core/CommonDefine.h"
#include "core/EncryptHelper.h"
#include "core/EventNames.h"
#include "fixtures/FixtureEnvironment.h"
#include "platform/base/Files.h"
#include "platform/base/Messenger.h"
#include "platform/base/WallClock.h"
#include "state/LateGameState.h"
#include "state/SaveFiles.h"

namespace fog {
namespace {

namespace fs = std::filesystem;

// Works on the late-game record with the clock held still, so the names of kept copies can be
// foretold and two start-ups fall in the same second.
class SaveRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::MountFixtures();
        m_index.Init();
        m_state = test::MakeLateGameState();
        WallClock::UseManual(DateTime::FromCivil(2026, 12, 24, 21, 15, 30));
    }
    // The manual clock is global and would otherwise carry over into the tests that follow.
    void TearDown() override { WallClock::UseSystem(); }

    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    static std::string Read(const std::string& path) { return Files::ReadFile(path).value_or(""); }
    // The late game's saved text with one member's value replaced.
    std::string With(const std::string& member, const std::string& value) const {
        // Edits the text and not a parsed tree, so everything outside the one value stays byte for
        // byte as saved.
        std::string json = m_state.ToJson();
        const std::string key = "\"" + member + "\":";
        // Takes the first match in the text, which is why the cases below name element 0 of a
        // list. The quotes and colon in the key keep it from matching the tail of a longer member
        // name.
        const auto at = json.find(key);
        EXPECT_NE(at, std::string::npos) << member;
        const auto start = at + key.size();
        // The value's end: its closing bracket (outside strings) for an object or array.
        std::size_t end = start;
        // Counts the brackets open inside the value. For {"a":[1,2]} it goes 1, 2, 1, 0 and the
        // scan ends just past the last brace. For true, it stays 0 and the scan stops at the
        // comma.
        int depth = 0;
        bool inString = false;
        for (; end < json.size(); ++end) {
            const char c = json[end];
            if (inString) {
                // Skips the escaped character, so an escaped quote does not end the string.
                if (c == '\\')
                    ++end;
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']' || c == ',') {
                // At depth 0 this character belongs to the enclosing object or array, so a plain
                // value or string ends before it and the character is kept.
                if (depth == 0)
                    break;
                // The comma is tested first so that it never lowers the depth; only a closing
                // bracket does.
                if (c != ',' && --depth == 0) {
                    // The closing bracket is part of the value being replaced.
                    ++end;
                    break;
                }
            }
        }
        return json.replace(start, end - start, value);
    }

    test::ScopedDataFolder m_folder;
    GameDataManager m_index;
    GameState m_state;
};

TEST_F(SaveRecoveryTest, AMemberOfTheWrongTypeTakesItsDefaultAndTheRestIsKept) {
    struct Case {
        const char* member;
        const char* value;
        const char* named;  // the member path the warning names
    };
    // The two large Affability values are numbers but out of range, and are treated like a wrong
    // type: 99999999999 is beyond 2147483647, the top of a 32-bit int. A null Player costs the
    // whole object its values but still gives one warning.
    const Case cases[] = {
        {"IsShowCopyright", "null", "Player.IsShowCopyright"},
        {"IsShowCopyright", "\"yes\"", "Player.IsShowCopyright"},
        {"Affability", "1e20", "Character.CharacterList[0].Affability"},
        {"Affability", "99999999999", "Character.CharacterList[0].Affability"},
        {"Player", "null", "Player"},
        {"timeInlong", "true", "Event.WaitToTriggerAIDsEventList.list[0].triggerTime"},
    };
    for (const auto& c : cases) {
        Write(CommonDefine::SAVE_PATH(), EncryptHelper::EncryptDES(With(c.member, c.value)));
        GameState read;
        SaveFiles::ReadDetail detail;
        ASSERT_EQ(SaveFiles::ReadSave(CommonDefine::SAVE_PATH(), read, &detail),
                  SaveFiles::ReadResult::Ok)
            << c.member << "=" << c.value;
        // Exactly one warning means that no neighbouring member fell back to its default as well.
        ASSERT_EQ(detail.warnings.size(), 1u) << c.member << "=" << c.value;
        EXPECT_NE(detail.warnings[0].find(c.named), std::string::npos) << detail.warnings[0];
        // The progress around the broken member is all there.
        EXPECT_EQ(read.Chat.ChatList.size(), m_state.Chat.ChatList.size());
        EXPECT_EQ(nlohmann::ordered_json(read.Story), nlohmann::ordered_json(m_state.Story));
    }

    // Start-up tells the player and reads on; the file as it was is kept, since the next save
    // writes the defaults over it.
    const std::string damaged = With("IsShowCopyright", "null");
    // Written as plain JSON this time, which the reader takes as readily as the enciphered text
    // above.
    Write(CommonDefine::SAVE_PATH(), damaged);
    GameState state;
    EXPECT_EQ(SaveFiles::LoadAtStartUp(state, m_index), SaveFiles::StartSource::SaveFile);
    const auto& report = SaveFiles::LastStartup();
    // The save was used in spite of its damage, so it is reported as partly read and not as
    // rejected.
    EXPECT_TRUE(report.rejected.empty());
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_EQ(report.warnings[0].rfind("FogtalkSave: member Player.IsShowCopyright", 0), 0u);
    ASSERT_FALSE(report.partlyRead.keptAs.empty());
    // The copy holds the bytes from before the repair, null included, and not the record with
    // defaults filled in.
    EXPECT_EQ(Files::ReadFile(report.partlyRead.keptAs), damaged);
    EXPECT_NE(report.ForPlayer().find("不会被覆盖"), std::string::npos) << report.ForPlayer();
}

TEST_F(SaveRecoveryTest, MessagesSayWhatIsWrongAndWhere) {
    struct Case {
        std::string text;
        SaveFiles::ReadResult result;
        const char* says;
    };
    const Case cases[] = {
        {"{\"Player\":\n  {\"IsShowCopyright\": tru}}", SaveFiles::ReadResult::NotJson,
         "it is not JSON (line 2, column"},
        {"[1,2]", SaveFiles::ReadResult::NotAGameState, "not a game state"},
        {"{\"Story\": 3}", SaveFiles::ReadResult::Ok, ""},
    };
    for (const auto& c : cases) {
        Write(CommonDefine::SAVE_PATH(), c.text);
        GameState read;
        SaveFiles::ReadDetail detail;
        EXPECT_EQ(SaveFiles::ReadSave(CommonDefine::SAVE_PATH(), read, &detail), c.result)
            << c.text;
        // Searching for an empty string succeeds at once, so the Ok row checks only the result.
        EXPECT_NE(SaveFiles::Describe(c.result, detail).find(c.says), std::string::npos)
            << SaveFiles::Describe(c.result, detail);
    }
}

TEST_F(SaveRecoveryTest, AnUnreadableSaveIsKeptBesideItselfBeforeAnythingWritesOverIt) {
    // Enciphers under another key, then mounts the fixtures again so that start-up reads with the
    // usual key and cannot make sense of the text.
    const std::string wrongKey = [this] {
        EncryptHelper::SetKey({1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1});
        std::string text = SaveFiles::SaveText(m_state);
        test::MountFixtures();
        return text;
    }();
    // The suffix is the held clock's date and time, so 21:15:30 ends it with 211530.
    const std::string kept = CommonDefine::SAVE_PATH() + ".unreadable-20261224-211530";
    Write(CommonDefine::SAVE_PATH(), wrongKey);
    Write(CommonDefine::SAVE_TEMP_PATH(), "{}");

    GameState state;
    EXPECT_EQ(SaveFiles::LoadAtStartUp(state, m_index), SaveFiles::StartSource::NewGame);
    const auto& report = SaveFiles::LastStartup();
    // Rejected files are listed in the order they are tried: the save first, then the save point.
    ASSERT_EQ(report.rejected.size(), 2u);
    EXPECT_EQ(report.rejected[0].keptAs, kept);
    EXPECT_EQ(Read(kept), wrongKey);
    EXPECT_EQ(Read(report.rejected[1].keptAs), "{}");
    EXPECT_NE(report.ForPlayer().find("FogtalkSave.unreadable-20261224-211530"), std::string::npos);

    // The new game saves over the file, and the copy stays; a second start-up in the same
    // second keeps another copy without touching the first.
    ASSERT_TRUE(SaveFiles::SavePlyaerData(state));
    Write(CommonDefine::SAVE_PATH(), "garbage");
    SaveFiles::LoadAtStartUp(state, m_index);
    // The clock has not moved, so the plain name is taken and the new copy gets a number, starting
    // at 2.
    EXPECT_EQ(SaveFiles::LastStartup().rejected[0].keptAs, kept + "-2");
    EXPECT_EQ(Read(kept), wrongKey);
    EXPECT_EQ(Read(kept + "-2"), "garbage");

    // A missing file is no news.
    fs::remove(CommonDefine::SAVE_PATH());
    fs::remove(CommonDefine::SAVE_TEMP_PATH());
    // The copies kept earlier are still in the folder, and they are no news either.
    SaveFiles::LoadAtStartUp(state, m_index);
    EXPECT_FALSE(SaveFiles::LastStartup().HasNews());
}

TEST_F(SaveRecoveryTest, ASaveThatIsALinkIsWrittenThroughToItsTarget) {
    const std::string elsewhere = m_folder.File("elsewhere");
    fs::create_directory(elsewhere);
    const std::string target = elsewhere + "/real-save";
    Write(target, "old");
    // The link is relative, so it is resolved from the folder that holds it and not from the
    // working directory.
    fs::create_symlink("elsewhere/real-save", CommonDefine::SAVE_PATH());

    ASSERT_TRUE(SaveFiles::SavePlyaerData(m_state));
    // Replacing the path itself by a rename would turn the link into a plain file and leave the
    // target with its old text; this check and the next rule out both.
    EXPECT_TRUE(fs::is_symlink(CommonDefine::SAVE_PATH()));
    EXPECT_EQ(Read(target), SaveFiles::SaveText(m_state));
    // The temporary could be made beside the target or beside the link, so both places are
    // checked.
    EXPECT_FALSE(fs::exists(Files::TemporaryPathFor(target)));
    EXPECT_FALSE(fs::exists(Files::TemporaryPathFor(CommonDefine::SAVE_PATH())));
}

TEST_F(SaveRecoveryTest, AnUnwritableSaveIsToldAtStartUpAndEachRunOfFailuresOnce) {
    fs::create_directory(CommonDefine::SAVE_PATH());
    GameState state;
    SaveFiles::LoadAtStartUp(state, m_index);
    // Start-up finds this out without a save having been tried, so the player hears of it before
    // there is progress to lose.
    EXPECT_NE(SaveFiles::LastStartup().unwritable.find("is a folder"), std::string::npos);

    std::vector<std::string> told;
    const auto id = Messenger::AddListener(EventNames::MSG_SAVE_FAILED,
                                           [&](const std::string& why) { told.push_back(why); });
    SaveFiles::SavePlyaerData(state);
    SaveFiles::SavePlyaerData(state);
    EXPECT_EQ(told.size(), 1u);
    // With the folder gone a save succeeds, and that ends the run of failures. The next failure
    // starts a new run and is told again, which brings the count to 2.
    fs::remove(CommonDefine::SAVE_PATH());
    ASSERT_TRUE(SaveFiles::SavePlyaerData(state));
    fs::remove(CommonDefine::SAVE_PATH());
    fs::create_directory(CommonDefine::SAVE_PATH());
    SaveFiles::SavePlyaerData(state);
    EXPECT_EQ(told.size(), 2u);
    // The listener refers to the local list, so it must be gone before the test returns.
    Messenger::RemoveListener(EventNames::MSG_SAVE_FAILED, id);
}

}  // namespace
}  // namespace fog
