#include <gtest/gtest.h>

#include <sstream>

#include "ContentTool.h"
#include "PaceSimulator.h"
#include "StoryFixture.h"
#include "StoryStats.h"

namespace fog::content {
namespace {

using testing::StoryFixture;

using testing::Tool;

// The words of the output line that starts with `first`, or nothing.
std::vector<std::string> Row(const std::string& text, const std::string& first) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string w; words >> w;)
            row.push_back(w);
        if (!row.empty() && row[0] == first)
            return row;
    }
    return {};
}

TEST(StoryStats, CountsHanziOnly) {
    for (const auto& [text, count] : std::vector<std::pair<std::string, int>>{
             {"", 0}, {"你好。", 2}, {"N说：OK 123", 1}, {"𠀀字", 2}, {"！？…—", 0}})
        EXPECT_EQ(StoryStats::Hanzi(text), count) << text;
}

TEST(StoryStats, FiguresPerCharacterChapterAndWhatIsUnused) {
    StoryFixture story;
    // N:1 closes the prologue; 周可可:1, N:5 and the articles N:1 opens come after it.
    auto sheets = StoryFixture::BaseStory()["sheets.txt"];
    sheets.insert(sheets.find("\n\n=== sheet 周可可"), "\n# END OF THE PROLOGUE");
    story.Set("sheets.txt", sheets);
    auto articles = StoryFixture::BaseStory()["articles.txt"];
    articles.replace(articles.find("夜航。"), std::string("夜航。").size(),
                     "夜航。<clue itemid=20009>照片</clue>");
    story.Set("articles.txt", articles);
    story.Set("x.txt", "=== item 20009\ntitle: 旧照片\nunlocked: yes\n");
    const auto r = Tool({"stats", story.Write()});
    ASSERT_EQ(r.code, 0) << r.err;
    // N: two sheets, four lines, 你好 叫我 读完它 嗯.
    EXPECT_EQ(Row(r.out, "N"), (std::vector<std::string>{"N", "2", "4", "8"})) << r.out;
    EXPECT_EQ(Row(r.out, "player"), (std::vector<std::string>{"player", "3", "12"})) << r.out;
    EXPECT_EQ(Row(r.out, "prologue"), (std::vector<std::string>{"prologue", "1", "0", "13"}))
        << r.out;
    EXPECT_EQ(Row(r.out, "chapter"), (std::vector<std::string>{"chapter", "1", "2", "2", "29"}))
        << r.out;
    EXPECT_NE(r.out.find("  character 4 韩若溪 (no sheet)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  item 20009 旧照片 (no sheet waits for it or asks for it)"),
              std::string::npos)
        << r.out;
}

// Begun at 20:00: N:6 falls in its hours (the fastest player meets it when they open, the
// typical one in their middle), and N:7's time-out cuts it after five of its nine seconds.
TEST(PaceSimulator, PlaysHoursAndTimeOutsOnTheClock) {
    StoryFixture story;
    story.Set("x.txt",
              "=== sheet N:6:main\nstart: character\nafter-sheet: 周可可:1:main\nhours: 22-22\n\n"
              "N: 晚上好。\n\n"
              "=== sheet N:7:main\nstart: character\nafter-sheet: N:6:main\ntimeout: 5\n\n"
              "N: 一 | delay 3\nN: 二 | delay 3\nN: 三 | delay 3\n");
    Diagnostics diag;
    const StoryModel model = ContentTool::Load(story.Write(), diag);
    ASSERT_FALSE(diag.HasErrors()) << ::testing::PrintToString(diag.Lines());
    const PaceSimulator::Options options;
    const auto fast = PaceSimulator::Play(model, true, options);
    const auto typical = PaceSimulator::Play(model, false, options);
    EXPECT_DOUBLE_EQ(fast.total, 2 * 3600 + 1 + 5);
    EXPECT_DOUBLE_EQ(typical.total, 2.5 * 3600 + 1 + 5);
    ASSERT_FALSE(typical.waits.empty());
    EXPECT_EQ(typical.waits.back().before, "N:6:main starts (hours 22-22)");
    EXPECT_TRUE(typical.neverPlayed.empty()) << ::testing::PrintToString(typical.neverPlayed);
    // The whole evening is the prologue's: no sheet closes it.
    ASSERT_EQ(typical.chapterSeconds.size(), 1u);
    EXPECT_DOUBLE_EQ(typical.chapterSeconds[0], typical.total);

    const auto r = Tool({"pace", story.Source(), "--start", "21:30"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("begun at 21:30"), std::string::npos) << r.out;
    EXPECT_EQ(Tool({"pace", story.Source(), "--start", "25:00"}).code, 2);
}

}  // namespace
}  // namespace fog::content
