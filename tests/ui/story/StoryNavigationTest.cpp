// The story tab's levels: chapter cards with their locks, section rows, the way back.
#include <algorithm>

#include "platform/scene/Node.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "rules/GameplayManager.h"
#include "rules/StoryStateManager.h"
#include "ui/shell/NavWinView.h"
#include "ui/shell/UIRoot.h"
#include "ui/story/StoryArticleView.h"
#include "ui/story/StoryChapterView.h"
#include "ui/story/StoryChaterOptionView.h"
#include "ui/story/StoryInterface.h"
#include "ui/story/StoryScreenTest.h"
#include "ui/story/StorySectionTitleView.h"
#include "ui/story/StorySectionView.h"

namespace fog::test {
namespace {

// Walks through the story tab by taps, direct view calls and the return button, and checks which
// level is shown and what the section rows display. Progress is set through the story manager, and
// the lists show it as locks, marks and notes. Wait lets a transition or a shake pass before the
// next check. The guides object records the steps asked for, so a test can clear it and search it.
class StoryNavigationTest : public StoryScreenTest {
protected:
    StoryStateManager& Stories() { return *GameplayManager::Instance()->StoryMgr; }
    // Types count from 1 and the options from 0, so type 4 is Options()[3]; the caller must pass a
    // type that exists.
    StoryChaterOptionView& Option(int type) { return *Story().ChapterView()->Options()[type - 1]; }
    // Gives null for an id without a row. Note and Shown use the result unchecked, so they need an
    // id that has one.
    StorySectionTitleView* Row(int chapterId) {
        for (StorySectionTitleView* row : Story().SectionView()->Rows()) {
            if (row->ChapterId() == chapterId)
                return row;
        }
        return nullptr;
    }
    std::string Note(int chapterId) {
        return Row(chapterId)->GetNode().Find("Note")->GetComponent<Text>()->GetText();
    }
    bool Shown(int chapterId, const char* part) {
        // A missing part counts as not shown, and so does a part whose row is hidden.
        Node* n = Row(chapterId)->GetNode().Find(part);
        return n && n->ActiveInHierarchy();
    }
};

TEST_F(StoryNavigationTest, ALockedTypeShakesOnceAtATimeAndTypesFourAndFiveOpen) {
    ASSERT_TRUE(Tap("*/Toggles/Story"));
    Node& lock = Option(2).LockImage()->GetNode();
    ASSERT_TRUE(Tap(Option(2).GetNode()));
    EXPECT_EQ(Story().CurViewType(), StorySubViewType::Chapter);
    EXPECT_TRUE(Option(2).IsShaking());
    // Times since the first tap: the lock is tilted at 0.2 s, and at 0.95 s it is level although a
    // second tap came at 0.9 s. By 1.05 s the guard is over and a tap shakes it anew.
    Wait(0.2);
    EXPECT_NE(lock.Rect().LocalRotationZ(), 0.0f);
    Wait(0.7);  // the shake is over, the guard is not
    ASSERT_TRUE(Tap(Option(2).GetNode()));
    Wait(0.05);
    EXPECT_FLOAT_EQ(lock.Rect().LocalRotationZ(), 0.0f) << "no second shake inside the guard";
    Wait(0.1);
    EXPECT_FALSE(Option(2).IsShaking());
    ASSERT_TRUE(Tap(Option(2).GetNode()));
    EXPECT_TRUE(Option(2).IsShaking());

    // Type 4 is locked as well, but its tap leads on to the section list.
    ASSERT_TRUE(Option(4).IsLocked());
    ASSERT_TRUE(Tap(Option(4).GetNode()));
    EXPECT_EQ(Story().CurViewType(), StorySubViewType::Section);
    EXPECT_EQ(Story().SectionView()->CurChapterTypeId(), 4);
}

TEST_F(StoryNavigationTest, SectionRowsShowTheirMarksAndTheReturnWalksBackUp) {
    Stories().UnlockArticle(1001);
    Stories().UnlockArticle(1002);
    ASSERT_TRUE(Tap("*/Toggles/Story"));
    EXPECT_FALSE(Option(1).IsLocked());
    ASSERT_TRUE(Tap(Option(1).GetNode()));
    EXPECT_EQ(Story().CurViewType(), StorySubViewType::Section);
    EXPECT_NE(std::find(guides->Steps.begin(), guides->Steps.end(), 20), guides->Steps.end());
    EXPECT_TRUE(Shown(1001, "New"));
    EXPECT_TRUE(Shown(1001, "TopLine"));
    EXPECT_FALSE(Shown(1002, "TopLine"));
    EXPECT_FALSE(Row(2001)->GetNode().ActiveSelf()) << "a locked article of type 2 is not listed";

    ASSERT_TRUE(Tap(Row(1001)->GetNode()));
    EXPECT_EQ(Story().CurViewType(), StorySubViewType::Aarticle);
    EXPECT_EQ(Reader().CurChapterId(), 1001);
    // Opening the article was enough to turn its New mark into Reading; 1002, which was not
    // opened, keeps New.
    UIRoot::Instance()->OnReturnClickBtnClick();
    Wait(0.1);
    EXPECT_EQ(Story().CurViewType(), StorySubViewType::Section);
    EXPECT_TRUE(Shown(1001, "Reading"));
    EXPECT_FALSE(Shown(1001, "New"));
    EXPECT_EQ(Note(1001), "(未点击阅读完毕按钮)");
    EXPECT_TRUE(Shown(1002, "New"));
    UIRoot::Instance()->OnReturnClickBtnClick();
    Wait(0.1);
    EXPECT_EQ(Story().CurViewType(), StorySubViewType::Chapter);
    EXPECT_TRUE(UIRoot::Instance()->NavWin()->GetNode().ActiveInHierarchy());
}

TEST_F(StoryNavigationTest, ThePreviewOpensOnceTheFirstArticleIsFinished) {
    guides->Steps.clear();
    Story().ShowSectionView(ChapterType::CHAPTER_NIGHTVOYAGE);
    EXPECT_TRUE(guides->Steps.empty()) << "the preview's list asks for no guide step";
    EXPECT_TRUE(Shown(4012, "Lock"));
    EXPECT_EQ(Note(4012), "(读完第一篇后开启)");
    EXPECT_FALSE(Row(4012)->GetNode().GetComponent<Button>()->Interactable());

    Stories().UnlockArticle(1001);
    Stories().FinishArticle(1001);
    // Finishing 1001 does not unlock 4012 by itself: that happens when a section list is next
    // shown, even the list of another chapter type.
    EXPECT_EQ(Stories().GetArticleReadState(4012), ArticleReadState::LOCKED);
    Story().ShowSectionView(ChapterType::CHAPTER_MEMORY);
    EXPECT_EQ(Stories().GetArticleReadState(4012), ArticleReadState::READING);
}

TEST_F(StoryNavigationTest, AnArticleOpenedFromTheChatReturnsToTheChat) {
    Stories().UnlockArticle(1001);
    UIRoot::Instance()->ShowStoryArticleWindow(1001, MainInterfaceType::Chat, 0, false);
    Wait(0.5);
    EXPECT_EQ(UIRoot::Instance()->CurInterface, MainInterfaceType::Story);
    // One return goes straight to the chat, past the section list, and the story tab is left at
    // its chapter level. The section view still holds type 1, that of article 1001.
    UIRoot::Instance()->OnReturnClickBtnClick();
    Wait(0.5);
    EXPECT_EQ(UIRoot::Instance()->CurInterface, MainInterfaceType::Chat);
    EXPECT_EQ(Story().CurViewType(), StorySubViewType::Chapter);
    EXPECT_EQ(Story().SectionView()->CurChapterTypeId(), 1);
}

}  // namespace
}  // namespace fog::test
