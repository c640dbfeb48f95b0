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
    story.Set("x.txt", "=== item 20009\ntitle: 旧照片\nin: 10001\nunlocked: yes\n");
    const auto r = Tool({"stats", story.Write()});
    ASSERT_EQ(r.code, 0) << r.err;
    // N: two sheets, four lines, 你好 叫我 读完它 嗯.
    EXPECT_EQ(Row(r.out, "N"), (std::vector<std::string>{"N", "2", "4", "8"})) << r.out;
    EXPECT_EQ(Row(r.out, "player"), (std::vector<std::string>{"player", "3", "12"})) << r.out;
    EXPECT_EQ(Row(r.out, "prologue"), (std::vector<std::string>{"prologue", "1", "0", "13"}))
        << r.out;
    EXPECT_EQ(Row(r.out, "chapter"), (std::vector<std::string>{"chapter", "1", "2", "2", "31"}))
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
    // Every second is told where it went; N:7's cut leaves 3 + 1.9 s of its lines' delays.
    for (const auto* run : {&fast, &typical}) {
        double told = 0;
        for (double part : run->spent)
            told += part;
        for (double wait : run->chapterWaits)
            told += wait;
        EXPECT_NEAR(told, run->total, 1e-9);
    }
    EXPECT_NEAR(typical.characterPauses.at(1), 4.9, 1e-5);
    // The whole evening is the prologue's: no sheet closes it.
    ASSERT_EQ(typical.chapterSeconds.size(), 1u);
    EXPECT_DOUBLE_EQ(typical.chapterSeconds[0], typical.total);

    const auto r = Tool({"pace", story.Source(), "--start", "21:30"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("begun at 21:30"), std::string::npos) << r.out;
    EXPECT_EQ(Tool({"pace", story.Source(), "--start", "25:00"}).code, 2);
}

// The fastest player plays only what the end depends on: N:9 ends the story after N:8, which
// waits for N:5 (raised from an item), and opens its last page 2002; N:7 and the long article
// 2001 are there to be skipped.
TEST(PaceSimulator, FastestPlaysOnlyWhatTheEndNeeds) {
    auto play = [](bool withArticle) {
        StoryFixture story;
        story.Set("x.txt",
                  "=== sheet N:7:chat\nstart: player\nafter-article: 1001\n\n> 在吗？\n"
                  "N: 在。 | delay 30\n\n"
                  "=== sheet N:8:chat\nstart: player\nafter-sheet: N:5:branch\n\n> 然后呢？\n"
                  "N: 然后就结束了。\n\n"
                  "=== sheet N:9:main\nstart: character\nafter-sheet: N:8:chat\nends-story: yes\n"
                  "opens: 2002\n\nN: 再见。\n\n"
                  "=== article 2002\ntitle: 尾声\n\n船到了。\n");
        if (withArticle) {
            auto articles = StoryFixture::BaseStory()["articles.txt"];
            articles.replace(articles.find("title: 第一篇\n"), 0, "opens: 2001\n");
            std::string text;
            for (int i = 0; i < 300; ++i)
                text += "雾港的夜晚很长很长。";
            story.Set("articles.txt",
                      articles + "\n=== article 2001\ntitle: 长夜\n\n" + text + "\n");
        }
        Diagnostics diag;
        const StoryModel model = ContentTool::Load(story.Write(), diag);
        EXPECT_FALSE(diag.HasErrors()) << ::testing::PrintToString(diag.Lines());
        const PaceSimulator::Options options;
        return std::make_pair(PaceSimulator::Play(model, true, options),
                              PaceSimulator::Play(model, false, options));
    };
    const auto [fast, typical] = play(true);
    EXPECT_TRUE(fast.reachedEnd);
    EXPECT_FALSE(fast.playedEverything);
    EXPECT_EQ(fast.neverPlayed, std::vector<std::string>{"N:7:chat"});
    EXPECT_EQ(fast.neverRead, (std::vector<int>{4012, 2001}));
    EXPECT_TRUE(typical.neverRead.empty()) << ::testing::PrintToString(typical.neverRead);
    EXPECT_TRUE(typical.neverPlayed.empty()) << ::testing::PrintToString(typical.neverPlayed);
    // 2001's 2,700 Hanzi take the typical player nine minutes and the fastest nothing.
    const auto [fastWithout, typicalWithout] = play(false);
    EXPECT_DOUBLE_EQ(fast.total, fastWithout.total);
    EXPECT_GE(typical.total - typicalWithout.total, 9 * 60.0);
}

// The end's affinity gate opens only through an optional conversation, which its conditions
// do not name: the fastest player then plays whatever they can, and the figures say so.
TEST(PaceSimulator, FastestPlaysEverythingWhenTheEndNeedsMoreThanItsConditions) {
    StoryFixture story;
    story.Set("x.txt",
              "=== sheet N:7:chat\nstart: player\nafter-article: 1001\n\n> 在吗？\n"
              "N: 在。 | affinity 1\n\n"
              "=== sheet N:9:main\nstart: character\nafter-article: 1001\naffinity: 1\n"
              "ends-story: yes\n\nN: 再见。\n");
    Diagnostics diag;
    const StoryModel model = ContentTool::Load(story.Write(), diag);
    ASSERT_FALSE(diag.HasErrors()) << ::testing::PrintToString(diag.Lines());
    const auto fast = PaceSimulator::Play(model, true, PaceSimulator::Options{});
    EXPECT_TRUE(fast.reachedEnd);
    EXPECT_TRUE(fast.playedEverything);
    EXPECT_TRUE(fast.neverPlayed.empty()) << ::testing::PrintToString(fast.neverPlayed);
    const auto r = Tool({"pace", story.Source()});
    EXPECT_NE(r.out.find("The fastest player plays every conversation they can"), std::string::npos)
        << r.out;
}

}  // namespace
}  // namespace fog::content
