// The bot's reading of a text player's transcript: how long a wait must last, the deaths and
// the words a later screen must show, and where the script's story parts begin.
#include "BotPlan.h"

#include <gtest/gtest.h>

#include "BotClock.h"

namespace fog {
namespace {

const char* const kTranscript = R"(> open N
chat 1 N
  1) 你是谁？
> reply 1
* 20:00:05 [65793#3] N: 读完它。
> wait 920
wait 920 s -> 2026-12-23 23:07:24
* 22:52:05 characters: dead [5 卫然, 9 邵小川] revived [5 卫然]
* 22:52:05 [5308673#0] N: 卫然死了。
* 22:52:20 [5308673#1] me: 我知道。
> wait 600
wait 600 s -> 2026-12-24 00:05:00
* 23:59:50 [5308674#0] 苏岚: 过了零点。
> wait 30
wait 30 s -> 2026-12-24 00:10:00
)";

TEST(BotPlanTest, WaitsLastUpToTheirLastEventAndStepsCarryWhatTheScreenMustShow) {
    std::string error;
    const std::vector<BotStep> plan = ReadBotPlan(kTranscript, error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(plan.size(), 5u);
    EXPECT_EQ(plan[1].text, "你是谁？");
    ASSERT_EQ(plan[1].said.size(), 1u);
    EXPECT_EQ(plan[1].said[0], (std::pair<std::string, std::string>{"N", "读完它。"}));

    // The wait began at 22:52:04; its events came 1 and 16 s in, the player's own line
    // counts as one.
    EXPECT_DOUBLE_EQ(plan[2].seconds, 26);
    EXPECT_TRUE(plan[2].deathsChanged);
    EXPECT_EQ(plan[2].dead, (std::vector<std::string>{"卫然", "邵小川"}));
    EXPECT_EQ(plan[2].revived, (std::vector<std::string>{"卫然"}));
    ASSERT_EQ(plan[2].said.size(), 1u);  // "me" is the player
    EXPECT_EQ(plan[2].said[0].first, "N");

    // Across midnight: began 23:55:00, the event 290 s in.
    EXPECT_DOUBLE_EQ(plan[3].seconds, 300);
    // A wait that brought nothing is a short look.
    EXPECT_DOUBLE_EQ(plan[4].seconds, 10);
    EXPECT_EQ(plan[4].ordinal, 4);
}

// At the real pace: N's conversation ends 20 s into a wait that the plan cuts to 30 s, and
// the next one is due a minute after it ended, right as the next wait begins; that wait's
// lines come 0 to 24 s in, so the plan cuts it to 34 s.
const char* const kRealPace = R"(> close
closed chat 10 莫白
> wait 80
wait 80 s -> 2026-12-23 20:38:35
* 20:37:17 [262401#8] N: 好。
* 20:37:35 end [262401] 1 N
> close
closed chat 1 N
> wait 620
wait 620 s -> 2026-12-23 20:48:55
* 20:38:35 start [327937] 1 N
* 20:38:59 [327937#2] N: 售票存根，四十张。
> open N
chat 1 N
)";

TEST(BotPlanTest, WaitsNeverEndAheadOfTheTranscriptsClock) {
    std::string error;
    const std::vector<BotStep> plan = ReadBotPlan(kRealPace, error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(plan.size(), 5u);
    EXPECT_DOUBLE_EQ(plan[1].seconds, 30);
    EXPECT_DOUBLE_EQ(plan[3].seconds, 34);
    EXPECT_DOUBLE_EQ(plan[3].at, 80);
    EXPECT_DOUBLE_EQ(plan[4].at, 700);

    // A bot whose every tap takes 2 s: the second conversation starts a minute after the
    // first ended on its clock, so N's last line comes at 22 + 60 + 24 s. The two cut waits
    // alone would have it open the chat at 68 s, before N began.
    BotClock clock;
    double now = 0;
    clock.Begin(plan[0], now);
    for (const BotStep& step : plan) {
        clock.Step(step, now);
        now += step.kind == BotStep::Kind::Wait ? clock.WaitSeconds(step, now) : 2;
    }
    EXPECT_GE(now - 2, 2 + 20 + 60 + 24);

    // After a restart the transcript's clock is set against the bot's at the step resumed,
    // however far apart the two ran before: the next wait is the plan's own.
    BotClock resumed;
    resumed.Begin(plan[2], 5000);
    resumed.Step(plan[3], 5002);
    EXPECT_DOUBLE_EQ(resumed.WaitSeconds(plan[3], 5002), 34);
}

TEST(BotPlanTest, ChapterMarksNameTheCommandTheyComeBefore) {
    const auto marks = ReadChapterMarks(
        "# The story.\n# ---- Prologue\nopen N\n#> chat 1 N\nreply 1\n\n"
        "# ---- Chapter 1: the message.\nwait 60\n");
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0], (std::pair<int, std::string>{0, "Prologue"}));
    EXPECT_EQ(marks[1], (std::pair<int, std::string>{2, "Chapter 1"}));
}

}  // namespace
}  // namespace fog
