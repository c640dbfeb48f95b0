/*
 * Checks saving, loading and start-up recovery against real files in a data folder made for each
 * test. Text reaches the disk either through SaveFiles, which enciphers a record, or through the
 * fixture's raw Write, which plants damaged or hand-edited content. It is then read back through
 * SaveFiles and compared by its JSON or by its dui mark. The cipher key is shared state: a test
 * that changes it has to mount the fixtures again before it enciphers or reads anything else.
 */
#include "state/SaveFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/GameDataManager.h"
#include "core/CommonDefine.h"
#include "core/EncryptHelper.h"
#include "fixtures/FixtureEnvironment.h"
#include "platform/base/Files.h"
#include "platform/base/LogCapture.h"
#include "state/LateGameState.h"

namespace fog {
namespace {

class SaveFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::MountFixtures();
        m_index.Init();
        m_state = test::MakeLateGameState();
    }

    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be read at once. Binary mode keeps a BOM or CRLF byte for byte, and truncation stops a
    // shorter text from leaving the tail of a longer one.
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    // A missing file reads as an empty string here, so tests that must tell the two apart ask
    // Files::Exists.
    static std::string Read(const std::string& path) { return Files::ReadFile(path).value_or(""); }
    // A record unlike the late game's, to tell the files apart.
    static GameState Marked(const std::string& dui) {
        GameState s;
        s.dui = dui;
        return s;
    }

    // Declared first, so the folder is there before SetUp runs and outlives the other members.
    test::ScopedDataFolder m_folder;
    GameDataManager m_index;
    GameState m_state;
};

TEST_F(SaveFilesTest, SaveWritesOneLineOfBase64AndLogsSuccess) {
    LogCapture log;
    ASSERT_TRUE(SaveFiles::SavePlyaerData(m_state));
    // The whole list is compared, so a second line of any level would fail too. The trailing space
    // belongs to the message.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"SYSTEM: Save Player data Succeed! "});
    const std::string text = Read(CommonDefine::SAVE_PATH());
    // A line break is not in this alphabet either, so finding no stranger also proves the text is
    // a single line.
    EXPECT_EQ(
        text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
        std::string::npos);
    EXPECT_EQ(EncryptHelper::DecryptDES(text), m_state.ToJson());
    EXPECT_FALSE(Files::Exists(Files::TemporaryPathFor(CommonDefine::SAVE_PATH())));

    // The save point has its own file, and the mark shows that this record came from there and not
    // from the late-game save above.
    ASSERT_TRUE(SaveFiles::SaveTempData(Marked("point")));
    GameState point;
    ASSERT_TRUE(SaveFiles::LoadGameStateFromSaving(CommonDefine::SAVE_TEMP_PATH(), point));
    EXPECT_EQ(point.dui, "point");
}

TEST_F(SaveFilesTest, FailedSaveLogsTheReasonAndLeavesNoTemporary) {
    // A folder where the save file should be makes the final replace fail.
    std::filesystem::create_directory(CommonDefine::SAVE_PATH());
    LogCapture log;
    EXPECT_FALSE(SaveFiles::SavePlyaerData(m_state));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    // rfind with position 0 matches only at the start of the line. The path and the system's
    // reason follow the prefix and are left out of the comparison.
    EXPECT_EQ(log.Lines()[0].rfind("SYSTEM: Save Player data failed! Msg: cannot replace ", 0), 0u)
        << log.Lines()[0];
    EXPECT_FALSE(Files::Exists(Files::TemporaryPathFor(CommonDefine::SAVE_PATH())));
}

