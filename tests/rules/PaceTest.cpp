/*
 * Checks how the chosen pace changes the wait before a conversation, the typing time, hour
 * windows, blocked starts and events that are already scheduled. The fixture tests loop over the
 * three paces and call TearDown and SetUp at the top of each round, so that one test plays several
 * fresh games. A round sets the pace, adds its sheets, calls Start, and then reads either the
 * recorded chat calls or the list of waiting events. The pace is shared static state and has to be
 * set again for each round. Parsing of the pace names is tested at the end without a game.
 */
#include "rules/Pace.h"

#include "core/EventNames.h"
#include "platform/base/WallClock.h"
#include "rules/ChatStateManager.h"
#include "rules/GameEventManager.h"
#include "rules/RulesTestSupport.h"

namespace fog::test {
namespace {

class PaceTest : public RulesTest {
protected:
    // RulesTest::TearDown does not touch the pace, so without this a later test in the same
    // process would inherit the last pace of a loop.
    void TearDown() override {
        Pace::Set(PaceMode::Real);
        RulesTest::TearDown();
    }

    // A character who writes 300 s after a new game: two sentences typed for 8 s and 4 s,
    // then the player's answer, then a last line of 2 s.
    void AddStory() {
        DsBaseInfo info = Info(Ds(1, 2));
        info.aidelay = 300;
        SentenceData first = Ai("你在吗");
        first.delay = 8;
        SentenceData second = Ai("我有话说");
        second.delay = 4;
        SentenceData last = Ai("好");
        last.delay = 2;
        // Each inner list holds the positions of the sentences that may follow: 0 leads to 1, 1 to
        // the player's answer 2, and 2 to 3, which has none.
        AddSheet(info, {first, second, Player("在"), last}, {{1}, {2}, {3}, {}});
    }

