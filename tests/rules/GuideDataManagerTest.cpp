/*
 * Guide steps are requested by broadcast and closed by broadcast, and these tests check what the
 * manager does between the two. A request reaches the guide window double, which records what it
 * was asked to show. The hide event then makes the manager record the step as done, run the
 * callback of a forced step and start the wait for a chained one. The guide data must be in the
 * setup before Start.
 */
#include "core/EventNames.h"
#include "platform/base/FrameTime.h"
#include "rules/GuideDataManager.h"
#include "rules/PlayerStateManager.h"
#include "rules/RulesTestSupport.h"

namespace fog::test {
namespace {

class GuideDataManagerTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        auto step = [](int id, int nextId, int delay, int forced) {
            GuideDataListItem item;
            item.Id = id;
            item.NextId = nextId;
            item.Delay = delay;
            item.IsForced = forced;
            return item;
        };
        // The values are id, next id, delay and forced; a next id of 0 ends the chain. The wait
        // after step 3 is the delay of the step that follows: 3 has 0, 4 has 2, so the chain goes
        // on 2 s after 3 closes.
        setup.GuideData->GuideDataList = {step(3, 4, 0, 0), step(4, 0, 2, 1), step(5, 0, 0, 0),
                                          step(6, 0, 0, 1), step(19, 0, 0, 0)};
    }
    void Request(int id, Action callback = {}, Action next = {}) {
        Messenger::Broadcast(EventNames::MSG_SHOW_GUIDE, id, std::move(callback), std::move(next));
    }
    // The guide window closes and says so.
    void Close() {
        // Cleared before the broadcast, so that listeners already find the window closed.
        guide.Showing = false;
        Messenger::Broadcast(EventNames::MSG_HIDE_GUIDE);
    }
    const std::vector<int>& Done() { return Gm().PlayerMgr->GuideDoneIdList(); }
};

TEST_F(GuideDataManagerTest, StepIsShownOnceAndIgnoredAfterItClosed) {
    Start();
    Request(5);
    EXPECT_EQ(guide.Shown, std::vector<int>{5});
    Close();
    EXPECT_TRUE(Gm().GuideDataMgr->IsIndexIdGuided(5));
    Request(5);
    EXPECT_EQ(guide.Shown, std::vector<int>{5});
    EXPECT_EQ(Done(), std::vector<int>{5});
}

struct ForcedCase {
    int step;
    int callbackRuns;
};

TEST_F(GuideDataManagerTest, CallbackRunsOnCloseOnlyForForcedSteps) {
    Start();
    for (const ForcedCase c : {ForcedCase{5, 0}, ForcedCase{6, 1}}) {
        SCOPED_TRACE(c.step);
        int runs = 0;
        Request(c.step, [&runs]() { ++runs; });
        Close();
        EXPECT_EQ(runs, c.callbackRuns);
    }
}

TEST_F(GuideDataManagerTest, ChainedStepFollowsAfterItsDelayInRealTime) {
    Start();
    // A scale of 0 stops scaled game time, so the chain can only go on if its delay counts real
    // time.
    FrameTime::SetTimeScale(0.0f);
    int nextRuns = 0;
    Request(3, {}, [&nextRuns]() { ++nextRuns; });
    Close();
    Run(1.9);
    EXPECT_EQ(nextRuns, 0);
    Run(0.2);
    EXPECT_EQ(nextRuns, 1);
    Run(5);
    EXPECT_EQ(nextRuns, 1);
}

TEST_F(GuideDataManagerTest, ChainedStepRunsTheNextStepCallbackStoredWhenItsDelayEnds) {
    Start();
    std::vector<std::string> runs;
    Request(3, {}, [&runs]() { runs.push_back("first"); });
    Close();
    Run(1);
    // A later request replaces the stored callbacks while the chain waits.
    Request(5, {}, [&runs]() { runs.push_back("later"); });
    // 1 + 1.1 = 2.1 s since step 3 closed: the request for step 5 neither restarted nor cancelled
    // the 2 s wait.
    Run(1.1);
    EXPECT_EQ(runs, std::vector<std::string>{"later"});
}

TEST_F(GuideDataManagerTest, RequestWhileAnotherStepShowsReplacesIt) {
    Start();
    Request(5);
    Request(6);
    // The window is not told to show step 6 while 5 is up, but the current step has changed, so
    // closing records 6 and leaves 5 out.
    EXPECT_EQ(guide.Shown, std::vector<int>{5});
    Close();
    EXPECT_EQ(Done(), std::vector<int>{6});
    EXPECT_EQ(Gm().GuideDataMgr->CurGuideData()->Id, 6);
}

TEST_F(GuideDataManagerTest, PositionRequestShowsAStepAgainEvenWhenDone) {
    Start();
    Messenger::Broadcast(EventNames::MSG_SHOW_GUIDE_POSITION, 19, Vector3{-2.14f, 3.3f, 0.0f});
    Close();
    Messenger::Broadcast(EventNames::MSG_SHOW_GUIDE_POSITION, 19, Vector3{1.0f, 2.0f, 0.0f});
    Close();
    EXPECT_EQ(guide.Shown, (std::vector<int>{19, 19}));
    EXPECT_EQ(guide.LastPosition, (Vector3{1.0f, 2.0f, 0.0f}));
    // The list takes a repeated step twice, so its size is not the number of different steps done.
    EXPECT_EQ(Done(), (std::vector<int>{19, 19}));
}

TEST_F(GuideDataManagerTest, StepMissingFromTheGuideDataShowsNothing) {
    Start();
    Request(77);
    EXPECT_TRUE(guide.Shown.empty());
    EXPECT_EQ(Gm().GuideDataMgr->GetGuideDataById(77), nullptr);
}

TEST_F(GuideDataManagerTest, DestroyingTheGameCancelsAWaitingChainedStep) {
    Start();
    int nextRuns = 0;
    Request(3, {}, [&nextRuns]() { ++nextRuns; });
    Close();
    GameplayManager::Destroy();
    Run(3);
    EXPECT_EQ(nextRuns, 0);
}

}  // namespace
}  // namespace fog::test
