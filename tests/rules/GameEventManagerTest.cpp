/*
 * Runs the scheduling rules for dialogue sheets against a whole game manager and a clock the tests
 * control. A test first fills the setup and the saved state with sheets and conditions, then calls
 * Start, which builds the wait lists from them, and then Run, which plays frames for a number of
 * seconds. Results are read from the event lists in the game state, from the chat manager's
 * current and finished sheets, and from the log. Edits to the setup or to state() therefore come
 * before Start, while later changes go through the running manager. Tests with a table of cases
 * rebuild the fixture when a case needs a different start.
 */
#include "core/EventNames.h"
#include "platform/base/Random.h"
#include "platform/base/WallClock.h"
#include "rules/CharacterStateManager.h"
#include "rules/ChatStateManager.h"
#include "rules/GameEventManager.h"
#include "rules/ItemStateManager.h"
#include "rules/RulesTestSupport.h"
#include "rules/ScreenSeams.h"
#include "rules/StoryStateManager.h"

namespace fog::test {
namespace {

using GameEventManagerTest = RulesTest;

// Returns the first waiting event of the sheet, or null when there is none, so null doubles as
// "not scheduled". The pointer leads into the live list, which changes as events start or are
// dropped; call this again after each Run instead of keeping the result.
const AIDsEvent* Scheduled(int dsid) {
    for (const AIDsEvent& e :
         GameplayManager::Instance()->State().Event.WaitToTriggerAIDsEventList.list) {
        if (e.dsid == dsid)
            return &e;
    }
    return nullptr;
}

// One clock reading on 23 December and the range the drawn trigger time must fall in. Both bounds
// are inclusive.
struct WindowCase {
    int hour;
    int minute;
    DateTime earliest;
    DateTime latest;
};

// The window 20 to 22 gives times from 20:00:00 to 21:59:59. The day changes only once the current
// hour is past the end hour: at 23:10 the event moves to the 24th, but at 22:59 the hour still
// equals 22 and the event stays on the 23rd, at a time already gone by.
TEST_F(GameEventManagerTest, HourWindowIsTodayOrTomorrowWhenTheWindowHasPassed) {
    const WindowCase cases[] = {
        {23, 10, DateTime::FromCivil(2026, 12, 24, 20, 0, 0),
         DateTime::FromCivil(2026, 12, 24, 21, 59, 59)},
        {21, 30, DateTime::FromCivil(2026, 12, 23, 20, 0, 0),
         DateTime::FromCivil(2026, 12, 23, 21, 59, 59)},
        {22, 59, DateTime::FromCivil(2026, 12, 23, 20, 0, 0),
         DateTime::FromCivil(2026, 12, 23, 21, 59, 59)},
    };
    // With CanStart false an event that is already due is put off instead of started, so it can
    // still be found in the list.
    root.CanStart = false;
    for (const auto& c : cases) {
        // The time within the window is drawn at random, so one draw could land inside the bounds
        // by luck. Twenty seeds make a wrong range much more likely to show.
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            // Packs the clock into one number for the failure message: 23:10 reads as 2310.
            SCOPED_TRACE(c.hour * 100 + c.minute);
            // Each pass needs a game with no events left from the one before. The manager goes
            // first, then the fixture is torn down and set up again, after which CanStart has to
            // be switched off once more.
            GameplayManager::Destroy();
            RulesTest::TearDown();
            SetUp();
            root.CanStart = false;
            // Seed and clock must be in place before Start, because the trigger time is drawn
            // there.
            Random::Seed(seed);
            WallClock::UseManual(DateTime::FromCivil(2026, 12, 23, c.hour, c.minute, 0));
            DsBaseInfo info = Info(Ds(1, 2));
            info.begintime = 20;
            info.entime = 22;
            AddLinearSheet(info, {"晚上好"});
            Start();
            const AIDsEvent* e = Scheduled(Ds(1, 2));
            ASSERT_NE(e, nullptr);
            EXPECT_GE(e->triggerTime.Time, c.earliest);
            EXPECT_LE(e->triggerTime.Time, c.latest);
        }
    }
}

// An end hour before the begin hour is not taken as a window across midnight. For 22 to 2 the time
// is drawn within the hour starting at 22:00, so the minutes are free and only the hour is
// checked.
TEST_F(GameEventManagerTest, WindowThatDoesNotOpenIsReadAsItsFirstHour) {
    root.CanStart = false;
    DsBaseInfo info = Info(Ds(1, 2));
    info.begintime = 22;
    info.entime = 2;
    AddLinearSheet(info, {"午夜"});
    Start();
    const AIDsEvent* e = Scheduled(Ds(1, 2));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->triggerTime.Time.Hour(), 22);
}

