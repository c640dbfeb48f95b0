/*
 * Drives the contact list and the chat window together through the tab that ChatScreenTest builds,
 * and checks what a player would see: row order, marks, titles, slides and template bindings.
 * Sheets and unlocks are prepared before Start(), which moves the setup into the game; later
 * changes go through Gm().State() and the managers. Run() moves frames and clock together, so its
 * arguments are chosen around two delays: 1 s for a character's line and 2 s between the list's
 * own checks.
 */
#include <gtest/gtest.h>

#include "core/CommonDefine.h"
#include "platform/prefab/TemplateBuilder.h"
#include "platform/prefab/TemplateLibrary.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Material.h"
#include "platform/widgets/Text.h"
#include "rules/ChatStateManager.h"
#include "rules/GameEventManager.h"
#include "ui/chat/ChatInterface.h"
#include "ui/chat/ChatScreenTest.h"
#include "ui/chat/ChatWindowView.h"
#include "ui/chat/ContactPersonView.h"
#include "ui/chat/ContactWindowView.h"

namespace fog::test {
namespace {

class ChatInterfaceTest : public ChatScreenTest {
protected:
    // Character ids of the shown rows, top to bottom.
    std::vector<int> Order() {
        // Walks the container's children, so the ids come in sibling order; inactive rows are left
        // out because the player does not see them.
        std::vector<int> ids;
        for (Node* row : Contacts().Container()->Children()) {
            if (row->ActiveSelf())
                ids.push_back(row->GetComponent<ContactPersonView>()->CharacterId);
        }
        return ids;
    }
    // The id is a character id, not a position in the list, and must belong to a character with a
    // row.
    ContactPersonView& Row(int id) { return *Contacts().Row(id); }
};

// Adds one stronger key at a time: the order met alone gives 3, 1, 2; the last chat with 2 lifts
// it to the front, 2, 3, 1; unread lines on 1 outrank that, and 2 stays ahead of 3, so 1, 2, 3.
TEST_F(ChatInterfaceTest, ContactsRankUnreadFirstThenTheLastChatThenTheOrderMet) {
    // Three contacts only, met in the order 3, 1, 2.
    for (CharacterState& c : state().Character.CharacterList)
        c.IsUnlock = c.Id == 1 || c.Id == 2 || c.Id == 3;
    state().Character.UnlockList = {3, 1, 2};
    Start();
    EXPECT_EQ(Order(), (std::vector<int>{3, 1, 2}));

    state().Chat.LastChatCharacterId = 2;
    Gm().State().Chat.LastChatCharacterId = 2;
    // Show() makes the list rank itself again at once; no frame runs between the change and the
    // check.
    Contacts().Show();
    EXPECT_EQ(Order(), (std::vector<int>{2, 3, 1}));

    Gm().State().Chat.ChatList[0].GotNewMsg = true;  // character 1 has unread lines
    Contacts().Show();
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Row(1).RedDot()->ActiveSelf());
}

TEST_F(ChatInterfaceTest, DeadContactsAreGreyAndQuietUnlessTheyCanComeBack) {
    const int wait6 = Ds(3, 6), wait5 = Ds(3, 5);
    // Both dead characters get the same waiting sheet and unread flag, so a mark missing from row
    // 6 can only come from its death, not from having nothing to show.
    for (int dsid : {wait6, wait5}) {
        DsBaseInfo info = Info(dsid);
        info.edittag = 7;  // the waiting mark
        AddSheet(info, {Ai("……")}, {{}});
    }
    // ChatList is indexed by character id minus one: entries 4 and 5 are characters 5 and 6.
    state().Chat.ChatList[4].GotNewMsg = true;
    state().Chat.ChatList[5].GotNewMsg = true;
    Start();
    // Just past the list's 2 s check, so the marks below have been refreshed at least once.
    Run(2.1);
    const ContactPersonView& dead = Row(6);
    const ContactPersonView& back = Row(5);
    EXPECT_TRUE(dead.Head()->GetMaterial() && dead.Head()->GetMaterial()->IsGrey());
    EXPECT_FALSE(dead.RedDot()->ActiveSelf());
    EXPECT_FALSE(dead.NewTalkMark()->ActiveSelf());
    EXPECT_FALSE(dead.WaitTalkMark()->ActiveSelf());
    EXPECT_EQ(back.Head()->GetMaterial(), nullptr);
    EXPECT_TRUE(back.RedDot()->ActiveSelf());
}

TEST_F(ChatInterfaceTest, TheTypingTitleShowsOnlyInTheOpenChatWithThatCharacter) {
    AddSheet(Info(Ds(1, 1)), {Ai("你好。"), Ai("你不认识我。")}, {{1}, {}});
    Start();
    EXPECT_EQ(chat->Title(), "雾语");
    chat->ShowChatWindow(2, false);
    EXPECT_EQ(chat->Title(), "苏岚");
    Run(0.5);  // N's sheet starts and she types in her own chat, not in this one
    // Proves that N's sheet is really running; otherwise the unchanged title would say nothing.
    ASSERT_NE(Gm().ChatMgr->GetCharacterChatState(1)->CurDSId, 0);
    EXPECT_EQ(chat->Title(), "苏岚");

    chat->ShowChatWindow(1, false);  // her line is still pending: the name shows
    EXPECT_EQ(chat->Title(), "N");
    // At 1 s a line, 0.5 s leaves the first line pending, 1.7 s has it shown with the second being
    // typed, and 2.9 s has both shown and the title back to the name.
    Run(1.2);
    EXPECT_EQ(chat->Title(), "对方正在输入中...");  // the first line came; the second is typed
    Run(1.2);
    EXPECT_EQ(chat->Title(), "N");
    EXPECT_FALSE(Gm().ChatMgr->GotNewMsg(1));  // read as it arrived
}

TEST_F(ChatInterfaceTest, MarksCatchUpWithinTwoSecondsWhileTheListIsCovered) {
    AddSheet(Info(Ds(1, 2)), {Ai("我是苏岚。")}, {{}});
    Start();
    chat->ShowChatWindow(1, false);
    Run(1.5);  // character 2's line arrives while character 1's chat is open
    ASSERT_TRUE(Gm().ChatMgr->GotNewMsg(2));
    // The covered list learns of the line from its 2 s check, and 2.1 s is long enough to contain
    // one.
    Run(2.1);
    EXPECT_TRUE(Row(2).RedDot()->ActiveSelf());

    chat->ShowChatWindow(2, false);  // opening the chat reads it
    // No frames run before the next check, so the dot has to be gone as soon as the list is back.
    chat->ShowContactWindow(false);
    EXPECT_FALSE(Row(2).RedDot()->ActiveSelf());
    EXPECT_EQ(Row(2).LatestLine()->GetText(), "我是苏岚。");
}

TEST_F(ChatInterfaceTest, ALongLatestLineEndsWithAnEllipsisInsideItsRow) {
    AddFinishedSheet(Ds(1, 2),
                     {"我叫苏岚，以前在雾港晚报拍照片。秋云是我最好的朋友，我们高一就是同桌。"});
    AddFinishedSheet(Ds(1, 3), {"哈喽！"});
    Start();
    Text& longLine = *Row(2).LatestLine();
    // The ellipsis takes three bytes in UTF-8, hence the last three bytes of the string.
    EXPECT_EQ(longLine.GetText().substr(longLine.GetText().size() - 3), "…");
    EXPECT_LE(longLine.PreferredWidth(), longLine.GetNode().Rect().Width());
    EXPECT_EQ(Row(3).LatestLine()->GetText(), "哈喽！");
}

TEST_F(ChatInterfaceTest, RowsOpenTheChatWithASlideAndTheWayBackSlidesTheListIn) {
    Start();
    ASSERT_TRUE(Tap(Row(2).GetNode()));
    EXPECT_TRUE(log->Contains("Contact Person:2 is clicked"));
    EXPECT_TRUE(chat->IsShowChatWindow());
    EXPECT_FALSE(Contacts().IsShow);
    // Long enough for the slide to finish; the covered list is then parked at x -10000, and on the
    // way back the chat window at 10000.
    Run(0.3);
    EXPECT_FLOAT_EQ(Window().Rect().AnchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(Contacts().Rect().AnchoredPosition().x, -10000);

    // Taps on the covered list do nothing.
    Row(3).OnClick();
    // The handler was called directly because the row now lies off the canvas, so it is the
    // handler itself that has to ignore the click.
    EXPECT_EQ(Window().CurCharacterId, 2);

    chat->ShowContactWindow(true);
    EXPECT_FALSE(chat->IsShowChatWindow());
    Run(0.3);
    EXPECT_FLOAT_EQ(Contacts().Rect().AnchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(Window().Rect().AnchoredPosition().x, 10000);
}

TEST_F(ChatInterfaceTest, TheShakeMarkFollowsWhetherShakingIsAwaited) {
    Start();
    Run(2.1);
    EXPECT_FALSE(Row(10).ShakeMark()->ActiveSelf());
    Row(10).OnClickShakeImg();
    EXPECT_TRUE(spy->Events.empty());
    // The list's own state check asks the scheduler whether a shake conversation waits.
    AIDsEvent firstShake;
    firstShake.dsid = 133633;
    firstShake.edittag = 5;
    // Start() has used up the setup, so the event goes straight into the running game's state.
    Gm().State().Event.WaitToTriggerAIDsEventList.list.push_back(firstShake);
    Run(2.1);
    EXPECT_TRUE(Gm().EventMgr->IsCanShake);
    EXPECT_TRUE(Row(10).ShakeMark()->ActiveSelf());
    // IsCanShake is one flag for the whole game, yet the mark belongs to row 10 alone.
    EXPECT_FALSE(Row(1).ShakeMark()->ActiveSelf());
    Row(10).OnClickShakeImg();
    EXPECT_EQ(spy->Events, std::vector<std::string>{"MSG_SHOW_GUIDE_POSITION 19"});
}

TEST_F(ChatInterfaceTest, EveryChatTemplateBuildsAndBindsItsWidgets) {
    Start();
    for (const char* path : {"Prefabs/UI/Chat/ChatInterface", "Prefabs/UI/Chat/ContactWindow",
                             "Prefabs/UI/Chat/ContactPerson", "Prefabs/UI/Chat/ChatWindow",
                             "Prefabs/UI/Chat/ChatBubble", "Prefabs/UI/Chat/ChatEnd"}) {
        TemplateRef tpl = TemplateLibrary::Load(path);
        ASSERT_TRUE(tpl) << path;
        std::vector<std::string> errors;
        Node* instance = TemplateBuilder::Build(*tab, *tpl, &errors);
        EXPECT_EQ(errors, std::vector<std::string>{}) << path;
        EXPECT_EQ(ViewBinder::CheckAll(*instance), std::vector<std::string>{}) << path;
        // Removed before the next round, so that each template is built into the same tab without
        // the previous instance.
        Node::Destroy(instance);
    }
    // The capture has run since SetUp(), so this also catches errors logged while Start() built
    // the screen, which the two error lists above do not cover.
    for (const LogEntry& e : log->Entries())
        EXPECT_NE(e.level, LogLevel::Error) << e.Line();
}

}  // namespace
}  // namespace fog::test
