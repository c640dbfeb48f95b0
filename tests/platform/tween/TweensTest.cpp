/*
 * Checks the tween engine by moving a hand-driven clock and reading what the tweens wrote. A step
 * advances FrameTime and then ticks Tweens, so no real time passes and results can often be
 * compared exactly. Tweens reach the test's variables through getter and setter closures, and
 * callbacks append to a shared log whose order many of the tests compare. The clock, the live
 * tweens and the random generator are shared by the whole process, so the fixture resets them
 * around its tests. The easing curves are checked on their own, without the clock.
 */
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/FrameTime.h"

namespace fog {
namespace {

class TweensTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameTime::Reset();
        Tweens::Clear();
        Tweens::SeedRandom(7);
    }
    // Runs after the test body has returned, when the locals that the tween closures refer to are
    // gone. A tween left alive here would write through dead references on the next tick.
    void TearDown() override {
        Tweens::Clear();
        FrameTime::Reset();
    }
    // Quarter-second frames keep the arithmetic exact.
    void Frame(double seconds = 0.25) {
        // The clock moves first because Tick takes no time of its own; the other way round, tweens
        // would lag a frame behind.
        FrameTime::Advance(seconds);
        Tweens::Tick();
    }
    // Both closures hold the variable by reference, so it must outlive the tween, and a change
    // made from outside before the tween starts becomes its start value.
    Tween FloatTo(float& value, float end, float duration) {
        return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end,
                          duration);
    }
    std::vector<std::string> log;
};

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndHasItsShape) {
    // Steps through the enum by number, so it relies on the eases being contiguous; one added
    // after InOutBack would not be covered.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBack); ++e) {
        Ease ease = static_cast<Ease>(e);
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << e;
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << e;
        // Close to the end the curve must already be near one, which catches an ease that reaches
        // one only by a jump at the last moment.
        EXPECT_NEAR(Evaluate(ease, 0.999f), 1.0f, 0.01f) << e;
    }
    EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.3f), 0.3f);
    // By hand: 0.5² = 0.25; 1 − 0.5² = 0.75; the first half of in-out is 2 · 0.25² = 0.125; and 1
    // − 0.5³ = 0.875.
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.25f), 0.125f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutCubic, 0.5f), 0.875f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots, then settles
    // In-back first pulls behind the start, so a setter may receive values outside the range from
    // start to end.
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
}

TEST_F(TweensTest, ValuesFollowTheDefaultOutQuadAndEndExactlyInCompletionOrder) {
    // 0.1 and 0.7 have no exact float form, so adding the difference to the start could miss the
    // end by a rounding step. The exact comparison after the last frame guards against that.
    float a = 0.1f, b = 0.0f, c = 0.0f;
    FloatTo(a, 0.7f, 1.0f).OnComplete([&] { log.push_back("a"); });
    FloatTo(b, 5.0f, 0.5f).OnComplete([&] { log.push_back("b"); });
    Tween tc =
        FloatTo(c, 2.0f, 1.0f).SetEase(Ease::OutBack).OnComplete([&] { log.push_back("c"); });
    Frame();
    Frame();
    // Half of a's second has passed and out-quad gives 0.75 there, so a is 0.1 + 0.6 · 0.75 =
    // 0.55, while b's half second is over.
    EXPECT_FLOAT_EQ(a, 0.1f + 0.6f * 0.75f);
    EXPECT_EQ(b, 5.0f);
    EXPECT_EQ(log, std::vector<std::string>{"b"});
    EXPECT_TRUE(tc.IsPlaying());
    Frame();
    EXPECT_GT(c, 2.0f);  // out-back overshoot
    Frame();
    EXPECT_EQ(a, 0.7f);
    EXPECT_EQ(c, 2.0f);
    // b was created second but is shorter, so it comes first; a and c end in the same tick and
    // report in the order they were created.
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_FALSE(tc.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweensTest, VectorAndColourTweensAndTheStartValueIsReadAfterTheDelay) {
    Vector2 pos{0, 0};
    Vector3 scale{1, 1, 1};
    Color color{1, 1, 1, 0};
    // Half a second of delay and one second of motion end on the sixth frame, long after the other
    // two tweens, which finish on the second.
    Tweens::To([&] { return pos; }, [&](Vector2 v) { pos = v; }, Vector2{100, -50}, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f);
    Tweens::To([&] { return scale; }, [&](Vector3 v) { scale = v; }, Vector3{2, 2, 2}, 0.5f)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return color; }, [&](Color v) { color = v; }, Color{1, 0, 0, 1}, 0.5f)
        .SetEase(Ease::Linear);
    Frame();
    pos = {20, 0};  // moved during the delay: the tween starts from here
    Frame();
    EXPECT_EQ(scale, (Vector3{2, 2, 2}));
    EXPECT_EQ(color, (Color{1, 0, 0, 1}));
    Frame();
    // A quarter of the way from the moved start: 20 + 80 · 0.25 = 40 and 0 − 50 · 0.25 = −12.5.
    // Had the start been read at creation, x would be 25.
    EXPECT_EQ(pos, (Vector2{40, -12.5f}));
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(pos, (Vector2{100, -50}));
}