// Without begin and end hours the delay alone sets the time, counted in seconds from the recheck
// made during Start.
TEST_F(GameEventManagerTest, SheetWithoutWindowIsDueItsDelayAfterTheRecheck) {
    DsBaseInfo info = Info(Ds(1, 2));
    info.aidelay = 30;
    AddLinearSheet(info, {"三十秒后"});
    Start();
    EXPECT_TRUE(Gm().State().Event.InStackAIDSIdList.empty());
    // The two runs bracket the delay: after 29.9 seconds nothing has started, and 0.2 more brings
    // the total to 30.1, past the 30 asked for.
    Run(29.9);
    EXPECT_EQ(Gm().ChatMgr->GetCurDSId(Ds(1, 2)), 0);
    Run(0.2);
    EXPECT_EQ(Gm().ChatMgr->GetCurDSId(Ds(1, 2)), Ds(1, 2));
    // Starting a sheet takes its event out of the wait list.
    EXPECT_EQ(Scheduled(Ds(1, 2)), nullptr);
    EXPECT_TRUE(log->Contains("AI DS Event is triggered. Id:" + Id(Ds(1, 2))));
}

// Both sheets belong to character 2, who can hold one conversation at a time. A due event that
// meets a busy character is kept and moved WaitSeconds ahead rather than lost.
TEST_F(GameEventManagerTest, DueSheetOfABusyCharacterWaitsUntilTheCharacterIsFree) {
    const int busy = Ds(1, 2, DSType::DS_CHAT);
    AddLinearSheet(Info(busy, DSTriggerType::TRI_PLAYER), {"我先说", "还在说"});
    AddLinearSheet(Info(Ds(2, 2)), {"该我了"});
    Start();
    ASSERT_TRUE(Gm().TryToStartOneDs(busy, false));
    Run(1.0 / 60.0);
    EXPECT_TRUE(log->Contains("AI DS Event is blocked. Id:" + Id(Ds(2, 2))));
    // Now() already includes the frame just run, so that frame is taken off again: the wait counts
    // from the moment before it. The tolerance of 0.05 seconds below is three frames.
    const DateTime postponed = Now().AddSeconds(WaitSeconds - 1.0 / 60.0);
    ASSERT_NE(Scheduled(Ds(2, 2)), nullptr);
    EXPECT_NEAR(Scheduled(Ds(2, 2))->triggerTime.Time.SecondsSince(postponed), 0.0, 0.05);
    EXPECT_TRUE(log->Contains("DSEVENT: AI DS Event Id:" + Id(Ds(2, 2)) + " will be triggered in " +
                              Scheduled(Ds(2, 2))->triggerTime.Time.ToString()));
    Run(3);  // the busy sheet ends; the other is not due again yet
    EXPECT_EQ(Gm().ChatMgr->GetCurDSId(busy), 0);
    EXPECT_NE(Scheduled(Ds(2, 2)), nullptr);
    // Together with the 3 seconds above this goes about 3 seconds past the new trigger time,
    // enough for the short sheet to start and be marked as played.
    Run(WaitSeconds);
    EXPECT_EQ(Scheduled(Ds(2, 2)), nullptr);
    EXPECT_TRUE(Gm().ChatMgr->IsDsTriggerd(Ds(2, 2)));
}