    // Seconds from now until the chat screen has received `calls` calls, in frames of 1/60 s.
    double RunUntilCalls(std::size_t calls, double limit) {
        double elapsed = 0;
        // The limit ends the loop when a call never arrives. The result is then about `limit`,
        // which is far from the waits the cases expect.
        while (chat.Calls.size() < calls && elapsed < limit) {
            Run(1.0 / 60.0);
            elapsed += 1.0 / 60.0;
        }
        return elapsed;
    }
};

struct PlayCase {
    PaceMode mode;
    double start;   // the character's own wait
    double typing;  // the two typed sentences together
};

TEST_F(PaceTest, EachPacePlaysTheSameConversationWithItsOwnWaits) {
    const PlayCase cases[] = {
        {PaceMode::Real, 300.0, 12.0},
        {PaceMode::Compact, 60.0, 3.0},
        {PaceMode::Instant, 0.0, 0.0},
    };
    std::vector<std::string> firstOutcome;
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(Pace::Name(c.mode));
        RulesTest::TearDown();
        SetUp();
        // SetUp and TearDown leave the recorded calls in place, so the calls of the previous pace
        // would be counted again.
        chat.Calls.clear();
        Pace::Set(c.mode);
        AddStory();
        Start();
        const double start = RunUntilCalls(1, 400);
        // A frame is about 0.017 s, so the tolerance allows for about three frames.
        EXPECT_NEAR(start, c.start, 0.05);
        EXPECT_EQ(chat.Calls.front(), "typing 2");
        // The first call is still in the list, so this waits for three more. At the real pace the
        // fourth has to come 8 + 4 = 12 s after the first.
        const double typing = RunUntilCalls(4, 100);
        EXPECT_NEAR(typing, c.typing, 0.05);
        ASSERT_GE(chat.Calls.size(), 4u);
        chat.Calls.clear();
        // Sentence 2 is the player's line. The test has to give it before the last line and the
        // end can follow.
        Gm().ChatMgr->ReceiveOneChatMsg(Ds(1, 2), 2, true);
        RunUntilCalls(3, 100);
        const auto outcome = spy->Only({EventNames::MSG_DS_START, EventNames::MSG_DS_END});
        EXPECT_EQ(outcome.size(), 2u);
        EXPECT_TRUE(Gm().ChatMgr->IsDsTriggerd(Ds(1, 2)));
        // The first round supplies the reference, and later rounds must give the same events in
        // the same order.
        if (firstOutcome.empty())
            firstOutcome = outcome;
        EXPECT_EQ(outcome, firstOutcome);
    }
}

TEST_F(PaceTest, RealPaceKeepsHourWindowsWhileTheOthersOpenThemAtOnce) {
    for (PaceMode mode : {PaceMode::Real, PaceMode::Compact, PaceMode::Instant}) {
        SCOPED_TRACE(Pace::Name(mode));
        RulesTest::TearDown();
        SetUp();
        chat.Calls.clear();
        Pace::Set(mode);
        // Holds the start back, so that the event stays in the waiting list and its trigger time
        // can be read.
        root.CanStart = false;
        DsBaseInfo evening = Info(Ds(1, 2));
        evening.begintime = 20;
        evening.entime = 22;
        AddLinearSheet(evening, {"晚上好"});
        DsBaseInfo morning = Info(Ds(2, 3), DSTriggerType::TRI_PLAYER);
        morning.begintime = 8;
        morning.entime = 8;
        AddLinearSheet(morning, {"早上好"});
        Start();
        const auto& events = Gm().State().Event.WaitToTriggerAIDsEventList.list;
        ASSERT_EQ(events.size(), 1u);
        const DateTime due = events.front().triggerTime.Time;
        std::vector<int> offered;
        Gm().EventMgr->GetAvailablePlayerDsList(3, offered);
        // The game starts at 10:00. At the real pace the window from 20 lies ten hours ahead and
        // the one at 8 is not open.
        if (mode == PaceMode::Real) {
            EXPECT_GE(due, DateTime::FromCivil(2026, 12, 23, 20, 0, 0));
            EXPECT_TRUE(offered.empty());
        } else {
            EXPECT_LT(due, Now());
            EXPECT_EQ(offered, std::vector<int>{Ds(2, 3)});
        }
    }
}

TEST_F(PaceTest, BlockedStartIsRetriedSoonerOnlyAtInstantPace) {
    const std::pair<PaceMode, double> cases[] = {
        {PaceMode::Real, WaitSeconds},
        {PaceMode::Compact, WaitSeconds},
        {PaceMode::Instant, Pace::InstantRetry},
    };
    for (const auto& [mode, wait] : cases) {
        SCOPED_TRACE(Pace::Name(mode));
        RulesTest::TearDown();
        SetUp();
        chat.Calls.clear();
        Pace::Set(mode);
        root.CanStart = false;
        AddLinearSheet(Info(Ds(1, 2)), {"等一下"});
        Start();
        // One frame is enough for the start to be tried, refused and given a new trigger time.
        Run(1.0 / 60.0);
        const auto& events = Gm().State().Event.WaitToTriggerAIDsEventList.list;
        ASSERT_EQ(events.size(), 1u);
        EXPECT_NEAR(events.front().triggerTime.Time.SecondsSince(Now()), wait, 0.05);
    }
}

TEST_F(PaceTest, AFasterPaceChosenDuringPlayShortensWhatIsAlreadyScheduled) {
    // Seconds from now at which the 300 s start must be due after the change. A negative value
    // lies in the past, so the event is due at once.
    const std::pair<PaceMode, double> cases[] = {
        {PaceMode::Real, 300.0},
        {PaceMode::Compact, Pace::CompactWaitCap},
        {PaceMode::Instant, -1.0},
    };
    for (const auto& [mode, wait] : cases) {
        SCOPED_TRACE(Pace::Name(mode));
        RulesTest::TearDown();
        SetUp();
        Pace::Set(PaceMode::Real);  // scheduled at the written pace, then sped up
        root.CanStart = false;
        DsBaseInfo late = Info(Ds(1, 2));
        late.aidelay = 300;
        AddLinearSheet(late, {"晚点再说"});
        DsBaseInfo evening = Info(Ds(2, 3));
        evening.begintime = 20;
        evening.entime = 22;
        AddLinearSheet(evening, {"晚上好"});
        DsBaseInfo shake = Info(Ds(3, 10));
        // A sheet with this tag keeps its written 300 s at all three paces, as the last
        // expectation checks.
        shake.edittag = GameEventManager::TAG_SHAKE;
        shake.aidelay = 300;
        AddLinearSheet(shake, {"摇一摇"});
        Start();
        Pace::Set(mode);
        // No frame runs between Start and this call, so the waits still count from the starting
        // moment.
        Gm().EventMgr->CatchUpWithPace();
        auto due = [&](int dsid) {
            for (const AIDsEvent& e : Gm().State().Event.WaitToTriggerAIDsEventList.list) {
                if (e.dsid == dsid)
                    return e.triggerTime.Time.SecondsSince(Now());
            }
            // Far from the expected waits, so a missing event fails the comparisons by value.
            return -1000.0;
        };
        EXPECT_NEAR(due(Ds(1, 2)), wait, 0.01);
        EXPECT_EQ(due(Ds(2, 3)) < 0, mode != PaceMode::Real);
        EXPECT_NEAR(due(Ds(3, 10)), 300.0, 0.01);
    }
}

TEST(PaceParseTest, TakesTheChineseAndTheLatinNamesOnly) {
    const std::pair<const char*, PaceMode> accepted[] = {
        {"真实", PaceMode::Real}, {"紧凑", PaceMode::Compact},    {"即时", PaceMode::Instant},
        {"real", PaceMode::Real}, {"Compact", PaceMode::Compact}, {"INSTANT", PaceMode::Instant},
    };
    for (const auto& [text, expected] : accepted) {
        // Starts from a pace other than the expected one, so a Parse that returns true without
        // writing the result is caught.
        PaceMode mode = expected == PaceMode::Real ? PaceMode::Instant : PaceMode::Real;
        EXPECT_TRUE(Pace::Parse(text, mode)) << text;
        EXPECT_EQ(mode, expected) << text;
    }
    // A prefix, a trailing space and a doubled name are refused, so the whole text has to match. A
    // refused text must leave the mode as it was.
    for (const char* text : {"", "fast", "真", "real ", "即时即时"}) {
        PaceMode mode = PaceMode::Compact;
        EXPECT_FALSE(Pace::Parse(text, mode)) << text;
        EXPECT_EQ(mode, PaceMode::Compact) << text;
    }
}

}  // namespace
}  // namespace fog::test
