/*
 * Runs dialog sheets, mostly those of character 2, through the chat manager and checks what is
 * recorded, logged, broadcast and sent to the chat window. TryToStartOneDs begins a sheet; a
 * character's sentence is scheduled, typed while Run lets time pass, then recorded and shown,
 * whereas a player's sentence is offered and waits for ReceiveOneChatMsg or ReceiveEvidence. The
 * last sentence moves the sheet to the finished lists. The chat object stands in for the window
 * and keeps its calls as text such as "typing 2" or "msg 2 一". Sheets and saved state must be in
 * place before Start().
 */
#include "content/ItemData.h"
#include "core/EventNames.h"
#include "platform/base/FrameTime.h"
#include "rules/CharacterStateManager.h"
#include "rules/ChatStateManager.h"
#include "rules/GameEventManager.h"
#include "rules/ItemStateManager.h"
#include "rules/RulesTestSupport.h"

namespace fog::test {
namespace {

// Character 2's sheets. Sentences of the character take 1 s to type (the tuning minimum).
const int kQuestion = Ds(1, 2);  // 问 -> the player answers (evidence 10001 is right) -> fork
const int kOpener = Ds(2, 2);    // the player speaks first
const int kShort = Ds(3, 2);     // two character lines
const int kNoText = Ds(4, 2);    // in the index, but its text cannot be read

class ChatStateManagerTest : public RulesTest {
protected:
    // In the last argument of AddSheet, entry i lists the sentences that may follow sentence i.
    // For kQuestion, 0 leads to 1, and 1 forks to 2 (wrong) or 3 (right); 2 and 3 have no entry,
    // so the sheet ends after either.
    void SetUp() override {
        RulesTest::SetUp();
        SentenceData answer = Player("答");
        answer.answeritemid = 10001;
        AddSheet(Info(kQuestion, DSTriggerType::TRI_PLAYER),
                 {Ai("问"), answer, Ai("错了"), Ai("对了")}, {{1}, {2, 3}});
        AddSheet(Info(kOpener, DSTriggerType::TRI_PLAYER), {Player("在吗"), Ai("在")}, {{1}});
        AddLinearSheet(Info(kShort, DSTriggerType::TRI_PLAYER), {"一", "二"});
        // Entered in the index alone, without AddSheet, so the sheet can be started but has no
        // sentences to show.
        setup.Index->DsBaseInfoDic.Set(kNoText, Info(kNoText, DSTriggerType::TRI_PLAYER));
    }
    ChatStateManager& Chat() { return *Gm().ChatMgr; }
    // Looks the record up again at each call, so it stays valid after a test has rebuilt the
    // managers.
    const ChatCharacterState& Record() { return *Chat().GetCharacterChatState(2); }
};

TEST_F(ChatStateManagerTest, CharacterSentenceIsTypedForItsDelayThenShownAndRecorded) {
    Start();
    ASSERT_TRUE(Gm().TryToStartOneDs(kShort, false));
    EXPECT_EQ(chat.Calls, std::vector<std::string>{"typing 2"});
    // A sentence takes 1 s: 0.95 s is just short of it, and the further 0.1 s passes it. The other
    // tests use 1.05 s to let one sentence through.
    Run(0.95);
    EXPECT_TRUE(Record().CurSentenceList.Sentences.empty());
    Run(0.1);
    EXPECT_EQ(Record().CurSentenceList.Sentences, std::vector<int>{0});
    EXPECT_TRUE(log->Contains("CHAT: Receive ds msg dsid:" + std::to_string(kShort) +
                              " setenceId:0 text:一"));
    // The next sentence starts typing in the same step that shows the first one.
    EXPECT_EQ(chat.Calls, (std::vector<std::string>{"typing 2", "msg 2 一", "typing 2"}));
    EXPECT_TRUE(Record().CanChat);
}

TEST_F(ChatStateManagerTest, TypingRunsOnRealTimeWhileTheGameIsPaused) {
    Start();
    // A scale of 0 stops scaled game time, so the sentence can arrive only if its delay counts
    // unscaled time.
    FrameTime::SetTimeScale(0.0f);
    Gm().TryToStartOneDs(kShort, false);
    Run(1.05);
    EXPECT_EQ(Record().CurSentenceList.Sentences, std::vector<int>{0});
}

TEST_F(ChatStateManagerTest, PlayerOpenerIsOfferedAtOnceWithoutTyping) {
    Start();
    Gm().TryToStartOneDs(kOpener, false);
    // The entry holds the sheet and the index of the sentence offered. It is made during the start
    // itself, and nothing is left in the schedule.
    EXPECT_EQ(chat.Calls, std::vector<std::string>{"reply " + std::to_string(kOpener) + " 0"});
    EXPECT_EQ(Chat().PendingSentenceCount(), 0u);
}

struct ForkCase {
    const char* name;
    bool playerReplies;  // else the character's own line comes before the fork
    bool isRightAnswer;
    const char* next;
};

TEST_F(ChatStateManagerTest, RightnessOfTheReplyChoosesBetweenTwoCharacterSentences) {
    // The fork comes straight after a character's sentence, so there is no reply to judge; the
    // second branch must be taken, as after a right reply.
    const int monologue = Ds(7, 2);  // 先说 -> 错的分支 | 对的分支
    const ForkCase cases[] = {
        {"wrong evidence", true, false, "错了"},
        {"right evidence", true, true, "对了"},
        {"the character's own line chooses as after a right reply", false, true, "对的分支"},
    };
    for (const ForkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh game, so the fixture is taken down and set up again inside the
        // loop. SetUp() registers the shared sheets anew, but a sheet made by the test itself has
        // to be added again before Start().
        GameplayManager::Destroy();
        RulesTest::TearDown();
        SetUp();
        AddSheet(Info(monologue, DSTriggerType::TRI_PLAYER),
                 {Ai("先说"), Ai("错的分支"), Ai("对的分支")}, {{1, 2}});
        Start();
        const int dsid = c.playerReplies ? kQuestion : monologue;
        Gm().TryToStartOneDs(dsid, false);
        // Lets the opening sentence through; the second wait below covers the branch that was
        // chosen.
        Run(1.05);
        if (c.playerReplies) {
            ASSERT_EQ(chat.Calls.back(), "reply " + std::to_string(kQuestion) + " 1");
            Chat().ReceiveOneChatMsg(kQuestion, 1, c.isRightAnswer);
        }
        Run(1.05);
        EXPECT_EQ(chat.Calls.back(), "end " + std::to_string(dsid));
        // The branch is the last sentence of its sheet, so "end" is the final call and the bubble
        // stands just before it.
        EXPECT_EQ(chat.Calls[chat.Calls.size() - 2], std::string("msg 2 ") + c.next);
    }
}

// The card presented chooses what follows: the answer its branch, a wrong card with a
// reaction of its own that reaction, any other wrong card the general wrong branch.
TEST_F(ChatStateManagerTest, EachWrongCardMayHaveItsOwnReaction) {
    // The order of the branches carries meaning: first the general wrong one, then the right one,
    // then one reaction for each entry of wrongitemids.
    const int cards = Ds(8, 2);  // 拿出 (10001 right) -> 错了 | 对了 | 不是这张 (10002)
    struct Case {
        const char* name;
        int card;
        // The position of a card in this list picks its reaction: position 0 stands for the third
        // branch, position 1 for a fourth.
        std::vector<int> wrongItems;
        const char* next;
    };
    // In the last case card 10003 is at position 1 and would need a fourth branch, but the tree
    // has three, so the general wrong branch is used.
    const Case cases[] = {
        {"the answer", 10001, {10002}, "对了"},
        {"a wrong card with its own reaction", 10002, {10002}, "不是这张"},
        {"a wrong card without one", 10003, {10002}, "错了"},
        {"a reaction the tree does not hold falls back", 10003, {10002, 10003}, "错了"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayManager::Destroy();
        RulesTest::TearDown();
        SetUp();
        SentenceData show = Player("拿出");
        show.optionalitemids = {10001, 10002, 10003};
        show.answeritemid = 10001;
        show.wrongitemids = c.wrongItems;
        AddSheet(Info(cards, DSTriggerType::TRI_PLAYER),
                 {show, Ai("错了"), Ai("对了"), Ai("不是这张")}, {{1, 2, 3}});
        Start();
        Gm().TryToStartOneDs(cards, false);
        ASSERT_EQ(chat.Calls.back(), "reply " + std::to_string(cards) + " 0");
        // Takes the card itself and leaves the verdict to the manager, whereas ReceiveOneChatMsg
        // is told whether the reply is right.
        Chat().ReceiveEvidence(cards, 0, c.card);
        Run(1.05);
        EXPECT_EQ(chat.Calls.back(), "end " + std::to_string(cards));
        EXPECT_EQ(chat.Calls[chat.Calls.size() - 2], std::string("msg 2 ") + c.next);
    }
}

TEST_F(ChatStateManagerTest, ReplyThatTheSheetDoesNotHoldIsRefused) {
    Start();
    Gm().TryToStartOneDs(kQuestion, false);
    Run(1.05);
    // The sheet has sentences 0 to 3. The refused index leaves the record as it was and the sheet
    // in progress.
    Chat().ReceiveOneChatMsg(kQuestion, 9, true);
    EXPECT_TRUE(log->Contains("CHAT: Ds " + std::to_string(kQuestion) + " has no sentence 9"));
    EXPECT_EQ(Record().CurSentenceList.Sentences, std::vector<int>{0});
    EXPECT_EQ(Record().CurDSId, kQuestion);
}

TEST_F(ChatStateManagerTest, TreeNamingAMissingSentenceStallsWithAnError) {
    const int broken = Ds(6, 2);
    // Sentence 0 is the only one, yet the tree sends it on to 5.
    AddSheet(Info(broken, DSTriggerType::TRI_PLAYER), {Ai("开头")}, {{5}});
    Start();
    Gm().TryToStartOneDs(broken, false);
    Run(1.05);
    EXPECT_TRUE(log->Contains("CHAT: Ds " + std::to_string(broken) + " has no sentence 5"));
    // The sheet is not completed when its next sentence cannot be found: it remains the current
    // one, with the opening sentence recorded.
    EXPECT_EQ(Record().CurDSId, broken);
    EXPECT_EQ(Record().CurSentenceList.Sentences, std::vector<int>{0});
}

struct MisplacedCase {
    const char* name;
    int otherSheet;  // the sheet in progress of the sheet's own character; 0: none
    std::string line;
};

TEST_F(ChatStateManagerTest, ResumingASheetFiledUnderAnotherCharacterIsRefused) {
    // A save edited by hand: character 2's record holds a sheet of character 3.
    const int misplaced = Ds(1, 3);
    const int other = Ds(2, 3);
    // The message depends on the sheet in progress for character 3, the owner, and not on
    // character 2, whose record holds the misplaced id. The first text begins with a space of its
    // own, so the full line has two after "CHAT:".
    const MisplacedCase cases[] = {
        {"its character is idle", 0, " ds " + std::to_string(misplaced) + " is not going!"},
        {"its character is busy", other,
         "Tring to start ds " + std::to_string(misplaced) + ", but ds " + std::to_string(other) +
             " is on going!"},
    };
    AddLinearSheet(Info(misplaced, DSTriggerType::TRI_PLAYER), {"错位"});
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Elements 1 and 2 belong to characters 2 and 3. Both are overwritten for each case, so
        // one running game serves for both.
        Gm().State().Chat.ChatList[1].CurDSId = misplaced;
        Gm().State().Chat.ChatList[2].CurDSId = c.otherSheet;
        log->Clear();
        Messenger::Broadcast(EventNames::MSG_GAME_LOAD_COMPLETE);
        EXPECT_TRUE(log->Contains("CHAT: " + c.line));
        // Refusal has to leave no trace: nothing is scheduled and the window hears nothing.
        EXPECT_EQ(Chat().PendingSentenceCount(), 0u);
        EXPECT_TRUE(chat.Calls.empty());
    }
}

TEST_F(ChatStateManagerTest, LastSentenceEndsTheSheetInTheSameCall) {
    Start();
    Gm().TryToStartOneDs(kShort, false);
    // Covers two sentences of 1 s each. The end must already be there, since no further time is
    // run.
    Run(2.1);
    EXPECT_EQ(chat.Calls, (std::vector<std::string>{"typing 2", "msg 2 一", "typing 2", "msg 2 二",
                                                    "end " + std::to_string(kShort)}));
    EXPECT_EQ(spy->Only({EventNames::MSG_DS_START, EventNames::MSG_DS_END}),
              (std::vector<std::string>{"MSG_DS_START " + std::to_string(kShort),
                                        "MSG_DS_END " + std::to_string(kShort)}));
    EXPECT_TRUE(log->Contains("DS " + std::to_string(kShort) + " is completed!"));
    EXPECT_EQ(Record().CurDSId, 0);
    EXPECT_EQ(Record().FinishedDialogList, std::vector<int>{kShort});
    // Entry 0 of this list goes with entry 0 of FinishedDialogList and keeps the sentences that
    // were shown, in order.
    EXPECT_EQ(Record().FinishedSentenceList[0].Sentences, (std::vector<int>{0, 1}));
    EXPECT_FALSE(Record().CanChat);
    EXPECT_TRUE(Chat().IsDsTriggerd(kShort));
}

struct OpenWhileTypingCase {
    const char* name;
    int dsid;
    bool wrongReplyFirst;  // the player answers wrongly before the chat is left and reopened
    std::vector<int> shown;
};

// Opening the chat while a line is typing must neither schedule it again (a fork would then show
// both branches) nor restart its delay; the window only hears that the character is typing.
TEST_F(ChatStateManagerTest, OpeningAChatWhileALineTypesKeepsThatOneDelivery) {
    // The wrong branch, sentence 2, goes on to 4, while the right one, 3, has no entry and would
    // end the sheet. A line delivered twice would therefore show up in the final list.
    const int goesOn = Ds(8, 2);  // 问 -> 答 -> 错了 -> 再想想 | 对了
    const OpenWhileTypingCase cases[] = {
        {"first line", kShort, false, {0, 1}},
        {"wrong branch of a fork that goes on", goesOn, true, {0, 1, 2, 4}},
    };
    for (const OpenWhileTypingCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayManager::Destroy();
        RulesTest::TearDown();
        SetUp();
        AddSheet(Info(goesOn, DSTriggerType::TRI_PLAYER),
                 {Ai("问"), Player("答"), Ai("错了"), Ai("对了"), Ai("再想想")},
                 {{1}, {2, 3}, {4}});
        Start();
        Gm().TryToStartOneDs(c.dsid, false);
        if (c.wrongReplyFirst) {
            Run(1.05);
            Chat().ReceiveOneChatMsg(c.dsid, 1, false);
        }
        // Stops halfway through the 1 s delay of the line being typed.
        Run(0.5);
        // Cleared so that what remains afterwards comes from opening the chat alone.
        chat.Calls.clear();
        int netDsIndex = 0;
        std::optional<std::vector<int>> sentences;
        const DialogSheetData* sheet = nullptr;
        Chat().LoadCurChatContent(2, netDsIndex, sentences, sheet);
        // No sheet has finished yet, and the index comes back as -1 in place of the 0 it was
        // given.
        EXPECT_EQ(netDsIndex, -1);
        ASSERT_TRUE(sentences.has_value());
        // After the wrong reply the question and the answer are already recorded; in the other
        // case the first line is still on its way.
        EXPECT_EQ(sentences->size(), c.wrongReplyFirst ? 2u : 0u);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->dsid, c.dsid);
        EXPECT_EQ(chat.Calls, std::vector<std::string>{"typing 2"});
        EXPECT_EQ(Chat().PendingSentenceCount(), 1u);
        // Together with the earlier 0.5 s this makes 1.05 s, enough for the original delay. Had
        // opening restarted it, 0.45 s would still be left and the count below would not have
        // grown.
        Run(0.55);  // the delay that began before the chat opened
        EXPECT_EQ(Record().CurSentenceList.Sentences.size(), sentences->size() + 1);
        Run(3.0);
        ASSERT_EQ(Record().FinishedSentenceList.size(), 1u);
        EXPECT_EQ(Record().FinishedSentenceList[0].Sentences, c.shown);
        EXPECT_FALSE(log->Contains("CHAT: Receive repeated ds msg"));
    }
}

TEST_F(ChatStateManagerTest, SentenceArrivingTwiceIsShownOnce) {
    Start();
    Gm().TryToStartOneDs(kQuestion, false);
    Run(1.05);
    // Sentence 0 was shown by the wait above, so the second arrival is logged and adds nothing to
    // the record.
    Chat().ReceiveOneChatMsg(kQuestion, 0, true);
    EXPECT_EQ(Record().CurSentenceList.Sentences, std::vector<int>{0});
    EXPECT_TRUE(log->Contains("CHAT: Receive repeated ds msg dsid:" + std::to_string(kQuestion) +
                              " setenceId:0"));
}

TEST_F(ChatStateManagerTest, SentenceOfASheetThatEndedIsRefused) {
    Start();
    Gm().TryToStartOneDs(kShort, false);
    // Ends the sheet while its first sentence is still being typed, so that sentence falls due for
    // a sheet that is over.
    Chat().CompleteDs(kShort);
    chat.Calls.clear();
    Run(1.05);
    EXPECT_TRUE(log->Contains("CHAT: Receive ds msg dsid:" + std::to_string(kShort) +
                              " setenceId:0, but this ds is not ongoing"));
    EXPECT_TRUE(chat.Calls.empty());
    // The finished entry exists but is empty, because the late sentence was not added to it.
    EXPECT_TRUE(Record().FinishedSentenceList[0].Sentences.empty());
}

TEST_F(ChatStateManagerTest, EndingASheetNotInProgressStillNotifiesAndBroadcasts) {
    Start();
    // The sheet was not started, so it does not enter the finished list, yet both the window and
    // the listeners are told that it ended.
    Chat().CompleteDs(kShort);
    EXPECT_TRUE(log->Contains("CHAT: Can't finish ds:" + std::to_string(kShort) +
                              ".Cause' it's not a ongoing ds"));
    EXPECT_EQ(chat.Calls, std::vector<std::string>{"end " + std::to_string(kShort)});
    EXPECT_EQ(spy->Count("MSG_DS_END " + std::to_string(kShort)), 1);
    EXPECT_TRUE(Record().FinishedDialogList.empty());
}

TEST_F(ChatStateManagerTest, SheetWithoutTextStaysInProgressAndEndsWithNoSheetForTheScreen) {
    Start();
    // Missing text does not make the start fail: the sheet becomes the current one and its start
    // is broadcast.
    ASSERT_TRUE(Gm().TryToStartOneDs(kNoText, false));
    EXPECT_EQ(Record().CurDSId, kNoText);
    EXPECT_EQ(spy->Count("MSG_DS_START " + std::to_string(kNoText)), 1);
    Run(5);
    EXPECT_TRUE(chat.Calls.empty());
    Chat().CompleteDs(kNoText);
    // The window gets "end none" and the id, since there is no sheet data to pass along.
    EXPECT_EQ(chat.Calls, std::vector<std::string>{"end none " + std::to_string(kNoText)});
    EXPECT_EQ(Chat().GetDSData(kNoText), nullptr);
}

struct NewMsgCase {
    // The character whose chat is open in the window; 0 when none is.
    int chattingWith;
    bool gotNewMsg;
    int lastChatCharacter;
};

TEST_F(ChatStateManagerTest, UnreadMarkDependsOnWhetherTheChatIsOpen) {
    // The sheet belongs to character 2, so only the first case reads its line at once and makes 2
    // the last chat partner. Having another contact's chat open counts the same as having none
    // open.
    const NewMsgCase cases[] = {{2, false, 2}, {3, true, 0}, {0, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chattingWith);
        GameplayManager::Destroy();
        RulesTest::TearDown();
        SetUp();
        Start();
        chat.ChattingWith = c.chattingWith;
        Gm().TryToStartOneDs(kShort, false);
        Run(1.05);
        EXPECT_EQ(Chat().GotNewMsg(2), c.gotNewMsg);
        EXPECT_EQ(Gm().State().Chat.LastChatCharacterId, c.lastChatCharacter);
    }
}

TEST_F(ChatStateManagerTest, PlayerSentenceClearsTheUnreadMarkEvenWithTheChatClosed) {
    Start();
    Gm().TryToStartOneDs(kQuestion, false);
    Run(1.05);
    // The mark must be set beforehand, or the check after the reply would prove nothing.
    ASSERT_TRUE(Chat().GotNewMsg(2));
    Chat().ReceiveOneChatMsg(kQuestion, 1, true);
    EXPECT_FALSE(Chat().GotNewMsg(2));
}

TEST_F(ChatStateManagerTest, SentenceEffectsRunInOrderBeforeTheBubble) {
    SentenceData line = Ai("线索");
    line.unlockitemid = 10001;
    line.unlocktermid = 30001;
    line.endaffinity = 2;
    const int dsid = Ds(5, 2);
    // The empty tree makes this single sentence the end of the sheet, which is why the end event
    // closes the list below.
    AddSheet(Info(dsid, DSTriggerType::TRI_PLAYER), {line}, {});
    // The item and the term go into the tables before Start(), so both ids named by the sentence
    // are known when it arrives.
    setup.Items->items.push_back(ItemData{10001, false, 0, "旧档案袋", "", {}});
    setup.Story->terms.push_back(TermData{30001, "雾港"});
    Start();
    Gm().TryToStartOneDs(dsid, false);
    // Drops the events of the start itself, as the comparison below is with the complete list.
    spy->Clear();
    Run(1.05);
    EXPECT_EQ(spy->Events(),
              (std::vector<std::string>{"MSG_ITEM_UNLOCKED 10001", "MSG_TERM_UNLOCKED 30001",
                                        "MSG_CHARACTER_AFFABILITY_CHANGED 2",
                                        "MSG_DS_END " + std::to_string(dsid)}));
    EXPECT_EQ(Gm().ItemMgr->GetItemState(10001), ItemAndTermState::UNLOCKED);
    EXPECT_EQ(Gm().CharacterMgr->GetCharacterAffability(2), 2);
}

TEST_F(ChatStateManagerTest, ResumeAfterLoadSchedulesThePendingSentenceAgain) {
    // Builds a save by hand for character 2: the sheet is in progress, sentence 0 was shown and
    // sentence 1 is still to come.
    ChatCharacterState& record = state().Chat.ChatList[1];
    record.CurDSId = kShort;
    record.CurSentenceList.Sentences = {0};
    // A sheet in progress must not also wait for the player to start it, so it is taken out of the
    // waiting set.
    state().Event.WaitToTriggerPlayerDsHs.Remove(kShort);
    Start();
    // Starting the managers does not resume the sheet, however long one waits; the load event
    // below does that.
    Run(2);
    EXPECT_TRUE(chat.Calls.empty());
    Messenger::Broadcast(EventNames::MSG_GAME_LOAD_COMPLETE);
    EXPECT_EQ(chat.Calls, std::vector<std::string>{"typing 2"});
    Run(1.05);
    // Sentence 1 was the last one, so the resumed sheet runs to its end.
    EXPECT_EQ(chat.Calls.back(), "end " + std::to_string(kShort));
}

TEST_F(ChatStateManagerTest, LatestLineOfAContact) {
    Start();
    EXPECT_EQ(Chat().GetLatestMsgText(2), "");
    Gm().TryToStartOneDs(kShort, false);
    Run(2.1);
    EXPECT_EQ(Chat().GetLatestMsgText(2), "二");
    // A sheet in progress with nothing shown yet: the last line of the last finished sheet.
    Gm().TryToStartOneDs(kQuestion, false);
    EXPECT_EQ(Chat().GetLatestMsgText(2), "二");
    Run(1.05);
    EXPECT_EQ(Chat().GetLatestMsgText(2), "问");
}

TEST_F(ChatStateManagerTest, LatestLineIsEmptyWhenTheLastFinishedSheetShowedNothing) {
    Start();
    Gm().TryToStartOneDs(kShort, false);
    // The sheet is finished before its first sentence arrives, so the latest finished entry holds
    // no sentence to take a line from, and the result is an empty string.
    Chat().CompleteDs(kShort);
    EXPECT_EQ(Chat().GetLatestMsgText(2), "");
}

TEST_F(ChatStateManagerTest, LatestLineRepairsBothBranchesOfAFork) {
    ChatCharacterState& record = state().Chat.ChatList[1];
    record.CurDSId = kQuestion;
    // Sentences 2 and 3 are the two branches after sentence 1, and a proper run shows one of them.
    record.CurSentenceList.Sentences = {0, 1, 2, 3};
    Start();
    log->Clear();
    // This getter also changes the record: it drops the later branch, 3, and returns the text of
    // 2, which stays.
    EXPECT_EQ(Chat().GetLatestMsgText(2), "错了");
    EXPECT_EQ(Record().CurSentenceList.Sentences, (std::vector<int>{0, 1, 2}));
    // The error's message is the removed id alone.
    ASSERT_EQ(log->Lines(), std::vector<std::string>{"CHAT: 3"});
    EXPECT_EQ(log->Entries()[0].level, LogLevel::Error);
}

TEST_F(ChatStateManagerTest, ContactWithUnreadLinesRanksAboveEveryOther) {
    // The expected values fit 10 minus the place in this list, plus 100 for the last chat partner
    // and 1000 for unread lines: 10 - 0 = 10, 10 - 1 + 100 = 109 and 10 - 2 + 1000 = 1008. Unread
    // lines thus outweigh the other two parts together.
    state().Character.UnlockList = {2, 3, 4};
    state().Chat.LastChatCharacterId = 3;
    state().Chat.ChatList[3].GotNewMsg = true;  // character 4, unlocked last
    Start();
    const int c2 = Chat().GetContactRankPriority(2);
    const int c3 = Chat().GetContactRankPriority(3);
    const int c4 = Chat().GetContactRankPriority(4);
    EXPECT_EQ(c2, 10);
    EXPECT_EQ(c3, 109);
    EXPECT_EQ(c4, 1008);
    EXPECT_GT(c4, c3);
    EXPECT_GT(c3, c2);
    // Character 5 is not in the unlock list and ranks below the lowest contact that is.
    EXPECT_LT(Chat().GetContactRankPriority(5), c2);
}

TEST_F(ChatStateManagerTest, FinishedChatContentByIndex) {
    Start();
    Gm().TryToStartOneDs(kShort, false);
    Run(2.1);
    int dsId = -1;
    const std::vector<int>* shown = Chat().GetFinishedChatContent(2, 0, dsId);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(dsId, kShort);
    EXPECT_EQ(*shown, (std::vector<int>{0, 1}));
    // One sheet has finished, so 0 is the sole valid index. Outside it the result is null and dsId
    // is set to 0 instead of keeping the id from the call before.
    for (int index : {-1, 1}) {
        EXPECT_EQ(Chat().GetFinishedChatContent(2, index, dsId), nullptr);
        EXPECT_EQ(dsId, 0);
    }
    // This sheet was not started, so there is no content to return for it.
    EXPECT_EQ(Chat().GetChatContent(kQuestion), nullptr);
}

}  // namespace
}  // namespace fog::test