TEST_F(GameEventManagerTest, StartedSheetLeftScheduledByARestartIsDroppedOnceFinished) {
    // The save made on a sheet's start still holds its scheduled event; a game killed before
    // the next save finds the event again. The sheet can never start twice, so once it has
    // finished its event goes, and with it the contact's waiting mark.
    DsBaseInfo info = Info(Ds(1, 2));
    // The tag ties the contact's waiting mark to this event, so the mark can be checked along with
    // the list.
    info.edittag = GameEventManager::TAG_WAIT_MARK;
    AddLinearSheet(info, {"等你", "好久"});
    // Copied before the first Start, because the same content is needed for the second one.
    const GameplayManager::Setup content = setup;
    Start();
    Run(1.0 / 60.0);
    ASSERT_EQ(Gm().ChatMgr->GetCurDSId(Ds(1, 2)), Ds(1, 2));
    GameplayManager::Destroy();

    setup = content;
    // Without a prepared state the second Start goes on from what the first run saved, including
    // the sheet in progress and its event.
    setup.State.reset();
    Start();
    ASSERT_NE(Scheduled(Ds(1, 2)), nullptr);
    EXPECT_TRUE(Gm().EventMgr->GetHaveAIWaitDs(2));
    // The loaded game picks up the unfinished sheet on this message, which makes the character
    // busy again before the first frame.
    Messenger::Broadcast(EventNames::MSG_GAME_LOAD_COMPLETE);
    Run(1.5);  // the resumed sheet is still running: its event, due at once, is put off
    ASSERT_NE(Scheduled(Ds(1, 2)), nullptr);
    EXPECT_TRUE(log->Contains("AI DS Event is blocked. Id:" + Id(Ds(1, 2))));
    Run(1);
    ASSERT_TRUE(Gm().ChatMgr->IsDsTriggerd(Ds(1, 2)));
    EXPECT_EQ(Scheduled(Ds(1, 2)), nullptr);
    EXPECT_FALSE(Gm().EventMgr->GetHaveAIWaitDs(2));
    EXPECT_TRUE(log->Contains("DSEVENT: AI DS Event Id:" + Id(Ds(1, 2)) +
                              " is dropped: its sheet has been played"));
    // The earlier "blocked" line would otherwise still be found. With an empty log, the check
    // after another full wait shows that the dropped event does not come back.
    log->Clear();
    Run(WaitSeconds);
    EXPECT_FALSE(log->Contains("AI DS Event is blocked. Id:" + Id(Ds(1, 2))));
    EXPECT_EQ(Gm().ChatMgr->GetCharacterChatState(2)->FinishedDialogList,
              std::vector<int>{Ds(1, 2)});
}

// A closed gate is treated differently from a busy character: the event is put off in the same
// way, with the new time logged, but no "blocked" line is written.
TEST_F(GameEventManagerTest, NothingStartsByItselfWhileAChatWindowIsOpen) {
    AddLinearSheet(Info(Ds(1, 2)), {"你在忙吗"});
    Start();
    // Switched off after Start, so the sheet is scheduled normally and only its start is held
    // back.
    root.CanStart = false;
    Run(1.0 / 60.0);
    ASSERT_NE(Scheduled(Ds(1, 2)), nullptr);
    EXPECT_FALSE(log->Contains("AI DS Event is blocked. Id:" + Id(Ds(1, 2))));
    EXPECT_TRUE(log->Contains("DSEVENT: AI DS Event Id:" + Id(Ds(1, 2)) + " will be triggered in " +
                              Scheduled(Ds(1, 2))->triggerTime.Time.ToString()));
    root.CanStart = true;
    // Covers the full postponement plus time for the sheet to play to its end.
    Run(WaitSeconds + 2);
    EXPECT_TRUE(Gm().ChatMgr->IsDsTriggerd(Ds(1, 2)));
}

// A missing screen root counts as not being able to start. The event stays in the list, so the
// sheet is delayed and not lost.
TEST_F(GameEventManagerTest, WithoutAMainScreenNothingStartsByItself) {
    ScreenSeams::SetUIRoot(nullptr);
    AddLinearSheet(Info(Ds(1, 2)), {"没人看见"});
    Start();
    Run(1);
    EXPECT_EQ(Gm().ChatMgr->GetCurDSId(Ds(1, 2)), 0);
    EXPECT_NE(Scheduled(Ds(1, 2)), nullptr);
}

// A named change to the sheet and the saved state, applied before Start, and whether the sheet
// should then be waiting. The changes are lambdas without captures, so they fit a plain function
// pointer.
struct ConditionCase {
    const char* name;
    void (*edit)(DsBaseInfo&, GameState&);
    bool scheduled;
};

