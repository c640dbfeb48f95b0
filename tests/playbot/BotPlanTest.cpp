// The bot's reading of a text player's transcript: how long a wait must last, the deaths and
// the words a later screen must show, and where the script's story parts begin.
#include "BotPlan.h"

#include <gtest/gtest.h>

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
