/*
 * Checks chapter description lookups by id, the guide step list, and what happens when the text
 * cannot be read. The fixture loads m_desc and passes its address to m_manager, so the lookups
 * answer from the mounted fixture data. The last test stands outside the fixture because it needs
 * the resources unmounted.
 */
#include <gtest/gtest.h>

#include "content/ChapterDescManager.h"
#include "content/GuideData.h"
#include "fixtures/FixtureEnvironment.h"
#include "platform/base/LogCapture.h"

namespace fog {
namespace {

class ChapterDescTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::MountFixtures();
        m_desc.LoadDefault();
        m_manager.Init(&m_desc);
    }
    // Declared before m_manager, so it is destroyed after the manager that was given its address.
    AllChapterDesc m_desc;
    ChapterDescManager m_manager;
};

// The count 3 and the track "bgm_today" belong to the first of the entries sharing id 2001.
TEST_F(ChapterDescTest, FirstEntryOfARepeatedIdWins) {
    ASSERT_NE(m_manager.GetChapterDesc(2001), nullptr);
    EXPECT_EQ(m_manager.GetTipsThinkNeedCountById(2001), 3);
    EXPECT_EQ(m_manager.GetBGMIdById(2001), "bgm_today");
}

TEST_F(ChapterDescTest, ShortcutsAndTheirDefaults) {
    EXPECT_EQ(m_manager.GeCoverTextById(1001), "雾散之前，谁都看不清。——N");
    EXPECT_FLOAT_EQ(m_manager.GetBGMPositionById(1001), 1250.0f);
    EXPECT_EQ(m_manager.GetLoopTimeById(1001), 2);
    EXPECT_EQ(m_manager.GetChapterTipsById(4011), "N的秘密尚未揭开");

    // No entry has id 4001: the direct lookup gives null, while the numeric shortcuts give 0, so a
    // caller of those cannot tell a missing chapter from a stored zero.
    EXPECT_EQ(m_manager.GetChapterDesc(4001), nullptr);
    EXPECT_EQ(m_manager.GetTipsThinkNeedCountById(4001), 0);
    EXPECT_EQ(m_manager.GeCoverTextById(4001), "");
    EXPECT_EQ(m_manager.GetBGMIdById(4001), "");
    EXPECT_FLOAT_EQ(m_manager.GetBGMPositionById(4001), 0.0f);
    EXPECT_EQ(m_manager.GetLoopTimeById(4001), 0);
    EXPECT_EQ(m_manager.GetChapterTipsById(1001), "");
}

TEST_F(ChapterDescTest, GuideStepsAndTheirChain) {
    AllGuideData guides;
    guides.LoadDefault();
    // Fatal on a wrong size, because the checks below index up to 19, the last of twenty.
    ASSERT_EQ(guides.GuideDataList.size(), 20u);
    EXPECT_EQ(guides.GuideDataList[0].NextId, 2);
    EXPECT_EQ(guides.GuideDataList[0].IsForced, 1);
    EXPECT_EQ(guides.GuideDataList[2].NextId, 0);
    EXPECT_EQ(guides.GuideDataList[19].TipText, "引导步骤20");
}

TEST(ChapterDescMissingTest, MissingTextLeavesTheRecordAsItWasAndLogs) {
    Resources::Unmount();
    AllChapterDesc desc;
    // This entry is there before the load, so the size check below shows that a failed load
    // neither clears nor extends the list.
    desc.ChapterDesList.emplace_back().Id = 1001;
    LogCapture log;
    desc.LoadDefault();
    EXPECT_EQ(desc.ChapterDesList.size(), 1u);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{
                               "SYSTEM: Content text data/DefaultGameState/ChapterDescription "
                               "could not be read"});
    ChapterDescManager unset;
    EXPECT_EQ(unset.GetChapterDesc(1001), nullptr);
}

}  // namespace
}  // namespace fog
