/*
 * Tests delayed calls against a simulated clock, with no real waiting. Each frame first advances
 * the time and then ticks the timers, so a call can fire in the very frame that reaches its due
 * time. Clock and timers are global, hence the reset on both sides of every test.
 */
#include "platform/base/Timers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/FrameTime.h"

namespace fog {
namespace {

class TimersTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameTime::Reset();
        Timers::Clear();
    }
    void TearDown() override {
        FrameTime::Reset();
        Timers::Clear();
    }
    void Frame(double seconds) {
        FrameTime::Advance(seconds);
        Timers::Tick();
    }
    std::vector<std::string> fired;
};

TEST_F(TimersTest, UnscaledCallsRunWhileTimeScaleIsZeroAndScaledOnesWait) {
    FrameTime::SetTimeScale(0.0f);
    Timers::After(1.0, [&] { fired.push_back("unscaled"); }, TimeKind::Unscaled);
    Timers::After(1.0, [&] { fired.push_back("scaled"); }, TimeKind::Scaled);
    // 90 frames make 1.5 unscaled seconds, but scaled time stands still at scale zero.
    for (int i = 0; i < 90; ++i) Frame(1.0 / 60.0);
    EXPECT_EQ(fired, std::vector<std::string>{"unscaled"});
    FrameTime::SetTimeScale(1.0f);
    // One frame more than the 60 that make a second, as margin for rounding in the sum of 1/60
    // steps.
    for (int i = 0; i < 61; ++i) Frame(1.0 / 60.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"unscaled", "scaled"}));
}

TEST_F(TimersTest, DueCallsRunInDueOrderAndCallsAddedWhileTickingWait) {
    Timers::After(0.5, [&] { fired.push_back("late"); });
    Timers::After(0.2, [&] {
        fired.push_back("early");
        Timers::After(0.0, [&] { fired.push_back("added"); });
    });
    const auto cancelled = Timers::After(0.1, [&] { fired.push_back("cancelled"); });
    Timers::Cancel(cancelled);
    // Passes both due times in one tick, so the order comes from the due times and not from the
    // order of adding.
    Frame(1.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"early", "late"}));
    // No time passes, yet the zero-delay call runs because this is a new tick.
    Frame(0.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"early", "late", "added"}));
}

}  // namespace
}  // namespace fog
