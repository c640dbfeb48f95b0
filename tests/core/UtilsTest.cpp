/*
 * Checks the two ways of reading resource text by path: GetJsonFileText for texts wrapped in a
 * "content" string, ciphered or plain, and GetDesignerRecordText for records that are plain JSON.
 * Both answer a failure with empty text, so the tests use the log to tell a silent miss from a
 * reported error. The fixture mounts the test resources first, which also sets the cipher key.
 */
#include "core/Utils.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "fixtures/FixtureEnvironment.h"
#include "platform/base/LogCapture.h"

namespace fog {
namespace {

class UtilsTest : public ::testing::Test {
protected:
    void SetUp() override { test::MountFixtures(); }
};

TEST_F(UtilsTest, ContentTextIsDeciphered) {
    LogCapture log;
    const auto json = nlohmann::json::parse(Utils::GetJsonFileText("data/item/items"));
    EXPECT_EQ(json["items"][0]["itemid"], 10001);
    // A text that cannot be deciphered logs "catch", so an empty log shows that this one really
    // went through the cipher.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(UtilsTest, EmptyAndMissingPathsGiveEmptyTextWithoutALog) {
    for (const char* path : {"", "data/item/nothing", "data/ds/99/ds_1"}) {
        LogCapture log;
        EXPECT_EQ(Utils::GetJsonFileText(path), "") << path;
        EXPECT_TRUE(log.Entries().empty()) << path;
    }
}

TEST_F(UtilsTest, PlainJsonContentIsReadAsSuchAfterCatch) {
    LogCapture log;
    const auto json = nlohmann::json::parse(Utils::GetJsonFileText("data/story/articles/1002"));
    EXPECT_EQ(json["chapterid"], 1002);
    // Deciphering fails on plain JSON and hands the text back unchanged; the one "catch" line is
    // the only trace.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"catch"});
}

TEST_F(UtilsTest, PathsLeavingTheRootAreRefusedAndLogged) {
    // The first path is refused although it comes back into a folder named res, and the last one
    // because it goes one folder down but two up.
    for (const char* path : {"../res/data/item/items", "/etc/passwd", "data/../../x"}) {
        LogCapture log;
        EXPECT_EQ(Utils::GetJsonFileText(path), "") << path;
        EXPECT_EQ(Utils::GetDesignerRecordText(path), "") << path;
        ASSERT_FALSE(log.Entries().empty()) << path;
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
        EXPECT_EQ(log.Entries()[0].tag, "SYSTEM");
    }
}

TEST_F(UtilsTest, ResourceThatIsNoContentTextLogsAnErrorAndGivesEmptyText) {
    // The tuning values are a plain record, not a {"content": ...} text.
    LogCapture log;
    EXPECT_EQ(Utils::GetJsonFileText("data/HelpData/GameplayConfig"), "");
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"SYSTEM: Content text data/HelpData/GameplayConfig has no "
                                       "\"content\" string"});
}

TEST_F(UtilsTest, DesignerRecordsArePlainJson) {
    // The same path that the content reader refuses above is valid for this reader.
    const auto json =
        nlohmann::json::parse(Utils::GetDesignerRecordText("data/HelpData/GameplayConfig"));
    EXPECT_EQ(json["m_resurrectionDsId"], 5899521);
    EXPECT_EQ(Utils::GetDesignerRecordText("data/HelpData/Nothing"), "");
}

}  // namespace
}  // namespace fog