TEST_F(TweensTest, KillCompleteAndTargets) {
    float x = 0, y = 0, z = 0, w = 0;
    int owner = 0, other = 0;
    Tween tx = FloatTo(x, 10, 1).OnComplete([&] { log.push_back("x done"); }).OnKill([&] {
        log.push_back("x killed");
    });
    Tween ty = FloatTo(y, 10, 1).OnComplete([&] { log.push_back("y done"); }).OnKill([&] {
        log.push_back("y killed");
    });
    FloatTo(z, 10, 1).SetTarget(&owner).OnComplete([&] { log.push_back("z done"); });
    FloatTo(w, 10, 1).SetTarget(&other);
    Frame();
    float xAtKill = x;
    // A plain kill leaves the value where it stands, here 10 · (1 − 0.75²) = 4.375, and runs only
    // the kill callback. With true, the tween first jumps to its end and runs the completion
    // callback, then the kill callback.
    tx.Kill();
    ty.Kill(true);
    // The target serves as an identity, so the address of a plain int will do. The result is the
    // number of tweens that matched.
    EXPECT_EQ(Tweens::Kill(&owner, true), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"x killed", "y done", "y killed", "z done"}));
    EXPECT_EQ(y, 10.0f);
    EXPECT_EQ(z, 10.0f);
    Frame();
    EXPECT_EQ(x, xAtKill);
    EXPECT_TRUE(Tweens::IsTweening(&other));
    EXPECT_FALSE(Tweens::IsTweening(&owner));
    tx.Kill(true);  // a dead handle does nothing
    tx.Complete();
    // Still the four entries from before: neither call on the dead handle ran a callback again.
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(Tweens::Complete(&other), 1);
    EXPECT_EQ(w, 10.0f);

    // Complete before the delay has passed still reads the start value and lands on the end.
    float v = 3;
    Tween late = FloatTo(v, 9, 1).SetDelay(5).OnStart([&] { log.push_back("late start"); });
    late.Complete();
    EXPECT_EQ(v, 9.0f);
    EXPECT_EQ(log.back(), "late start");
}

TEST_F(TweensTest, CallbacksMayKillTweensAndTweensMadeDuringATickStartOnTheNext) {
    float a = 0, b = 0, c = 0;
    // Declared empty because the first tween's callback names it before its tween exists; the
    // capture by reference sees the later assignment.
    Tween tb;
    FloatTo(a, 1, 0.25f).OnComplete([&] {
        log.push_back("a");
        tb.Kill();
        FloatTo(c, 1, 0.25f).OnComplete([&] { log.push_back("c"); });
    });
    tb = FloatTo(b, 1, 0.25f).OnComplete([&] { log.push_back("b"); });
    // The callback refers to the handle being initialised, which works because it first runs in a
    // tick, after the assignment. The tween then ends itself from inside its own update.
    Tween self = FloatTo(a, 1, 1).OnUpdate([&] { self.Kill(); });
    Frame();
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    // b comes after a in the tick, so the kill in a's callback reaches it before it is advanced.
    // Otherwise it would have finished in this same frame.
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(c, 0.0f);  // created in the tick: not advanced yet
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweensTest, UnscaledTweensAndDelayedCallsRunWhileTheTimeScaleIsZero) {
    FrameTime::SetTimeScale(0.0f);
    float scaled = 0, unscaled = 0;
    FloatTo(scaled, 1, 0.5f);
    FloatTo(unscaled, 1, 0.5f).SetUnscaled(true);
    Tweens::DelayedCall(
        0.5f, [&] { log.push_back("unscaled call"); }, TimeKind::Unscaled);
    Tweens::DelayedCall(0.5f, [&] { log.push_back("scaled call"); });
    Frame();
    Frame();
    // Two frames add 0.5 s of unscaled time but no scaled time, so just one tween and one call
    // have come due.
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_EQ(log, std::vector<std::string>{"unscaled call"});
    // At double scale a single 0.25 s frame is worth 0.5 s, the full length of the scaled tween
    // and call.
    FrameTime::SetTimeScale(2.0f);
    Frame();
    EXPECT_EQ(scaled, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"unscaled call", "scaled call"}));
}

