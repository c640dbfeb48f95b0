/*
 * Checks an open conversation: paging through history, offering and sending replies, presenting
 * evidence, player openers and the unlock view for clues. Sheets go into the setup first, then
 * Start() and ShowChatWindow() bring up the window, and Run() lets the engine show lines and the
 * view react. Timings are checked just before and just after a delay, so a changed delay in the
 * fixture's config or in the views shows up here. Results are read from the widgets, from the
 * sentence ids kept by ChatMgr and from the captured log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/scene/Node.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "rules/CharacterStateManager.h"
#include "rules/ChatStateManager.h"
#include "rules/StoryStateManager.h"
#include "ui/chat/ChatBubbleView.h"
#include "ui/chat/ChatInterface.h"
#include "ui/chat/ChatItemOption.h"
#include "ui/chat/ChatReplyAnswer.h"
#include "ui/chat/ChatScreenTest.h"
#include "ui/chat/ChatWindowView.h"

namespace fog::test {
namespace {

class ChatWindowTest : public ChatScreenTest {
protected:
    // The labels come in slot order; hidden slots are skipped, so an empty result means that
    // nothing is offered.
    std::vector<std::string> Labels() {
        std::vector<std::string> out;
        for (ChatReplyAnswer* a : Window().Answers()) {
            if (a->GetNode().ActiveSelf())
                out.push_back(a->Label()->GetText());
        }
        return out;
    }
    int ShownCards() {
        int n = 0;
        for (ChatItemOption* c : Window().ItemCards())
            n += c->GetNode().ActiveSelf() ? 1 : 0;
        return n;
    }
    // A character sheet that asks the player: s0 character, s1..sN player answers, each ending.
    int AddQuestion(int serial, int characterId, std::vector<SentenceData> answers) {
        const int dsid = Ds(serial, characterId);
        std::vector<SentenceData> sentences{Ai("你是谁？")};
        // Sentence 0 gets one child per answer: two answers give {{1, 2}, {}, {}}.
        std::vector<std::vector<int>> children{{}};
        for (std::size_t i = 0; i < answers.size(); ++i) {
            sentences.push_back(answers[i]);
            children[0].push_back(static_cast<int>(i + 1));
            children.push_back({});
        }
        AddSheet(Info(dsid), std::move(sentences), std::move(children));
        return dsid;
    }
    void PresentEvidence(std::vector<int> offered, int send, int expectedNext, bool peeks);
    // Frames until `done` holds, at most `seconds`; whether it did.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        // Counts frames at 60 a second, so 3.0 s is at most 180 frames. The condition is tested
        // before each frame, and once more after the last one, so a result that arrives with the
        // final frame still counts.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done())
                return true;
            driver->Frames(1);
        }
        return done();
    }
    // World position, because an item's place inside the content stays put when the content itself
    // is scrolled.
    float ItemY(std::size_t i) { return Window().ContentItems()[i]->Rect().WorldPosition().y; }
};

// Each sheet has 14 lines and an end marker, 15 items, so the three sheets bring the count to 15,
// 30 and 45.
TEST_F(ChatWindowTest, HistoryPagesInNearTheTopWithoutMovingWhatIsSeen) {
    for (int serial = 1; serial <= 3; ++serial) {
        std::vector<std::string> lines;
        for (int i = 0; i < 14; ++i)
            lines.push_back("第" + std::to_string(serial) + "段 · 第" + std::to_string(i) + "句");
        AddFinishedSheet(Ds(serial, 1), lines);
    }
    Start();
    chat->ShowChatWindow(1, false);
    ChatWindowView& w = Window();
    // The newest sheet and its end marker, scrolled to the bottom.
    ASSERT_EQ(w.ContentItems().size(), 15u);
    // The index of the next older sheet to load: sheet 2 of 0 to 2 is in, so 1 is next, then 0,
    // and -1 once nothing is left.
    EXPECT_EQ(w.NextLoadDsIdIndex(), 1);
    EXPECT_EQ(w.ContentItems()[0]->Name(), "ChatEnd");
    EXPECT_TRUE(w.ContentItems()[1]->GetComponent<ChatBubbleView>() != nullptr);

    Settle();
    // Item 14 is the oldest line loaded so far, the one that older lines will be put above.
    const float seenY = ItemY(14);
    w.Content()->Rect().SetAnchoredY(100);  // the player scrolled near the top
    const float seenNearTop = ItemY(14);
    Run(0.25);
    ASSERT_EQ(w.ContentItems().size(), 30u);
    // The new page makes the content taller above this line, so the scroll position has to be
    // corrected by the same amount or the text would jump under the reader.
    EXPECT_NEAR(ItemY(14), seenNearTop, 0.01f);
    // Makes sure that the scroll above really moved the line, without which the comparison would
    // prove little.
    EXPECT_NE(seenY, seenNearTop);
    EXPECT_EQ(w.NextLoadDsIdIndex(), 0);

    // Far from the top nothing more is loaded; near it again, the last sheet comes in.
    Run(0.25);
    EXPECT_EQ(w.ContentItems().size(), 30u);
    w.Content()->Rect().SetAnchoredY(0);
    Run(0.25);
    EXPECT_EQ(w.ContentItems().size(), 45u);
    EXPECT_EQ(w.NextLoadDsIdIndex(), -1);
}

TEST_F(ChatWindowTest, AnOpenChatWhereNothingHappensDrawsNothing) {
    AddFinishedSheet(Ds(1, 1), {"你好。", "我会再联系你。"});
    Start();
    chat->ShowChatWindow(1, true);
    Run(2.5);  // past the slide and the contact list's 2 s check
    const int drawn = app->FramesDrawn();
    // This second stretch contains another of the list's 2 s checks, so even a check that finds
    // nothing new must not cause a redraw.
    Run(2.5);
    EXPECT_EQ(app->FramesDrawn(), drawn);
}

TEST_F(ChatWindowTest, ACharacterWithNoHistoryHasAnEmptyConversation) {
    Start();
    chat->ShowChatWindow(3, false);
    EXPECT_TRUE(Window().ContentItems().empty());
    // Without items only the single leading space is left.
    EXPECT_FLOAT_EQ(Window().Content()->Rect().Height(), Window().ContentSpace);
    EXPECT_EQ(Window().NextLoadDsIdIndex(), -1);
}

TEST_F(ChatWindowTest, TheReplyTableRisesWithTheAnswersAndDropsAfterTheEnd) {
    AddQuestion(1, 1, {Player("N。", "你是N？"), Player("我不认识你。")});
    Start();
    chat->ShowChatWindow(1, false);
    ChatWindowView& w = Window();
    // Waits for the offer itself, not for a fixed time, because the checks that follow are only
    // 0.05 s away from their limits.
    ASSERT_TRUE(RunUntil([&] { return w.PopUpScheduled(); }, 5.0));  // the answers are offered
    EXPECT_EQ(w.WindowState, ChatWindowState::Normal);
    // The answers appear 0.5 s after the offer: nothing at 0.45 s, both at 0.55 s.
    Run(0.45);
    EXPECT_TRUE(Labels().empty());
    Run(0.1);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"你是N？", "我不认识你。"}));
    // 2.95 s after the offer the pop-up is still pending; the next 0.1 s passes the three seconds.
    Run(2.4);  // three seconds after the offer the table comes up by itself
    EXPECT_TRUE(w.PopUpScheduled());
    Run(0.1);
    EXPECT_FALSE(w.PopUpScheduled());
    EXPECT_EQ(w.WindowState, ChatWindowState::Transition);
    Run(w.TablePopoutTime + 0.05);
    EXPECT_EQ(w.WindowState, ChatWindowState::Reply);
    // Fully raised, the table's position equals its own height.
    EXPECT_FLOAT_EQ(w.ReplyTable()->Rect().AnchoredPosition().y, w.ReplyTable()->Rect().Height());
    EXPECT_FALSE(w.ReplyButton()->GetNode().ActiveSelf());

    ASSERT_TRUE(Tap(w.Answers()[1]->GetNode()));
    // The labels go at once, without a frame in between, so the same offer cannot be answered
    // twice.
    EXPECT_TRUE(Labels().empty());
    // The answer is shown and the sheet ends while the table is up.
    ASSERT_TRUE(RunUntil([&] { return w.ContentItems().back()->Name() == "ChatEnd"; }, 3.0));
    EXPECT_EQ(w.WindowState, ChatWindowState::Reply);
    // The table drops 1 s after the end: still up at 0.9 s, moving at 1.05 s.
    Run(0.9);
    EXPECT_EQ(w.WindowState, ChatWindowState::Reply);
    Run(0.15);
    EXPECT_EQ(w.WindowState, ChatWindowState::Transition);
    Run(w.TablePopoutTime + 0.05);
    EXPECT_EQ(w.WindowState, ChatWindowState::Normal);
    EXPECT_TRUE(w.ReplyButton()->GetNode().ActiveSelf());
    // The button is back with the lowered table but cannot be pressed, since there is nothing to
    // answer.
    EXPECT_FALSE(w.ReplyButton()->Interactable());
}

TEST_F(ChatWindowTest, TappingTheConversationLowersARaisedTableButNotAMovingOne) {
    AddQuestion(1, 1, {Player("嗯。")});
    Start();
    chat->ShowChatWindow(1, false);
    ChatWindowView& w = Window();
    // The line comes after 1 s and the answers half a second later, so they are offered by now,
    // while the automatic pop-up is still more than a second away.
    Run(1.8);
    w.OnReplyButtonClick();
    EXPECT_FALSE(w.PopUpScheduled());  // the pending pop-up goes with the table moving
    w.OnScrollRectPointDown();
    EXPECT_EQ(w.WindowState, ChatWindowState::Transition);
    Run(w.TablePopoutTime + 0.05);
    // Arriving at Reply shows that the tap during the movement was ignored and did not turn the
    // table round.
    ASSERT_EQ(w.WindowState, ChatWindowState::Reply);
    w.OnScrollRectPointDown();
    Run(w.TablePopoutTime + 0.05);
    EXPECT_EQ(w.WindowState, ChatWindowState::Normal);
    EXPECT_FLOAT_EQ(w.ReplyTable()->Rect().AnchoredPosition().y, 112);
}

// Presents card `send` of the evidence `offered` (the sheet expects 10002, and has a reaction of
// its own for 10003): the line shown next tells which branch the engine took: right (s3), the
// general wrong one (s2) or 10003's (s4).
void ChatWindowTest::PresentEvidence(std::vector<int> offered, int send, int expectedNext,
                                     bool peeks) {
    for (int itemId : {10001, 10002, 10003, 10004, 10005}) {
        ItemData item;
        item.itemid = itemId;
        item.title = "证物" + std::to_string(itemId);
        setup.Items->items.push_back(item);
    }
    SentenceData evidence = Player("你看这个。", "出示证据");
    evidence.optionalitemids = offered;
    evidence.answeritemid = 10002;
    evidence.wrongitemids = {10003};
    const int dsid = Ds(1, 1);
    // The children of s1 are told apart by their place: the general wrong reaction first, the
    // right one second, and the one for the first entry of `wrongitemids` third.
    AddSheet(Info(dsid), {Ai("证据呢？"), evidence, Ai("不对。"), Ai("对。"), Ai("这张看过了。")},
             {{1}, {2, 3, 4}, {}, {}, {}});
    Start();
    chat->ShowChatWindow(1, false);
    ChatWindowView& w = Window();
    Run(1.8);
    ASSERT_EQ(Labels(), std::vector<std::string>{"出示证据"});
    // The pin marks a reply that needs a card, so pressing it opens the item panel and sends
    // nothing yet.
    EXPECT_TRUE(w.Answers()[0]->PinShown());
    w.Answers()[0]->OnButtonClick();
    Run(0.3);
    // A 0 in the offer stands for no item and gets no card: {10001, 10002, 0, 10003} shows three.
    const int nonzero = static_cast<int>(
        std::count_if(offered.begin(), offered.end(), [](int id) { return id != 0; }));
    EXPECT_EQ(ShownCards(), nonzero);
    EXPECT_FLOAT_EQ(w.ItemPanel()->GetNode().Rect().AnchoredPosition().y, 0);
    const float x = w.ItemPanel()->Content()->Rect().AnchoredPosition().x;
    // When the cards do not all fit, the row starts half a card to the left, so that a cut-off
    // card hints at more; otherwise it starts at 0.
    EXPECT_FLOAT_EQ(x, peeks ? -w.ItemCards()[0]->GetNode().Rect().Width() / 2 : 0.0f);
    for (ChatItemOption* card : w.ItemCards()) {
        if (card->GetNode().ActiveSelf())
            EXPECT_LE(std::fabs(card->Pin()->Rect().AnchoredPosition().x), 20.0f);
    }

    ChatItemOption& card = *w.ItemCards()[static_cast<std::size_t>(send)];
    // Selecting the card is what brings up its send button, so this has to come before the send.
    card.CardToggle()->SetIsOn(true);
    ASSERT_TRUE(card.SendButton()->GetNode().ActiveSelf());
    card.OnSendButtonClick();
    EXPECT_TRUE(w.SentCard()->GetNode().ActiveSelf());
    // The panel is on its way down in the same call, before any frame has run.
    EXPECT_LT(w.ItemPanel()->GetNode().Rect().AnchoredPosition().y, 0);
    // Long enough for the 1 s reaction line, but short of the 2 s fade of the sent card; the 0.6 s
    // further down goes past it.
    Run(1.5);
    const std::vector<int>* shown = Gm().ChatMgr->GetChatContent(dsid);
    ASSERT_NE(shown, nullptr);
    // The content lists the ids of the shown sentences in order, so the last one names the branch
    // taken.
    EXPECT_EQ(shown->back(), expectedNext);
    EXPECT_TRUE(w.SentCard()->GetNode().ActiveSelf());  // the sent card fades over 2 s
    Run(0.6);
    EXPECT_FALSE(w.SentCard()->GetNode().ActiveSelf());
}

TEST_F(ChatWindowTest, TheRightEvidenceTakesTheRightBranch) {
    // Card 1 is 10002, the expected item, so s3 follows; the 0 leaves only three cards, so none
    // peeks.
    PresentEvidence({10001, 10002, 0, 10003}, 1, 3, false);
}

TEST_F(ChatWindowTest, WrongEvidenceIsTakenTooAndMoreThanThreeCardsPeek) {
    // Card 0 is 10001, neither the expected item nor one with a reaction of its own, so it falls
    // to s2.
    PresentEvidence({10001, 10002, 10003, 10004, 10005}, 0, 2, true);
}

TEST_F(ChatWindowTest, AWrongCardWithAReactionOfItsOwnGetsIt) {
    // Card 2 is 10003, which is listed in `wrongitemids` and therefore leads to s4 and not to the
    // general s2.
    PresentEvidence({10001, 10002, 10003}, 2, 4, false);
}

TEST_F(ChatWindowTest, MoreOptionsThanSlotsOrCardsAreLeftOut) {
    std::vector<SentenceData> answers;
    for (int i = 0; i < 6; ++i)
        answers.push_back(Player("回答" + std::to_string(i)));
    // Nine items on the first reply, to exceed the number of cards just as six replies exceed the
    // slots.
    answers[0].optionalitemids = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    AddQuestion(1, 1, answers);
    Start();
    chat->ShowChatWindow(1, false);
    Run(1.8);
    // The limits are read from the view, so the test holds when a template gets more slots, as
    // long as there are fewer than six.
    const std::size_t slots = Window().Answers().size();
    EXPECT_EQ(Labels().size(), slots);
    EXPECT_TRUE(log->Contains("CHAT: Sheet " + std::to_string(Ds(1, 1)) +
                              " offers 6 replies, the table has " + std::to_string(slots) +
                              "; the rest are left out"));
    Window().Answers()[0]->OnButtonClick();
    EXPECT_EQ(static_cast<std::size_t>(ShownCards()), Window().ItemCards().size());
}

TEST_F(ChatWindowTest, PlayersOpenersFillTheirSlotsAndARefusedOneStaysOffered) {
    const int main1 = Ds(1, 3, DSType::DS_MAIN);
    const int branch1 = Ds(2, 3, DSType::DS_BRANCH);
    const int branch2 = Ds(3, 3, DSType::DS_BRANCH);
    const int hidden = Ds(4, 3, DSType::DS_CHAT);
    AddSheet(Info(main1, DSTriggerType::TRI_PLAYER), {Player("我想问问那天晚上。"), Ai("……")},
             {{1}, {}});
    AddSheet(Info(branch1, DSTriggerType::TRI_PLAYER), {Player("第一个")}, {{}});
    AddSheet(Info(branch2, DSTriggerType::TRI_PLAYER), {Player("第二个")}, {{}});
    DsBaseInfo hiddenInfo = Info(hidden, DSTriggerType::TRI_PLAYER);
    // A negative priority keeps an opener from being offered.
    hiddenInfo.priority = -1;
    AddSheet(hiddenInfo, {Player("不该出现")}, {{}});
    Start();
    chat->ShowChatWindow(3, false);
    ChatWindowView& w = Window();
    EXPECT_TRUE(w.PlayerToCharacter());
    EXPECT_TRUE(w.PendingDots()->ActiveSelf());
    EXPECT_EQ(w.Answers()[0]->DsId(), main1);
    EXPECT_EQ(w.Answers()[1]->DsId(), branch2);  // the later branch wins its slot
    // The third slot stays empty because the only sheet left for it is the one with priority -1.
    EXPECT_FALSE(w.Answers()[2]->GetNode().ActiveSelf());
    EXPECT_TRUE(w.ReplyButton()->Interactable());

    // The engine refuses the opener (the character died meanwhile): the offer is not lost.
    Gm().CharacterMgr->SetCharacterDead(3);
    // The slots were filled while character 3 was alive, so this click carries an outdated offer
    // to the engine, which has to refuse it.
    w.Answers()[0]->OnButtonClick();
    EXPECT_TRUE(
        log->Contains("CHAT: The conversation " + std::to_string(main1) + " cannot start now"));
    // Zero means that no conversation is running with the character.
    EXPECT_EQ(Gm().ChatMgr->GetCharacterChatState(3)->CurDSId, 0);

    // A dead character gets no openers; the one who can come back does.
    chat->ShowChatWindow(6, false);
    EXPECT_FALSE(Window().PlayerToCharacter());
}

TEST_F(ChatWindowTest, AnOpenerStartsItsConversationWithTheFirstLineSentOnce) {
    const int opener = Ds(1, 3, DSType::DS_MAIN);
    AddSheet(Info(opener, DSTriggerType::TRI_PLAYER), {Player("我想问问那天晚上。"), Ai("……")},
             {{1}, {}});
    Start();
    chat->ShowChatWindow(3, false);
    Window().Answers()[0]->OnButtonClick();
    // Far less than the 1 s of a line, so only the player's own sentence can be there. A second 0
    // would mean that the click and the starting sheet had both sent it.
    Run(0.1);
    const std::vector<int>* shown = Gm().ChatMgr->GetChatContent(opener);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(*shown, std::vector<int>{0});
    Run(1.5);
    EXPECT_EQ(*Gm().ChatMgr->GetChatContent(opener), (std::vector<int>{0, 1}));
}

TEST_F(ChatWindowTest, TheUnlockViewWaitsThenOffersTheClueOnce) {
    SentenceData clue = Ai("它写在一本笔记的最后一页。");
    clue.unlockitemid = 10001;
    ItemData item;
    item.itemid = 10001;
    setup.Items->items.push_back(item);
    ItemData second;
    second.itemid = 10002;
    setup.Items->items.push_back(second);
    SentenceData next = Ai("还有这个。");
    next.unlockitemid = 10002;
    AddSheet(Info(Ds(1, 1)), {clue, next}, {{1}, {}});
    Start();
    chat->ShowChatWindow(1, false);
    ChatWindowView& w = Window();
    // The first clue line arrives after 1 s and opens the view.
    Run(1.2);
    ASSERT_TRUE(w.UnlockView()->ActiveSelf());
    EXPECT_FALSE(w.UnlockButton()->Interactable());
    // Compares only the newest event, since others may have been recorded before it.
    EXPECT_EQ(std::vector<std::string>(spy->Events.end() - 1, spy->Events.end()),
              std::vector<std::string>{"MSG_SHOW_GUIDE 17"});
    // Runs the follow-up handed over with guide 17, as the guide would when it is finished; that
    // is what asks for guide 18.
    spy->GuideFollowUps.back()();
    EXPECT_EQ(spy->Events.back(), "MSG_SHOW_GUIDE 18");
    Run(1.3);
    // The view has been up for about 1.5 s at most, less than the 1.6 s of wait and fade together.
    EXPECT_FALSE(w.UnlockButton()->Interactable());
    Run(0.4);  // 1.4 s, then the 0.2 s fade
    EXPECT_TRUE(w.UnlockButton()->Interactable());

    // The second clue of the same talk is not announced over the first.
    Run(1.0);
    // The second line has been shown by now, yet the view of the first clue is still the one that
    // is open.
    EXPECT_TRUE(w.UnlockView()->ActiveSelf());
    // This story has no article for the clue: the view says so and closes.
    w.OnUnlcokButtonClick();
    EXPECT_TRUE(log->Contains("STORY: Item 10001 is not in story"));
    EXPECT_FALSE(w.UnlockView()->ActiveSelf());
}

struct ClueArticleCase {
    const char* name;
    bool articleAlreadyOpen;
    bool viewAfterTheClue;  // else the view waits for the conversation's end
};

// A clue revealed before its article unlocks must not offer that article: the reader would
// open a locked article and collect from it.
TEST_F(ChatWindowTest, TheUnlockViewOffersOnlyAnArticleThatIsUnlocked) {
    const ClueArticleCase cases[] = {
        {"the article unlocks when the talk ends", false, false},
        {"the article is open already", true, true},
    };
    for (const ClueArticleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Start() uses up the setup, so every case needs a fresh fixture. The test begins with one
        // already set up, hence the teardown first; the last one is left to the framework.
        TearDown();
        SetUp();
        const int talk = Ds(1, 1);
        SentenceData clue = Ai("船上的航行日志写得很清楚。");
        clue.unlockitemid = 20002;
        ItemData folder;
        folder.itemid = 20002;
        setup.Items->items.push_back(folder);
        AddSheet(Info(talk), {clue, Ai("那天没有晚点。")}, {{1}, {}});
        // Ties the clue to article 1001, which the view looks up when the button is pressed.
        setup.Index->StoryItemInfoDic.Set(20002, 1001);
        // Either the article starts out with a reading state, or it is tied to the end of this
        // talk.
        if (c.articleAlreadyOpen)
            state().Story.ArticleReadingStateDic.Set(1001, 2);
        else
            setup.Index->UnlockDsIdChapterIdDic.Set(talk, 1001);
        Start();
        chat->ShowChatWindow(1, false);
        // The clue's line is out and the second still to come, so the talk has not ended and only
        // an article that was open before can be offered.
        Run(1.2);
        EXPECT_EQ(Window().UnlockView()->ActiveSelf(), c.viewAfterTheClue);
        // At 2.4 s the second line is out and the talk has ended, so the article is unlocked and
        // the view is up in both cases.
        Run(1.2);
        EXPECT_EQ(Gm().StoryMgr->GetArticleReadState(1001), ArticleReadState::READING);
        ASSERT_TRUE(Window().UnlockView()->ActiveSelf());
        // Covers the 1.6 s until the button can be pressed, even when the view came up only at the
        // end of the talk.
        Run(1.7);
        ASSERT_TRUE(Window().UnlockButton()->Interactable());
        Window().OnUnlcokButtonClick();
        // The lookup now finds the article, unlike in the test above, where the item belongs to
        // none.
        EXPECT_FALSE(log->Contains("is not in story"));
        EXPECT_FALSE(Window().UnlockView()->ActiveSelf());
    }
}

}  // namespace
}  // namespace fog::test
