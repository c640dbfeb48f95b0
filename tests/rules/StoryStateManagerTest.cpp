/*
 * Follows articles from LOCKED through READING to FINISHED and checks the unlocks, events and log
 * lines each step brings. The fixture fills the story table and the unlock map first, and each
 * test then calls Start() and drives the manager directly or through the end of a sheet. Results
 * are read back from the article states, the spy's events and the captured log, so a test that
 * clears the spy or the log sees only what happens afterwards.
 */
#include "core/EventNames.h"
#include "rules/PlayerStateManager.h"
#include "rules/RulesTestSupport.h"
#include "rules/StoryStateManager.h"

namespace fog::test {
namespace {

class StoryStateManagerTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        for (int id : {1001, 2001, 2002, 2003, 4001, 4011, 4012})
            setup.Story->contents.push_back(
                StoryBasicContent{id, "story/" + std::to_string(id), ""});
        setup.Index->UnlockDsIdChapterIdDic.Set(2001, 2002);    // finishing 2001 opens 2002
        // One map serves both kinds of key, article ids and sheet ids.
        setup.Index->UnlockDsIdChapterIdDic.Set(kSheet, 2003);  // ending the sheet opens 2003
        AddLinearSheet(Info(kSheet, DSTriggerType::TRI_PLAYER), {"去读文章"});
        // No test unlocks 4001, so the 1001 expected after an unlock can only come from that
        // unlock.
        state().Player.NewUnlockChapterID = 4001;
    }
    StoryStateManager& Story() { return *Gm().StoryMgr; }

    const int kSheet = Ds(1, 4);
};

TEST_F(StoryStateManagerTest, NewGameHasEverythingLocked) {
    Start();
    // 9999 is not in the story table and still reads as LOCKED; of the ids tried here, just 0
    // gives INVALID.
    for (int id : {1001, 2001, 4012, 9999})
        EXPECT_EQ(Story().GetArticleReadState(id), ArticleReadState::LOCKED);
    EXPECT_EQ(Story().GetArticleReadState(0), ArticleReadState::INVALID);
    EXPECT_FALSE(Story().IsStoryNewRead());
    for (int type = 1; type <= 6; ++type)
        EXPECT_TRUE(Story().IsChapterTypeLock(type)) << type;
}

TEST_F(StoryStateManagerTest, UnlockingMarksTheArticleAndItsSectionNew) {
    Start();
    Story().UnlockArticle(1001);
    // READING is reached by the unlock itself, before the article is opened; whether it is still
    // unopened is what IsArticleNew tells.
    EXPECT_EQ(Story().GetArticleReadState(1001), ArticleReadState::READING);
    EXPECT_TRUE(Story().IsArticleNew(1001));
    EXPECT_TRUE(Story().IsChapterUnread(1));
    EXPECT_TRUE(Story().IsStoryNewRead());
    EXPECT_FALSE(Story().IsChapterTypeLock(1));
    EXPECT_EQ(Gm().PlayerMgr->NewUnlockChapterID(), 1001);
    EXPECT_TRUE(log->Contains("STORY: Article 1001 is unlocked!"));
    log->Clear();
    // A repeated unlock must change nothing. The log was just cleared, so the refusal has to be
    // its only line, while the spy was not, so one event must cover both calls.
    Story().UnlockArticle(1001);
    EXPECT_EQ(log->Lines(), std::vector<std::string>{
                                "STORY: Try to unlock article 1001, but its state is READING"});
    EXPECT_EQ(spy->Only({EventNames::MSG_STORY_ARTICLE_UNLOCKED}),
              std::vector<std::string>{"MSG_STORY_ARTICLE_UNLOCKED 1001"});
}

TEST_F(StoryStateManagerTest, ArticlesWithFixedSectionsGoToTheirSection) {
    Start();
    // 1001 and 2001 belong to sections 1 and 2, their thousands digit, but 4011 goes to 5 and 4012
    // to 6, not to 4.
    Story().UnlockArticle(4011);
    EXPECT_TRUE(Story().IsChapterUnread(5));
    EXPECT_FALSE(Story().IsChapterUnread(4));
    Story().UnlockArticle(4012);
    EXPECT_TRUE(Story().IsChapterUnread(6));
}