// Each case breaks or meets one condition while the others keep their defaults, so a failure
// points to a single rule. The sheet belongs to character 2, whose entries sit at index 1 because
// the lists count from zero.
TEST_F(GameEventManagerTest, SheetIsScheduledOnlyWhenItsConditionsHold) {
    const ConditionCase cases[] = {
        {"no condition", [](DsBaseInfo&, GameState&) {}, true},
        {"begin article not finished", [](DsBaseInfo& i, GameState&) { i.beginchapterid = 2001; },
         false},
        {"begin article finished",
         [](DsBaseInfo& i, GameState& s) {
             i.beginchapterid = 2001;
             // Reading state 3 counts as finished here. An article with no entry, as in the case
             // above, counts as not finished.
             s.Story.ArticleReadingStateDic.Set(2001, 3);
         },
         true},
        {"end article being read",
         [](DsBaseInfo& i, GameState& s) {
             // State 2, still being read, is already enough to close the sheet; the end article
             // need not be finished.
             i.endchapterid = 2002;
             s.Story.ArticleReadingStateDic.Set(2002, 2);
         },
         false},
        {"enabling item not collected",
         [](DsBaseInfo& i, GameState& s) {
             i.enabledbyitemid = 10001;
             // Item state 3 falls short of collected and state 4 meets it, as the next case shows
             // from the disabling side.
             s.Item.ItemStateDic.Set(10001, 3);
         },
         false},
        {"disabling item collected",
         [](DsBaseInfo& i, GameState& s) {
             i.disabledbyitemid = 10001;
             s.Item.ItemStateDic.Set(10001, 4);
         },
         false},
        {"enabling sheet not finished",
         [](DsBaseInfo& i, GameState&) { i.enabledbydsid = Ds(7, 2); }, false},
        {"disabling sheet finished",
         [](DsBaseInfo& i, GameState& s) {
             i.disabledbydsid = Ds(7, 2);
             // The finished sheets and their spoken sentences are parallel lists, so an entry in
             // one needs its partner in the other, even an empty one.
             s.Chat.ChatList[1].FinishedDialogList.push_back(Ds(7, 2));
             s.Chat.ChatList[1].FinishedSentenceList.push_back({});
         },
         false},
        {"affability below a zero threshold",
         [](DsBaseInfo&, GameState& s) { s.Character.CharacterList[1].Affability = -1; }, false},
        {"affability at the threshold",
         [](DsBaseInfo& i, GameState& s) {
             // The threshold itself is enough: 3 against 3 passes.
             i.affinitythreshold = 3;
             s.Character.CharacterList[1].Affability = 3;
         },
         true},
        {"character locked",
         [](DsBaseInfo&, GameState& s) { s.Character.CharacterList[1].IsUnlock = false; }, false},
        {"character dead",
         [](DsBaseInfo&, GameState& s) { s.Character.CharacterList[1].IsAlive = false; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayManager::Destroy();
        RulesTest::TearDown();
        SetUp();
        setup.Items->items = {ItemData{10001, false, 0, "", "", {}}};
        DsBaseInfo info = Info(Ds(1, 2));
        c.edit(info, state());
        AddLinearSheet(info, {"条件"});
        Start();
        EXPECT_EQ(Scheduled(Ds(1, 2)) != nullptr, c.scheduled);
    }
}

// A locked character normally gets no sheets. Those listed in m_characterUnlockDsList are exempt,
// since starting one is what unlocks the character; here that happens in the first frame.
TEST_F(GameEventManagerTest, UnlockingSheetOfALockedCharacterIsScheduledAndUnlocksIt) {
    const int dsid = Ds(1, 6);
    state().Character.CharacterList[5].IsUnlock = false;
    setup.Config->m_characterUnlockDsList = {dsid};
    AddLinearSheet(Info(dsid), {"初次见面"});
    Start();
    ASSERT_NE(Scheduled(dsid), nullptr);
    Run(1.0 / 60.0);
    EXPECT_TRUE(Gm().CharacterMgr->IsCharacterUnlocked(6));
    EXPECT_EQ(Gm().ChatMgr->GetCurDSId(dsid), dsid);
}

// Death blocks the ordinary sheet Ds(6, 5) but not the resurrection sheet of the same character 5,
// found at index 4.
TEST_F(GameEventManagerTest, ResurrectionSheetIsScheduledForItsDeadCharacter) {
    state().Character.CharacterList[4].IsAlive = false;
    AddLinearSheet(Info(ResurrectionDs), {"我回来了"});
    AddLinearSheet(Info(Ds(6, 5)), {"不该出现"});
    Start();
    EXPECT_NE(Scheduled(ResurrectionDs), nullptr);
    EXPECT_EQ(Scheduled(Ds(6, 5)), nullptr);
    Run(1.0 / 60.0);
    EXPECT_EQ(Gm().ChatMgr->GetCurDSId(ResurrectionDs), ResurrectionDs);
}

TEST_F(GameEventManagerTest, RecheckRunsWhenTheStoryMoves) {
    DsBaseInfo info = Info(Ds(1, 2));
    info.beginchapterid = 2001;
    AddLinearSheet(info, {"读完了吗"});
    setup.Story->contents = {StoryBasicContent{2001, "", ""}};
    Start();
    EXPECT_EQ(Scheduled(Ds(1, 2)), nullptr);
    // No Run follows these two calls, so the sheet must be scheduled by the recheck inside them
    // and not by a later frame.
    Gm().StoryMgr->UnlockArticle(2001);
    Gm().StoryMgr->FinishArticle(2001);
    EXPECT_NE(Scheduled(Ds(1, 2)), nullptr);
}

// Adds sheets tagged for shaking, all for character 10, and a way to send the shake message as the
// device would.
class GameEventShakeTest : public GameEventManagerTest {
protected:
    const int kShake = Ds(3, 10);
    DsBaseInfo ShakeInfo(int dsid) {
        DsBaseInfo info = Info(dsid);
        info.edittag = GameEventManager::TAG_SHAKE;
        return info;
    }
    void Shake() { Messenger::Broadcast(EventNames::MSG_SHAKE_EVENT, true); }
};

// A shake sheet whose time has come stays put through 10 seconds of frames, and then starts within
// the broadcast itself, without a further frame.
TEST_F(GameEventShakeTest, ShakeSheetStartsOnlyOnAShakeWhateverItsTime) {
    AddLinearSheet(ShakeInfo(kShake), {"摇一摇"});
    Start();
    Run(10);
    EXPECT_EQ(Gm().ChatMgr->GetCurDSId(kShake), 0);
    // Called for its side effect: it looks through the waiting events and updates IsCanShake.
    // Starting the sheet clears the flag again.
    Gm().EventMgr->GetHaveAIShakeDs();
    EXPECT_TRUE(Gm().EventMgr->IsCanShake);
    Shake();
    EXPECT_EQ(Gm().ChatMgr->GetCurDSId(kShake), kShake);
    EXPECT_FALSE(Gm().EventMgr->IsCanShake);
}

// A shake that finds no sheet is remembered. When finishing the article later schedules one, it
// starts on the next frame without a second shake.
TEST_F(GameEventShakeTest, ShakeWithNothingWaitingIsKeptForALaterShakeSheet) {
    DsBaseInfo info = ShakeInfo(kShake);
    info.beginchapterid = 2001;
    AddLinearSheet(info, {"迟到的摇一摇"});
    setup.Story->contents = {StoryBasicContent{2001, "", ""}};
    Start();
    Shake();
    EXPECT_EQ(Gm().ChatMgr->GetCurDSId(kShake), 0);
    Gm().StoryMgr->UnlockArticle(2001);
    Gm().StoryMgr->FinishArticle(2001);
    ASSERT_NE(Scheduled(kShake), nullptr);
    Run(1.0 / 60.0);
    EXPECT_EQ(Gm().ChatMgr->GetCurDSId(kShake), kShake);
}

// The first shake sheet is added last, so its precedence can't come from insertion order. One
// shake starts one sheet, and the other keeps waiting.
TEST_F(GameEventShakeTest, FirstShakeSheetGoesBeforeAnyOther) {
    AddLinearSheet(ShakeInfo(kShake), {"另一个"});
    AddLinearSheet(ShakeInfo(GameEventManager::FIRST_SHAKE_DS), {"第一次"});
    Start();
    Shake();
    // GetCurDSId looks up the character behind the given sheet, so asking with kShake returns
    // whichever sheet that character is in.
    EXPECT_EQ(Gm().ChatMgr->GetCurDSId(kShake), GameEventManager::FIRST_SHAKE_DS);
    EXPECT_NE(Scheduled(kShake), nullptr);
    EXPECT_EQ(Scheduled(GameEventManager::FIRST_SHAKE_DS), nullptr);
}

TEST_F(GameEventShakeTest, ShakeMarkAsksForTheStoryConditionExceptForTheFirstShakeSheet) {
    Start();
    // Scheduled events whose story condition no longer holds: only the first shake sheet
    // sets the mark without it.
    DsBaseInfo gated = ShakeInfo(kShake);
    // Article 2001 is never finished in this test, so the condition stays unmet. The event is
    // pushed straight into the list, past the check that would have refused it.
    gated.beginchapterid = 2001;
    GameDataHelperData index = Gm().GameDataMgr.Data();
    index.DsBaseInfoDic.Set(kShake, gated);
    Gm().GameDataMgr.Init(index);
    Gm().State().Event.WaitToTriggerAIDsEventList.list.push_back(
        AIDsEvent{kShake, GameEventManager::TAG_SHAKE, SerializebleDateTime(Now())});
    Gm().EventMgr->GetHaveAIShakeDs();
    EXPECT_FALSE(Gm().EventMgr->IsCanShake);
    // The gated event is still in the list, so the mark can only come from the one added here.
    Gm().State().Event.WaitToTriggerAIDsEventList.list.push_back(
        AIDsEvent{GameEventManager::FIRST_SHAKE_DS, GameEventManager::TAG_SHAKE,
                  SerializebleDateTime(Now())});
    Gm().EventMgr->GetHaveAIShakeDs();
    EXPECT_TRUE(Gm().EventMgr->IsCanShake);
}

// Events are put in the list directly to set their tags. Character 10 gets no mark despite the
// right tag, character 3 gets one, and character 4 gets none because its event carries a different
// tag.
TEST_F(GameEventManagerTest, WaitingMarkIsNeverShownForCharacter10) {
    Start();
    auto& events = Gm().State().Event.WaitToTriggerAIDsEventList.list;
    events.push_back(
        AIDsEvent{Ds(4, 10), GameEventManager::TAG_WAIT_MARK, SerializebleDateTime(Now())});
    events.push_back(
        AIDsEvent{Ds(4, 3), GameEventManager::TAG_WAIT_MARK, SerializebleDateTime(Now())});
    events.push_back(AIDsEvent{Ds(5, 4), 1, SerializebleDateTime(Now())});
    EXPECT_FALSE(Gm().EventMgr->GetHaveAIWaitDs(10));
    EXPECT_TRUE(Gm().EventMgr->GetHaveAIWaitDs(3));
    EXPECT_FALSE(Gm().EventMgr->GetHaveAIWaitDs(4));
}

// A sheet that ends early leaves its time-out in place. At 10 seconds the time-out still fires and
// the end message goes out a second time, so listeners must cope with a repeat; the finished list,
// however, holds the sheet once.
TEST_F(GameEventManagerTest, LateTimeOutEndsTheSheetAgain) {
    const int dsid = Ds(1, 2, DSType::DS_CHAT);
    DsBaseInfo info = Info(dsid, DSTriggerType::TRI_PLAYER);
    info.suspendtime = 10;
    AddLinearSheet(info, {"很快说完"});
    Start();
    Gm().TryToStartOneDs(dsid, false);
    EXPECT_TRUE(log->Contains("DSEVENT: Ds " + Id(dsid) + " will timeout in " +
                              Now().AddSeconds(10).ToString()));
    Run(2);
    ASSERT_EQ(spy->Count("MSG_DS_END " + Id(dsid)), 1);
    // Brings the total to 11 seconds, one past the time-out.
    Run(9);
    EXPECT_TRUE(log->Contains("DSEVENT: Ds " + Id(dsid) + " is completed by event"));
    EXPECT_TRUE(
        log->Contains("CHAT: Can't finish ds:" + Id(dsid) + ".Cause' it's not a ongoing ds"));
    EXPECT_EQ(spy->Count("MSG_DS_END " + Id(dsid)), 2);
    EXPECT_TRUE(Gm().State().Event.DsTimeoutDsEventList.list.empty());
    EXPECT_EQ(Gm().State().Chat.ChatList[1].FinishedDialogList, std::vector<int>{dsid});
}

TEST_F(GameEventManagerTest, TimeOutEndsASheetWaitingForThePlayer) {
    const int dsid = Ds(1, 2, DSType::DS_CHAT);
    DsBaseInfo info = Info(dsid, DSTriggerType::TRI_PLAYER);
    info.suspendtime = 30;
    // Sentence 0 leads to sentence 1, the player's reply. Nobody gives it, so the sheet would stay
    // open without the time-out at 30 seconds.
    AddSheet(info, {Ai("回答我"), Player("好")}, {{1}});
    Start();
    Gm().TryToStartOneDs(dsid, false);
    Run(29);
    EXPECT_EQ(Gm().ChatMgr->GetCurDSId(dsid), dsid);
    Run(1.1);
    EXPECT_EQ(Gm().ChatMgr->GetCurDSId(dsid), 0);
    // Only the sentence already spoken is recorded; the unanswered reply is not added by the
    // forced end.
    EXPECT_EQ(Gm().State().Chat.ChatList[1].FinishedSentenceList[0].Sentences, std::vector<int>{0});
}

// Equal begin and end hours mean that whole hour, from 8:00:00 to 8:59:59. The window is checked
// when the list is asked for, so moving the clock after Start is enough and no new fixture is
// needed.
TEST_F(GameEventManagerTest, PlayerSheetWithAOneHourWindowIsOpenForThatHour) {
    DsBaseInfo info = Info(Ds(1, 2), DSTriggerType::TRI_PLAYER);
    info.begintime = 8;
    info.entime = 8;
    AddLinearSheet(info, {"早上好"});
    AddLinearSheet(Info(Ds(2, 2), DSTriggerType::TRI_PLAYER), {"随时"});
    AddLinearSheet(Info(Ds(3, 3), DSTriggerType::TRI_PLAYER), {"别人的"});
    Start();
    const std::pair<CivilTime, std::vector<int>> cases[] = {
        {{2026, 12, 23, 7, 59, 59}, {Ds(2, 2)}},
        {{2026, 12, 23, 8, 0, 0}, {Ds(1, 2), Ds(2, 2)}},
        {{2026, 12, 23, 8, 59, 59}, {Ds(1, 2), Ds(2, 2)}},
        {{2026, 12, 23, 9, 0, 0}, {Ds(2, 2)}},
    };
    for (const auto& [time, expected] : cases) {
        SCOPED_TRACE(time.hour * 10000 + time.minute * 100 + time.second);
        WallClock::UseManual(DateTime::FromCivil(time));
        // The stale 42 shows that the call replaces the contents of the vector instead of adding
        // to them.
        std::vector<int> available{42};
        Gm().EventMgr->GetAvailablePlayerDsList(2, available);
        EXPECT_EQ(available, expected);
    }
}

// Like ConditionCase, but with its own sheet id, since the resurrection case needs a different
// character.
struct AvailableCase {
    const char* name;
    int dsid;
    void (*edit)(DsBaseInfo&, GameState&);
    bool available;
};

// Sheets opened by the player skip two conditions that hold back the automatic ones: the
// character's unlock and the affability threshold. Being alive, articles, items and other sheets
// still count.
TEST_F(GameEventManagerTest, PlayerSheetIsAvailableWhateverTheUnlockAndTheAffability) {
    const AvailableCase cases[] = {
        {"no condition", Ds(1, 2), [](DsBaseInfo&, GameState&) {}, true},
        {"character locked", Ds(1, 2),
         [](DsBaseInfo&, GameState& s) { s.Character.CharacterList[1].IsUnlock = false; }, true},
        {"affability below the threshold", Ds(1, 2),
         [](DsBaseInfo& i, GameState&) { i.affinitythreshold = 5; }, true},
        {"character dead", Ds(1, 2),
         [](DsBaseInfo&, GameState& s) { s.Character.CharacterList[1].IsAlive = false; }, false},
        {"character dead, the resurrection sheet", ResurrectionDs,
         [](DsBaseInfo&, GameState& s) { s.Character.CharacterList[4].IsAlive = false; }, true},
        {"begin article not finished", Ds(1, 2),
         [](DsBaseInfo& i, GameState&) { i.beginchapterid = 2001; }, false},
        {"enabling item not collected", Ds(1, 2),
         [](DsBaseInfo& i, GameState&) { i.enabledbyitemid = 10001; }, false},
        {"disabling sheet finished", Ds(1, 2),
         [](DsBaseInfo& i, GameState& s) {
             i.disabledbydsid = Ds(7, 2);
             s.Chat.ChatList[1].FinishedDialogList.push_back(Ds(7, 2));
             s.Chat.ChatList[1].FinishedSentenceList.push_back({});
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayManager::Destroy();
        RulesTest::TearDown();
        SetUp();
        setup.Items->items = {ItemData{10001, false, 0, "", "", {}}};
        DsBaseInfo info = Info(c.dsid, DSTriggerType::TRI_PLAYER);
        c.edit(info, state());
        AddLinearSheet(info, {"有空吗"});
        Start();
        std::vector<int> available;
        Gm().EventMgr->GetAvailablePlayerDsList(DialogSheetData::GetCharacterIDFrom(c.dsid),
                                                available);
        EXPECT_EQ(available, c.available ? std::vector<int>{c.dsid} : std::vector<int>{});
    }
}

// The cleanup removes one finished sheet each frame, the later one first: Ds(2, 2) goes in the
// first frame and Ds(1, 2) in the second. Ds(3, 2) is unfinished and stays.
TEST_F(GameEventManagerTest, FinishedPlayerSheetsLeaveTheirPoolOnePerFrame) {
    AddLinearSheet(Info(Ds(1, 2), DSTriggerType::TRI_PLAYER), {"一"});
    AddLinearSheet(Info(Ds(2, 2), DSTriggerType::TRI_PLAYER), {"二"});
    AddLinearSheet(Info(Ds(3, 2), DSTriggerType::TRI_PLAYER), {"三"});
    // As after a restart from the save made on the sheets' starts.
    for (int serial : {1, 2}) {
        state().Chat.ChatList[1].FinishedDialogList.push_back(Ds(serial, 2));
        state().Chat.ChatList[1].FinishedSentenceList.push_back({{0}});
    }
    Start();
    Run(1.0 / 60.0);
    EXPECT_EQ(Gm().State().Event.WaitToTriggerPlayerDsHs.Items(),
              (std::vector<int>{Ds(1, 2), Ds(3, 2)}));
    Run(1.0 / 60.0);
    EXPECT_EQ(Gm().State().Event.WaitToTriggerPlayerDsHs.Items(), (std::vector<int>{Ds(3, 2)}));
}

TEST_F(GameEventManagerTest, FinishedItemSheetLeavesItsPoolAndReadsAsPlayed) {
    const int itemDs = Ds(1, 2, DSType::DS_BRANCH);
    AddLinearSheet(Info(itemDs, DSTriggerType::TRI_ITEM), {"车票是你的吗"});
    setup.Items->items = {ItemData{20001, false, 0, "车票", "", {itemDs}}};
    // The link is needed in both directions: the item lists its sheets, and this index leads from
    // the sheet back to its item.
    setup.Index->DsIdItemIdDic.Set(itemDs, 20001);
    state().Item.ItemStateDic.Set(20001, static_cast<int>(ItemAndTermState::COLLECTED));
    // As after a restart from the save made on the sheet's start.
    state().Chat.ChatList[1].FinishedDialogList.push_back(itemDs);
    state().Chat.ChatList[1].FinishedSentenceList.push_back({{0}});
    Start();
    // Until the first frame has cleaned the pool, the sheet still reads as waiting although it is
    // in the finished list. Membership of the pool wins over having been played.
    EXPECT_EQ(Gm().GetItemDsState(itemDs), ItemDsState::WAIT);
    Run(1.0 / 60.0);
    EXPECT_FALSE(Gm().EventMgr->WaitToTriggerItemDsHsContainsDs(itemDs));
    EXPECT_EQ(Gm().GetItemDsState(itemDs), ItemDsState::TRIGGERED);
}

}  // namespace
}  // namespace fog::test