TEST_F(TweensTest, SequencesPlayAppendIntervalCallbackJoinAndInsertInTimeOrder) {
    float a = 0, b = 0, c = 0, d = 0;
    // The text is copied into the callback because the argument is gone long before the callback
    // runs.
    auto mark = [&](const std::string& s) { return [this, s] { log.push_back(s); }; };
    Sequence seq = Tweens::NewSequence();
    // Timeline: a runs from 0 to 0.5, the gap lasts until 0.75, where the callback sits, and b
    // runs from 0.75 to 1.25. Join starts c together with b, so it ends at 1.0, and Insert puts d
    // at 0 without moving the others. The latest end gives the duration of 1.25.
    seq.Append(FloatTo(a, 1, 0.5f).SetEase(Ease::Linear).OnComplete(mark("a")))
        .AppendInterval(0.25f)
        .AppendCallback(mark("cb"))
        .Append(FloatTo(b, 1, 0.5f).SetEase(Ease::Linear).OnComplete(mark("b")))
        .Join(FloatTo(c, 1, 0.25f).SetEase(Ease::Linear).OnComplete(mark("c")))
        .Insert(0.0f, FloatTo(d, 1, 0.25f).SetEase(Ease::Linear).OnComplete(mark("d")));
    seq.OnComplete(mark("seq"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
    EXPECT_EQ(Tweens::ActiveCount(), 1u);  // the children belong to the sequence
    Frame();
    EXPECT_EQ(a, 0.5f);
    EXPECT_EQ(log, std::vector<std::string>{"d"});
    b = 7;  // b's start value is read when the sequence reaches it
    Frame();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"d", "a", "cb"}));
    // The sequence stands exactly at b's start: the callback placed at that time has run, but b
    // has not moved yet.
    EXPECT_EQ(b, 7.0f);
    Frame();
    EXPECT_EQ(c, 1.0f);
    EXPECT_FLOAT_EQ(b, 7.0f + (1.0f - 7.0f) * 0.5f);
    Frame();
    // c ends before b although it was added later. The sequence reports last, after the child that
    // ends in the same tick.
    EXPECT_EQ(log, (std::vector<std::string>{"d", "a", "cb", "c", "b", "seq"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweensTest, CompletingOrKillingASequenceHandlesEveryChild) {
    float a = 0, b = 0;
    Sequence seq = Tweens::NewSequence();
    seq.Append(FloatTo(a, 1, 1))
        .AppendCallback([&] { log.push_back("cb"); })
        .Append(FloatTo(b, 1, 1));
    seq.OnComplete([&] { log.push_back("done"); });
    Frame();
    // Only 0.25 s has been played. Completing carries a to its end, runs the callback that was
    // still ahead, takes b through a run it had not begun, and then reports the sequence as done.
    seq.Complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"cb", "done"}));

    float c = 0;
    Tween child = FloatTo(c, 1, 1);
    Sequence killed = Tweens::NewSequence();
    // The handle still names the tween after it joins the sequence, so it can show that killing
    // the sequence ends the child too.
    killed.Append(child).AppendCallback([&] { log.push_back("never"); });
    Frame();
    killed.Kill();
    Frame();
    Frame();
    EXPECT_FALSE(child.IsActive());
    // Both entries come from the first sequence, as the log is not cleared in between.
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweensTest, KillingATargetReachesIntoSequences) {
    int node = 0;
    float moved = 0, other = 0;
    // Counts the writes, because the value alone would not reveal a setter called again with the
    // same number.
    int sets = 0;
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::To([&] { return moved; },
                          [&](float v) {
                              moved = v;
                              ++sets;
                          },
                          1.0f, 1.0f)
                   .SetTarget(&node))
        .Join(FloatTo(other, 1, 1))
        .AppendCallback([&] { log.push_back("after"); });
    Frame();
    int setsBefore = sets;
    EXPECT_TRUE(Tweens::IsTweening(&node));
    // Just the child is counted and removed; the sequence keeps its timing, so the joined tween
    // and the callback at 1 s still run.
    EXPECT_EQ(Tweens::Kill(&node), 1);
    EXPECT_FALSE(Tweens::IsTweening(&node));
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(sets, setsBefore);  // the gone node is never touched again
    EXPECT_EQ(other, 1.0f);
    EXPECT_EQ(log, std::vector<std::string>{"after"});
}