TEST_F(StoryStateManagerTest, SectionStaysUnreadUntilItsLastNewArticleIsOpened) {
    Start();
    Story().UnlockArticle(2001);
    Story().UnlockArticle(2002);
    spy->Clear();
    // 2002 is still new in section 2, so opening 2001 must not broadcast; opening 2002 empties the
    // section and does.
    Story().ReadArticle(2001);
    EXPECT_TRUE(Story().IsChapterUnread(2));
    EXPECT_FALSE(Story().IsArticleNew(2001));
    EXPECT_TRUE(spy->Events().empty());
    Story().ReadArticle(2002);
    EXPECT_FALSE(Story().IsChapterUnread(2));
    EXPECT_EQ(spy->Events(), std::vector<std::string>{"MSG_STORY_PLAYER_READ_CHAPTER 2"});
    // Opening a section with nothing new still tells the navigation bar.
    Story().ReadChapter(3);
    EXPECT_EQ(spy->Count("MSG_STORY_PLAYER_READ_CHAPTER 3"), 1);
}

TEST_F(StoryStateManagerTest, FinishingAnArticleUnlocksWhatItOpens) {
    Start();
    // Finishing a LOCKED article is refused, so it neither broadcasts nor opens 2002.
    Story().FinishArticle(2001);
    EXPECT_TRUE(log->Contains("STORY: Try to finish article 2001, but its state is LOCKED"));
    EXPECT_TRUE(spy->Events().empty());
    Story().UnlockArticle(2001);
    spy->Clear();
    Story().FinishArticle(2001);
    EXPECT_EQ(Story().GetArticleReadState(2001), ArticleReadState::FINISHED);
    EXPECT_EQ(Story().GetArticleReadState(2002), ArticleReadState::READING);
    EXPECT_EQ(spy->Events(), (std::vector<std::string>{"MSG_STORY_ARTICLE_FINISHED 2001",
                                                       "MSG_STORY_ARTICLE_UNLOCKED 2002"}));
    EXPECT_TRUE(log->Contains("STORY: Article 2001 is finished!"));
    Story().FinishArticle(0);
    EXPECT_TRUE(log->Contains("STORY: Try to finish article 0, but its state is INVALID"));
}

TEST_F(StoryStateManagerTest, EndOfASheetUnlocksItsArticle) {
    Start();
    // 1.1 s is 66 frames, enough for the single sentence to play and the sheet to end, which opens
    // 2003 without a direct call.
    Gm().TryToStartOneDs(kSheet, false);
    Run(1.1);
    EXPECT_EQ(Story().GetArticleReadState(2003), ArticleReadState::READING);
    // An id the map does not hold is ignored without a word.
    log->Clear();
    Messenger::Broadcast(EventNames::MSG_DS_END, Ds(9, 4));
    EXPECT_FALSE(log->Contains("STORY: Article 0 is unlocked!"));
    EXPECT_EQ(spy->Count("MSG_STORY_ARTICLE_UNLOCKED 2003"), 1);
}

TEST_F(StoryStateManagerTest, PreviewArticleOpensOnceAfter1001IsFinished) {
    Start();
    Story().CheckPreviewArticle();
    EXPECT_EQ(Story().GetArticleReadState(4012), ArticleReadState::LOCKED);
    Story().UnlockArticle(1001);
    Story().FinishArticle(1001);
    Story().CheckPreviewArticle();
    EXPECT_EQ(Story().GetArticleReadState(4012), ArticleReadState::READING);
    // The check does not remember that it has run: the third call tries the unlock again and is
    // stopped by the READING state.
    Story().CheckPreviewArticle();
    EXPECT_TRUE(log->Contains("STORY: Try to unlock article 4012, but its state is READING"));
}

TEST_F(StoryStateManagerTest, UnknownArticleInfoIsNullAndLogged) {
    Start();
    // Must be an ASSERT, since the next line dereferences the pointer.
    ASSERT_NE(Story().GetBasicStoryInfo(2001), nullptr);
    EXPECT_EQ(Story().GetBasicStoryInfo(2001)->path, "story/2001");
    EXPECT_EQ(Story().GetBasicStoryInfo(7777), nullptr);
    EXPECT_TRUE(log->Contains("STORY: Article 7777 does not exist"));
    EXPECT_EQ(Story().StoryBasicList().size(), 7u);
}

}  // namespace
}  // namespace fog::test
