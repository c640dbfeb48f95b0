/*
 * Checks the cool-downs of the three thinking tools, the number of small thinks an article asks
 * for, the cover quote and the offline time stamp. The fixture describes article 2001 only, so
 * that 3001 can serve as the article without a description. Cool-downs follow the manual wall
 * clock: the tests move it by hand, and run an update before they expect a used tool to be ready
 * again.
 */
#include "platform/base/WallClock.h"
#include "rules/PlayerStateManager.h"
#include "rules/RulesTestSupport.h"

namespace fog::test {
namespace {

class PlayerStateManagerTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // Has to be filled before Start, which hands the setup to the manager. The closing 2 is
        // the number of small thinks that article 2001 asks for.
        setup.ChapterDesc->ChapterDesList = {
            ChapterDes{2001, 0, "", 0.0f, 0, "雾起时，港口无声。", 2},
        };
    }
    PlayerStateManager& Player() { return *Gm().PlayerMgr; }
};

TEST_F(PlayerStateManagerTest, NewGameHasEveryToolReady) {
    // Start is expected to replace this 0 with 1001, which the last line checks.
    state().Player.NewUnlockChapterID = 0;
    Start();
    EXPECT_TRUE(Player().IsSmallThinkOk());
    EXPECT_TRUE(Player().IsBigThinkOk());
    EXPECT_TRUE(Player().IsTipThinkOk());
    EXPECT_EQ(Player().GetSamllThinkCurCDPercentage(), 1.0f);
    EXPECT_EQ(Player().GetBigThinkCurCDPercentage(), 1.0f);
    EXPECT_EQ(Player().GetTipThinkCurCDPercentage(), 1.0f);
    EXPECT_EQ(Player().NewUnlockChapterID(), 1001);
}

TEST_F(PlayerStateManagerTest, ToolCoolsDownOnTheWallClock) {
    Start();
    EXPECT_TRUE(Player().UseBigThink());
    EXPECT_FALSE(Player().UseBigThink());
    EXPECT_FALSE(Player().IsBigThinkOk());
    EXPECT_TRUE(Player().IsSmallThinkOk());
    WallClock::AdvanceManual(15);
    // The cool-down is 60 s, so 15 / 60 = 0.25. The value follows the clock without an update in
    // between.
    EXPECT_FLOAT_EQ(Player().GetBigThinkCurCDPercentage(), 0.25f);
    Player().Update(0.016f);
    EXPECT_FALSE(Player().IsBigThinkOk());
    // 15 + 45 = 60 s, so the tool has to be ready exactly at the end of its cool-down.
    WallClock::AdvanceManual(45);
    Player().Update(0.016f);
    EXPECT_TRUE(Player().IsBigThinkOk());
}

TEST_F(PlayerStateManagerTest, ZeroCoolDownShowsAsDoneRatherThanNotANumber) {
    // Elapsed time over duration would be 0 / 0 here, so the share has to be answered as 1
    // instead.
    setup.Config->m_smallThinkCD = 0.0f;
    Start();
    ASSERT_TRUE(Player().UseSmallThink());
    EXPECT_EQ(Player().GetSamllThinkCurCDPercentage(), 1.0f);
    Run(1.0 / 60.0);
    EXPECT_TRUE(Player().IsSmallThinkOk());
}

TEST_F(PlayerStateManagerTest, MovingTheDeviceClockMovesTheCoolDown) {
    Start();
    Player().UseTipThink();
    // The clock now stands 30 s before the use, which gives -30 / 60 = -0.5.
    WallClock::SetOffsetSeconds(-30);
    EXPECT_LT(Player().GetTipThinkCurCDPercentage(), 0.0f);  // not clamped
    WallClock::SetOffsetSeconds(3600);
    Run(1.0 / 60.0);
    EXPECT_TRUE(Player().IsTipThinkOk());
}

TEST_F(PlayerStateManagerTest, TipThinkNeedsMoreSmallThinksThanTheArticleAsks) {
    Start();
    EXPECT_FALSE(Player().IsUsedThinkCountEnough(2001));
    Player().SetUsedTinkCount(2001);
    Player().SetUsedTinkCount(2001);
    EXPECT_FALSE(Player().IsUsedThinkCountEnough(2001));
    // The article asks for 2 and the count has to be greater, so the third small think is the one
    // that suffices.
    Player().SetUsedTinkCount(2001);
    EXPECT_TRUE(Player().IsUsedThinkCountEnough(2001));
    // Without a description the article asks for 0: one small think is enough.
    EXPECT_FALSE(Player().IsUsedThinkCountEnough(3001));
    Player().SetUsedTinkCount(3001);
    EXPECT_TRUE(Player().IsUsedThinkCountEnough(3001));
}

TEST_F(PlayerStateManagerTest, CoverQuoteFollowsTheNewestArticleWithADescription) {
    Start();
    const CoverText before = Player().coverText();
    Player().SetNewUnlockChapterID(3001);
    Player().SetConverText();
    EXPECT_EQ(Player().coverText().Id, before.Id);
    EXPECT_EQ(Player().coverText().Text, before.Text);
    Player().SetNewUnlockChapterID(2001);
    Player().SetConverText();
    EXPECT_EQ(Player().coverText().Id, 2001);
    EXPECT_EQ(Player().coverText().Text, "雾起时，港口无声。");
}

TEST_F(PlayerStateManagerTest, SaveOfflineTimeStampsTheWallClock) {
    Start();
    WallClock::AdvanceManual(90);
    Player().SaveOfflineTime();
    // The manual clock stands still between the two readings, so they can be compared exactly.
    EXPECT_EQ(Gm().State().Player.OfflineTime.Time, WallClock::Now());
}

}  // namespace
}  // namespace fog::test