TEST_F(TweensTest, LoopsRestartYoyoAndEndless) {
    float r = 0, y = 0, e = 0;
    FloatTo(r, 1, 1).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { log.push_back("r"); });
    FloatTo(y, 1, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Tween endless = FloatTo(e, 1, 0.5f).SetEase(Ease::Linear).SetLoops(-1);
    for (int i = 0; i < 6; ++i)
        Frame();  // 1.5 s
    // At 1.5 s r is halfway through its second loop and y halfway back. e has just ended its third
    // half-second loop, and on such a boundary it reads as the start of the next one, 0.
    EXPECT_FLOAT_EQ(r, 0.5f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    EXPECT_FLOAT_EQ(e, 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(y, 0.25f);
    for (int i = 0; i < 5; ++i)
        Frame();  // 3 s
    // The last loop of r stays on the end value instead of wrapping to 0.
    EXPECT_EQ(r, 1.0f);
    EXPECT_EQ(y, 0.0f);  // a yoyo of two loops ends where it began
    EXPECT_EQ(log, std::vector<std::string>{"r"});
    for (int i = 0; i < 40; ++i)
        Frame();
    EXPECT_TRUE(endless.IsPlaying());
    // An endless tween has no last loop to run to, so completing it puts the value on the end and
    // stops it.
    endless.Complete();
    EXPECT_EQ(e, 1.0f);
    EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweensTest, ShakesStayWithinTheStrengthFadeAndReturnToTheStart) {
    float angle = 15.0f;
    std::vector<float> samples;
    Tweens::Shake([&] { return angle; }, [&](float v) { angle = v; }, 0.8f, 60.0f, 10, 0.0f, true)
        .OnUpdate([&] { samples.push_back(angle - 15.0f); });
    // 48 frames of 1/60 s make up the 0.8 s of the shake.
    for (int i = 0; i < 48; ++i)
        Frame(1.0 / 60.0);
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(angle, 15.0f);
    float early = 0, late = 0;
    int signChanges = 0;
    // The conditional on the left picks a variable to assign to, so each sample raises the peak of
    // its own half. A fading shake has the higher peak in the first half.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_LE(std::abs(samples[i]), 60.0f + 1e-3f);
        (i < samples.size() / 2 ? early : late) =
            std::max(i < samples.size() / 2 ? early : late, std::abs(samples[i]));
        if (i > 0 && (samples[i] > 0) != (samples[i - 1] > 0))
            ++signChanges;
    }
    EXPECT_GT(early, late);
    EXPECT_GE(signChanges, 4);  // with no randomness each shake swings to the other side

    // The same seed gives the same shake.
    auto run = [&](std::uint64_t seed) {
        // Seeding again before each shake is created puts both runs at the same point of the
        // random sequence.
        Tweens::SeedRandom(seed);
        Vector3 rot{};
        std::vector<float> zs;
        Tweens::Shake([&] { return rot; }, [&](Vector3 v) { rot = v; }, 0.5f, Vector3{0, 0, 45}, 10,
                      90.0f, true)
            .OnUpdate([&] { zs.push_back(rot.z); });
        // 0.5 s is 30 frames; one more absorbs rounding in 1/60, so the shake is over before the
        // locals it refers to go away.
        for (int i = 0; i < 31; ++i)
            Frame(1.0 / 60.0);
        EXPECT_EQ(rot, Vector3{});
        return zs;
    };
    EXPECT_EQ(run(3), run(3));
}

}  // namespace
}  // namespace fog