TEST_F(SaveFilesTest, EveryKindOfBadSaveIsRefusedAndOnlyANonRecordIsLogged) {
    // The text must be enciphered while the other key is set, and the fixtures mounted again
    // before the table is built. If the other key stayed, reading would use it too and this row
    // would load.
    const std::string wrongKey = [this] {
        EncryptHelper::SetKey({1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1});
        std::string text = SaveFiles::SaveText(m_state);
        test::MountFixtures();
        return text;
    }();
    struct Case {
        const char* name;
        std::optional<std::string> content;  // nullopt: no file
        SaveFiles::ReadResult result;
        bool parseLogged;
    };
    // The cut at 4000 characters falls on whole units: 4000 / 4 * 3 = 3000 bytes, or 375 DES
    // blocks of 8. So what fails is the JSON that breaks off, not the base64.
    const Case cases[] = {
        {"missing", std::nullopt, SaveFiles::ReadResult::Missing, false},
        {"empty", "", SaveFiles::ReadResult::Empty, false},
        {"random base64", "q83vASNFZ4mrze8BI0VniQ==", SaveFiles::ReadResult::NotJson, false},
        {"not JSON", "hello save", SaveFiles::ReadResult::NotJson, false},
        {"wrong key", wrongKey, SaveFiles::ReadResult::NotJson, false},
        {"cut short", SaveFiles::SaveText(m_state).substr(0, 4000), SaveFiles::ReadResult::NotJson,
         false},
        {"JSON array", "[1,2,3]", SaveFiles::ReadResult::NotAGameState, true},
        {"enciphered null", EncryptHelper::EncryptDES("null"), SaveFiles::ReadResult::NotAGameState,
         true},
        {"object of something else", R"({"items":[]})", SaveFiles::ReadResult::NotAGameState, true},
    };
    const std::string path = CommonDefine::SAVE_PATH();
    for (const auto& c : cases) {
        // Clears the previous row's file, without which the row that has no content would find
        // one. Removing a file that is not there is no error.
        std::filesystem::remove(path);
        if (c.content)
            Write(path, *c.content);
        // The mark must survive both calls below: a refused save leaves the caller's record as it
        // was.
        GameState out = Marked("untouched");
        EXPECT_EQ(SaveFiles::ReadSave(path, out), c.result) << c.name;
        // Capture starts after ReadSave, so only what LoadGameStateFromSaving logs is judged.
        LogCapture log;
        EXPECT_FALSE(SaveFiles::LoadGameStateFromSaving(path, out)) << c.name;
        EXPECT_EQ(log.Contains("SYSTEM: Parse Player data failed!"), c.parseLogged) << c.name;
        EXPECT_EQ(out.dui, "untouched") << c.name;
    }
}

TEST_F(SaveFilesTest, SaveEditedAsTextStillLoads) {
    const std::string bom = "\xEF\xBB\xBF";
    // A leading byte order mark and trailing line ends are accepted around enciphered text and
    // around plain JSON alike.
    const std::string cases[] = {
        bom + SaveFiles::SaveText(m_state),
        SaveFiles::SaveText(m_state) + "\n",
        bom + m_state.ToJson() + "\r\n",
    };
    for (const auto& text : cases) {
        Write(CommonDefine::SAVE_PATH(), text);
        GameState out;
        ASSERT_TRUE(SaveFiles::LoadGameStateFromSaving(CommonDefine::SAVE_PATH(), out))
            << text.substr(0, 20);
        EXPECT_EQ(out.ToJson(), m_state.ToJson());
    }
}

TEST_F(SaveFilesTest, PlainJsonOfARecordLoadsAsThatRecord) {
    Write(CommonDefine::SAVE_PATH(), m_state.ToJson());
    GameState out;
    ASSERT_TRUE(SaveFiles::LoadGameStateFromSaving(CommonDefine::SAVE_PATH(), out));
    EXPECT_EQ(out.ToJson(), m_state.ToJson());
}

