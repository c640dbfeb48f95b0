/*
 * Tests the real story in assets/story instead of a made-up one: that check has nothing to say
 * about it, that the chat window has room for what check allows, and that the compiled result
 * loads in the game. The last test carries most of the weight: it builds into a scratch folder,
 * mounts that as the game's resources, then follows the index to the sheets, items and articles
 * and sets up a new game's state. The mount must come before the loaders run, and the log is
 * judged after the last of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ContentTool.h"
#include "StoryFixture.h"
#include "StoryModel.h"
#include "content/ChapterDesc.h"
#include "content/ContentText.h"
#include "content/GameDataManager.h"
#include "content/GameplayConfig.h"
#include "content/GuideData.h"
#include "content/ItemData.h"
#include "content/StoryData.h"
#include "platform/base/LogCapture.h"
#include "platform/base/Resources.h"
#include "state/CharacterState.h"
#include "state/GameState.h"

namespace fog::content {
namespace {

namespace fs = std::filesystem;

const std::string kStory = std::string(FOGTALK_SOURCE_DIR) + "/assets/story";

TEST(ShippedStory, CheckIsClean) {
    Diagnostics diag;
    ContentTool::Load(kStory, diag);
    // Comparing the lines themselves, rather than asking HasErrors, fails on anything reported and
    // prints it in the test output.
    EXPECT_EQ(diag.Lines(), std::vector<std::string>{});
}

// What check lets one reply point offer must fit the chat window the game shows it in.
TEST(ShippedStory, TheChatWindowHoldsAsManyRepliesAndCardsAsCheckAllows) {
    std::ifstream in(std::string(FOGTALK_SOURCE_DIR) + "/assets/prefabs/UI/Chat/ChatWindow.json");
    ASSERT_TRUE(in);
    // The last two arguments make the parser throw on bad JSON and skip comments, which plain JSON
    // does not allow.
    const nlohmann::json fields = nlohmann::json::parse(in, nullptr, true, true).at("fields");
    // Equality is meant: changing the window's lists or the constants alone fails here, so the two
    // have to be changed together.
    EXPECT_EQ(fields.at("m_answerBtnList").size(), kReplySlots);
    EXPECT_EQ(fields.at("m_itemOptions").size(), kEvidenceCards);
}

// The compiled prologue read back through the game's own loaders, as a new game reads it.
TEST(ShippedStory, LoadsThroughTheGameLoadersWithoutAWarning) {
    // Used only for its folder; its own story is never written, as the build below reads kStory.
    testing::StoryFixture scratch;
    const std::string root = scratch.Root() + "/res";
    std::ostringstream out, err;
    ASSERT_EQ(ContentTool::Run({"build", kStory, root, "--cipher",
                                std::string(FOGTALK_SOURCE_DIR) + "/assets/config/cipher.json"},
                               out, err),
              0)
        << err.str();
    ASSERT_TRUE(Resources::Mount(root));
    // Has to exist before the first loader call, so that what the loaders log is there for the
    // check at the end.
    LogCapture log;

    GameDataManager index;
    index.Init();
    ASSERT_TRUE(index.IsInitialized());
    GameplayConfig config;
    ASSERT_TRUE(config.Load());
    EXPECT_GT(config.SentenceDelayMin(), 0.0f);
    EXPECT_GT(config.ScanLines(), 0.0f);

    const auto& data = index.Data();
    for (const auto& [dsid, info] : data.DsBaseInfoDic) {
        const auto sheet =
            ContentText::Load<DialogSheetData>(ContentText::DialogSheetPath(dsid, info.fileName));
        ASSERT_TRUE(sheet) << dsid;
        // The path comes from the index and the id from the file, so a sheet stored under another
        // one's name is caught here.
        EXPECT_EQ(sheet->dsid, dsid);
        // The two lists run in parallel, one entry of schildren for each sentence.
        EXPECT_EQ(sheet->schildren.size(), sheet->sentences.size());
    }
    EXPECT_TRUE(data.DsBaseInfoDic.ContainsKey(133633));
    // The think table's tutorial starts from item 20001; the story grows other such sheets.
    const bool tutorial =
        std::any_of(data.ItemTriggeredDsIdList.begin(), data.ItemTriggeredDsIdList.end(),
                    [&](int dsid) { return index.GetItemIdByDsId(dsid) == 20001; });
    EXPECT_TRUE(tutorial);

    const auto items = ContentText::Load<ItemDataList>(ContentText::ITEMS);
    ASSERT_TRUE(items);
    const auto story = ContentText::Load<StoryContents>(ContentText::STORY_CONTENTS);
    ASSERT_TRUE(story);
    for (const auto& article : story->contents) {
        const auto text = ContentText::Load<StoryData>(StoryData::ContentPathOf(article.path));
        ASSERT_TRUE(text) << article.chapterid;
        EXPECT_EQ(text->chapterid, article.chapterid);
    }
    int chapter = 0;
    EXPECT_TRUE(index.TryGetChapterIdByUnlockItemId(10001, chapter));
    EXPECT_EQ(chapter, 1001);
    // The variable still holds 1001 from the lookup above, so it is the returned true, not the
    // number alone, that shows this one succeeded.
    EXPECT_TRUE(index.TryGetChapterIdByUnlockTermId(30002, chapter));
    EXPECT_EQ(chapter, 1001);

    GameState state;
    state.LoadDefault(index);
    state.LoadNonSaveData();
    // These are exact counts for the shipped story, so adding or removing a character or a guide
    // entry means updating them.
    ASSERT_EQ(state.Character.CharacterList.size(), 10u);
    EXPECT_EQ(state.GuideData.GuideDataList.size(), 20u);
    EXPECT_FALSE(state.ChapterDesc.ChapterDesList.empty());

    // Anything above Info fails, with the logged line as the message. This catches loaders that
    // report a problem but still return a usable result.
    for (const auto& e : log.Entries())
        EXPECT_EQ(e.level, LogLevel::Info) << e.Line();
    // The mount is shared by the whole process; left in place, later tests would read their
    // resources from this scratch build.
    Resources::Unmount();
}

}  // namespace
}  // namespace fog::content
