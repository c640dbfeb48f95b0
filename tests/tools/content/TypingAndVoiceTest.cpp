/*
 * Loads a small story from StoryFixture through ContentTool::Load and checks what the fields in
 * characters.txt do to it: typing speed and pause are worked into the lines' delays, and the voice
 * rules yield warnings. A further lint compares what the player says with what the story has shown
 * so far. Files are set first, then Write() hands the story to Load. Messages are compared as
 * whole lines, so their positions depend on the exact text set here.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ContentTool.h"
#include "StoryFixture.h"

namespace fog::content {
namespace {

using testing::StoryFixture;

// The fixture's characters, with extra fields for characters 1 (N) and 3 (周可可).
std::string Characters(const std::string& n, const std::string& keke) {
    std::string out = StoryFixture::BaseStory()["characters.txt"];
    auto add = [&](const std::string& header, const std::string& fields) {
        const auto at = out.find(header);
        out.insert(out.find('\n', at + header.size() + 1) + 1, fields);
    };
    add("=== character 1\nname: N", n);
    add("=== character 3\nname: 周可可", keke);
    return out;
}

// The sheet must be in the model, as the search result is used directly; the returned reference
// lives only as long as the model.
const SentenceData& Line(const StoryModel& model, int dsid, int sid) {
    const auto sheet = std::find_if(model.sheets.begin(), model.sheets.end(),
                                    [dsid](const SheetSource& s) { return s.data.dsid == dsid; });
    return sheet->data.sentences.at(sid);
}

// The fixture's tuning types 0.1 s a character; N types slowly and pauses, 周可可 types fast.
TEST(TypingSpeed, CompilesIntoEachLinesDelay) {
    StoryFixture story;
    story.Set("characters.txt", Characters("typing: 0.5\npause: 3\n", "typing: 0\n"));
    story.Set("x.txt",
              "=== sheet N:2:main\nstart: character\nafter-sheet: N:1:main\n\n"
              "N: 你好。\n"
              "N: 等一下。 | delay 2\n"
              "> 嗯\n"
              "N: | picture ferry\n\n"
              "=== sheet 周可可:2:main\nstart: character\nafter-sheet: 周可可:1:main\n\n"
              "周可可: 哈喽！\n"
              "周可可: 我跟你说啊我跟你说啊我跟你说啊我跟你说 | delay 5\n");
    Diagnostics diag;
    const StoryModel model = ContentTool::Load(story.Write(), diag);
    ASSERT_FALSE(diag.HasErrors()) << ::testing::PrintToString(diag.Lines());
    const int n = 131329, keke = 131841;
    struct Case {
        int dsid, sid, delay;
    };
    // A delay is the line's own value plus the pause plus the characters times the difference from
    // the tuning's speed, rounded. For N that is 0.5 − 0.1 = 0.4 s: 4 characters give 1.6, so 2,
    // and 2 + 3 + 2 = 7. The long line has 19 characters; −1.9 rounds to −2 and 5 becomes 3.
    for (const Case& c : {Case{n, 0, 3 + 1},        // 3 characters × 0.4 s more, rounded
                          Case{n, 1, 2 + 3 + 2},    // its own delay, the pause, 4 × 0.4 s
                          Case{n, 2, 0},            // the player's reply is untouched
                          Case{n, 3, 3},            // a picture: the pause only
                          Case{keke, 0, 0},         // 3 × −0.1 s rounds to nothing
                          Case{keke, 1, 5 - 2}}) {  // 20 × −0.1 s off its own delay
        EXPECT_EQ(Line(model, c.dsid, c.sid).delay, c.delay) << c.dsid << " " << c.sid;
    }
    // The time-out check sees the compiled delays.
    story.Set("y.txt",
              "=== sheet N:3:main\nstart: character\nafter-sheet: N:1:main\ntimeout: 5\n\n"
              "N: 你好。\nN: 再见。\n");
    // The sheet's six characters take 0.6 s at the tuning's speed, so only the compiled delays, 4
    // s a line, can bring the time past 5 s.
    const auto lines = [&] {
        Diagnostics d;
        ContentTool::Load(story.Write(), d);
        return d.Lines();
    }();
    EXPECT_TRUE(std::find(lines.begin(), lines.end(),
                          story.Shown("y.txt") +
                              ":1:1: warning: the time-out (5 s) is shorter than the sheet's "
                              "shortest typing time (9 s)") != lines.end())
        << ::testing::PrintToString(lines);
}

TEST(TypingSpeed, BadValuesAreErrors) {
    StoryFixture story;
    story.Set("characters.txt", Characters("typing: fast\n", "pause: -2\n"));
    Diagnostics diag;
    ContentTool::Load(story.Write(), diag);
    const auto lines = diag.Lines();
    const std::string file = story.Shown("characters.txt");
    // The column points at the value: 'typing: ' is 8 characters long, so 9. One load must report
    // both errors.
    for (const std::string& expected :
         {file + ":4:9: error: 'typing' is the seconds one character of text takes to type, as "
                 "in 'typing: 0.3'",
          file + ":13:8: error: 'pause' is a number of seconds, 0 or more"})
        EXPECT_TRUE(std::find(lines.begin(), lines.end(), expected) != lines.end())
            << expected << "\n"
            << ::testing::PrintToString(lines);
}

// Each rule and the line that breaks it; lines that keep the rules say nothing.
TEST(VoiceLint, WarnsAboutLinesOutOfVoice) {
    StoryFixture story;
    story.Set("characters.txt",
              Characters("ends-with: 。\n", "never-uses: punctuation\nnever-ends-with: 吗\n"));
    story.Set("x.txt",
              "=== sheet N:2:main\nstart: character\nafter-sheet: N:1:main\n\n"
              "N: 读完它。\n"
              "N: 读完它\n"
              "N: | picture ferry\n"
              "> 好！\n\n"
              "=== sheet 周可可:2:main\nstart: character\nafter-sheet: 周可可:1:main\n\n"
              "周可可: 哈喽 在吗\n"
              "周可可: 你好，在\n"
              "周可可: 在 真的\n");
    Diagnostics diag;
    ContentTool::Load(story.Write(), diag);
    std::vector<std::string> warnings;
    for (const auto& l : diag.Lines())
        if (l.find("warning") != std::string::npos)
            warnings.push_back(l);
    const std::string file = story.Shown("x.txt");
    const std::string rules = story.Shown("characters.txt");
    EXPECT_EQ(
        warnings,
        (std::vector<std::string>{
            story.Shown("sheets.txt") + ":15:1: warning: 周可可 never writes ！ (" + rules + ":13)",
            file + ":6:1: warning: N's lines end with 。 (" + rules + ":4)",
            file + ":14:1: warning: 周可可's lines never end with 吗 (" + rules + ":13)",
            file + ":15:1: warning: 周可可 never writes ， (" + rules + ":13)"}));
}

// The player names the ticket before anything has shown it; once its article is open they
// may, and a person (a folder) they may always name.
TEST(KnowledgeLint, WarnsWhenThePlayerNamesWhatTheyHaveNotSeen) {
    StoryFixture story;
    story.Set("x.txt",
              "=== item 20002\ntitle: 船票\nin: 20099\nunlocked: yes\n\n"
              "=== article 2001\ntitle: 二\n\n<clue itemid=20002>票</clue>\n\n"
              "=== sheet N:2:main\nstart: character\nafter-article: 1001\nopens: 2001\n\n"
              "N: 还有事吗？\n> 船票在哪？\n> 叶秋云在哪？\nN: 读吧。\n\n"
              "=== sheet N:3:main\nstart: character\nafter-article: 2001\n\n"
              "N: 读完了？\n> 船票我看到了。\n");
    Diagnostics diag;
    ContentTool::Load(story.Write(), diag);
    std::vector<std::string> warnings;
    for (const auto& l : diag.Lines())
        if (l.find("warning") != std::string::npos)
            warnings.push_back(l);
    // 'unlocked: yes' on the item does not count as having been shown. The second sheet follows
    // article 2001, whose clue carries item 20002, so naming the ticket there raises nothing.
    EXPECT_EQ(warnings, std::vector<std::string>{
                            story.Shown("x.txt") +
                            ":17:1: warning: the player names '船票' (item 20002), which they may "
                            "not have seen yet: on the way N:1:main → article 1001 → N:2:main "
                            "nothing has shown it"});
}

}  // namespace
}  // namespace fog::content
