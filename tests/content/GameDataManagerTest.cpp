/*
 * Checks the content index: the starting states and pools it builds for a new game, its lookups
 * between sheets, items, terms and chapters, and its behaviour when the data is absent. The tests
 * of GameplayConfig at the end cover loading and refused texts. Tests on the fixture class get a
 * mounted, initialised index; those for absent data build their own objects and unmount the
 * resources themselves.
 */
#include "content/GameDataManager.h"

#include <gtest/gtest.h>

#include "content/GameplayConfig.h"
#include "fixtures/FixtureEnvironment.h"
#include "platform/base/LogCapture.h"

namespace fog {
namespace {

class GameDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::MountFixtures();
        m_index.Init();
        // A fatal failure in SetUp keeps the test body from running, so no test dereferences
        // results of an index that did not load.
        ASSERT_TRUE(m_index.IsInitialized());
    }
    GameDataManager m_index;
};

// Gives 0 both for an absent id and for a stored 0, so absence needs a separate check of the
// count.
int StateOf(const IntIntDictionary& d, int id) {
    int value = 0;
    return d.TryGetValue(id, value) ? value : 0;
}

TEST_F(GameDataManagerTest, NewGameItemStatesTreatFoldersSpecially) {
    const auto states = m_index.GetItemStateDic();
    ASSERT_TRUE(states);
    struct Case {
        int item;
        int state;  // 0: no entry
    };
    const Case cases[] = {
        {10001, 2},  // listed item: UNLOCKED
        {20001, 3},  // listed folder: SCANNED
        {20004, 1},  // unlisted folder: LOCKED
        {20002, 0},  // neither: no entry, reads as locked
    };
    for (const auto& c : cases)
        EXPECT_EQ(StateOf(*states, c.item), c.state) << c.item;
    // Three of the four cases have a non-zero state, so a count of 3 proves that 20002 has no
    // entry and that nothing else was added.
    EXPECT_EQ(states->Count(), 3u);
}

TEST_F(GameDataManagerTest, NewGameTermStatesAndPools) {
    const auto terms = m_index.GetTermStateDic();
    ASSERT_TRUE(terms);
    EXPECT_EQ(terms->Count(), 1u);
    EXPECT_EQ(StateOf(*terms, 70001), 2);
    // The item pool is compared in full, order included, while the player pool is only probed for
    // one sheet.
    EXPECT_EQ(m_index.GetWaitToTriggerItemDsHs()->Items(), (std::vector<int>{197123, 262915}));
    EXPECT_TRUE(m_index.GetWaitToTriggerPlayerDsHs()->Contains(65795));
}

TEST_F(GameDataManagerTest, BuildersReturnFreshCopies) {
    auto first = *m_index.GetStackAIDSIdList();
    const auto second = *m_index.GetStackAIDSIdList();
    first.clear();
    EXPECT_FALSE(second.empty());
    EXPECT_EQ(second, m_index.Data().AITriggeredDsIdList);
}

TEST_F(GameDataManagerTest, Lookups) {
    ASSERT_NE(m_index.GetDsBaseInfo(66049), nullptr);
    EXPECT_EQ(m_index.GetDsBaseInfo(66049)->begintime, 20);
    EXPECT_EQ(m_index.GetDsBaseInfo(12345), nullptr);
    EXPECT_EQ(m_index.GetItemIdByDsId(197123), 10001);
    // Sheet 66305 is known to the index, as the next lookup shows, but has no item, which reads as
    // 0.
    EXPECT_EQ(m_index.GetItemIdByDsId(66305), 0);
    // The variable is reused across the lookups. Each successful one is followed by a check for a
    // different value, so a result left over from an earlier call would be noticed. After the
    // failing lookup its content is not checked.
    int chapter = 0;
    EXPECT_TRUE(m_index.TryGetUnlockChapterIdByDsId(66305, chapter));
    EXPECT_EQ(chapter, 1001);
    EXPECT_TRUE(m_index.TryGetUnlockChapterIdByDsId(1001, chapter));  // an article unlocks too
    EXPECT_EQ(chapter, 1002);
    EXPECT_FALSE(m_index.TryGetUnlockChapterIdByDsId(4012, chapter));
    EXPECT_TRUE(m_index.TryGetChapterIdByUnlockItemId(30002, chapter));
    EXPECT_EQ(chapter, 4011);
    EXPECT_TRUE(m_index.TryGetChapterIdByUnlockTermId(70003, chapter));
    EXPECT_EQ(chapter, 4012);
    EXPECT_EQ(m_index.TryGetItemsByCharpterId(2001), (std::vector<int>{20001, 20002, 20003}));
    EXPECT_TRUE(m_index.TryGetItemsByCharpterId(4001).empty());
}

TEST(GameDataManagerMissingTest, WithoutTheIndexTheFiveBuildersLogAndReturnNone) {
    GameDataManager index;
    Resources::Unmount();
    index.Init();
    EXPECT_FALSE(index.IsInitialized());
    // Capturing starts after Init, so whatever Init logs about the missing data stays out of the
    // five expected lines, one from each builder.
    LogCapture log;
    EXPECT_FALSE(index.GetStackAIDSIdList());
    EXPECT_FALSE(index.GetWaitToTriggerPlayerDsHs());
    EXPECT_FALSE(index.GetWaitToTriggerItemDsHs());
    EXPECT_FALSE(index.GetItemStateDic());
    EXPECT_FALSE(index.GetTermStateDic());
    EXPECT_EQ(log.Lines(), std::vector<std::string>(5, "SYSTEM: Game Date No initialization"));
}

TEST(GameplayConfigTest, TuningValuesLoadFromTheirRecord) {
    test::MountFixtures();
    GameplayConfig config;
    ASSERT_TRUE(config.Load());
    EXPECT_EQ(config.WaitSecondsWhenAIDsTriggerIsBlocked(), 30);
    EXPECT_FLOAT_EQ(config.SentenceDelayMin(), 1.5f);
    EXPECT_EQ(config.ResurrectionDsId(), 5899521);
    EXPECT_EQ(config.CharacterUnlockDsList(), std::vector<int>{66561});
}

TEST(GameplayConfigTest, BrokenTuningValuesKeepTheRecordAndLog) {
    GameplayConfig config;
    // The 7 is a marker: it must survive a value of the wrong type, a text that is an array, and a
    // number too large for an int or a float.
    config.m_resurrectionDsId = 7;
    EXPECT_FALSE(config.LoadFromText(R"({"m_resurrectionDsId": "x"})"));
    EXPECT_FALSE(config.LoadFromText("[]"));
    EXPECT_FALSE(config.LoadFromText(R"({"m_smallThinkCD": 1e300})"));
    EXPECT_EQ(config.ResurrectionDsId(), 7);
    Resources::Unmount();
    // Created after the three refused texts, so the single expected entry comes from Load alone.
    LogCapture log;
    EXPECT_FALSE(config.Load());
    EXPECT_EQ(log.Entries().size(), 1u);
}

}  // namespace
}  // namespace fog