TEST_F(SaveFilesTest, StartUpFallsBackFromSaveFileToSavePointToNewGame) {
    using Source = SaveFiles::StartSource;
    struct Case {
        const char* name;
        std::optional<std::string> save;
        std::optional<std::string> point;
        Source source;
        std::string dui;  // of the loaded record; empty: a new game's
    };
    const std::string good = SaveFiles::SaveText(Marked("save"));
    const std::string goodPoint = SaveFiles::SaveText(Marked("point"));
    // The second file counts only when the first gives no record, and a new game starts only when
    // both fail. In the row with both bad, the two texts are valid JSON, yet neither an array nor
    // an empty object is taken for a record.
    const Case cases[] = {
        {"both good", good, goodPoint, Source::SaveFile, "save"},
        {"save garbage", "q83vASNFZ4mrze8BI0VniQ==", goodPoint, Source::SavePoint, "point"},
        {"save empty", "", goodPoint, Source::SavePoint, "point"},
        {"save missing", std::nullopt, goodPoint, Source::SavePoint, "point"},
        {"both bad", "[]", "{}", Source::NewGame, ""},
        {"none", std::nullopt, std::nullopt, Source::NewGame, ""},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(CommonDefine::SAVE_PATH());
        std::filesystem::remove(CommonDefine::SAVE_TEMP_PATH());
        if (c.save)
            Write(CommonDefine::SAVE_PATH(), *c.save);
        if (c.point)
            Write(CommonDefine::SAVE_TEMP_PATH(), *c.point);
        GameState state;
        EXPECT_EQ(SaveFiles::LoadAtStartUp(state, m_index), c.source) << c.name;
        // A new game's dui is not known beforehand, so its length is checked in place of the row's
        // value.
        if (c.source == Source::NewGame) {
            EXPECT_EQ(state.Chat.ChatList.size(), 10u) << c.name;
            EXPECT_EQ(state.dui.size(), 32u) << c.name;
        } else {
            EXPECT_EQ(state.dui, c.dui) << c.name;
        }
        // Holds for all three sources, so the guide list has its 20 entries whether the record was
        // loaded or new.
        EXPECT_EQ(state.GuideData.GuideDataList.size(), 20u) << c.name;
        // Reading never rewrites or removes the files it read.
        if (c.save) {
            EXPECT_EQ(Read(CommonDefine::SAVE_PATH()), *c.save) << c.name;
        }
    }
}

TEST_F(SaveFilesTest, LeftOverTemporaryIsIgnoredAndRemovedAtStartUp) {
    const std::string temporary = Files::TemporaryPathFor(CommonDefine::SAVE_PATH());
    // Ten characters of a real save stand for a write that was cut off. With no save beside it,
    // start-up must choose a new game and not try the temporary.
    Write(temporary, SaveFiles::SaveText(Marked("half-written")).substr(0, 10));
    GameState state;
    EXPECT_EQ(SaveFiles::LoadAtStartUp(state, m_index), SaveFiles::StartSource::NewGame);
    EXPECT_FALSE(Files::Exists(temporary));

    ASSERT_TRUE(SaveFiles::SavePlyaerData(Marked("save")));
    // Now a good save lies beside the leftover, and the leftover must not keep it from loading.
    Write(temporary, "garbage");
    EXPECT_EQ(SaveFiles::LoadAtStartUp(state, m_index), SaveFiles::StartSource::SaveFile);
    EXPECT_EQ(state.dui, "save");
}

TEST_F(SaveFilesTest, RestoringTheSavePoint) {
    // No save point: nothing happens, not even a save file.
    SaveFiles::LoadTempData();
    EXPECT_FALSE(Files::Exists(CommonDefine::SAVE_PATH()));

    // An unreadable save point leaves the save file alone.
    ASSERT_TRUE(SaveFiles::SavePlyaerData(Marked("current")));
    // The file exists and is valid JSON but no record, so the restore has to check it before it
    // replaces anything.
    Write(CommonDefine::SAVE_TEMP_PATH(), "[]");
    SaveFiles::LoadTempData();
    GameState read;
    ASSERT_TRUE(SaveFiles::LoadGameStateFromSaving(CommonDefine::SAVE_PATH(), read));
    EXPECT_EQ(read.dui, "current");

    // A readable one becomes the save file.
    ASSERT_TRUE(SaveFiles::SaveTempData(m_state));
    SaveFiles::LoadTempData();
    // Read opens the file directly and, unlike ReadSave, does not wait for queued writes, so any
    // still pending are finished first.
    SaveFiles::FlushWrites();
    EXPECT_EQ(EncryptHelper::DecryptDES(Read(CommonDefine::SAVE_PATH())),
              EncryptHelper::DecryptDES(Read(CommonDefine::SAVE_TEMP_PATH())));
}

}  // namespace
}  // namespace fog
