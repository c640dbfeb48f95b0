/*
 * Feeds short story texts through SourceReader::SplitText and StoryParser and compares the model
 * with hand-worked ids, child lists, attributes and article bodies. Sentences count from 0 in the
 * order they are written; the numbers beside the source strings are these indexes, and the child
 * lists refer to them. Tests on such texts first require that no error was reported, so a failure
 * prints the diagnostics and stops before a half-filled model is indexed. The last test damages
 * the real story sources instead and asks that parser and checker throw nothing.
 */
#include <gtest/gtest.h>

#include "Diagnostics.h"
#include "SourceReader.h"
#include "StoryChecker.h"
#include "StoryParser.h"

namespace fog::content {
namespace {

using Children = std::vector<std::vector<int>>;

// Parses one source text and returns the model; every diagnostic ends up in `diag`.
StoryModel ParseText(const std::string& text, Diagnostics& diag) {
    SourceFile file;
    // EXPECT and not ASSERT, because gtest's fatal assertions need a void function; after a failed
    // split the parse still runs.
    EXPECT_TRUE(SourceReader::SplitText("t.txt", text, file, diag));
    StoryModel model;
    StoryParser(diag).Parse(file, model);
    return model;
}

Children ChildrenOf(const DialogSheetData& d) {
    Children out;
    for (const auto& c : d.schildren)
        out.push_back(c.children);
    return out;
}

// The game holds a character's sheet back while affinity is below its threshold, 0 included:
// without 'affinity' a sheet has no gate, so one unkind reply does not silence the character.
TEST(StoryParser, AffinityGateOnlyWhereWritten) {
    Diagnostics diag;
    const auto model = ParseText(
        "=== sheet N:2:main\nstart: character\n\nN: 一\n\n"
        "=== sheet N:3:main\nstart: character\naffinity: 0\n\nN: 二\n\n"
        "=== sheet N:4:main\nstart: character\naffinity: 2\n\nN: 三\n",
        diag);
    ASSERT_EQ(diag.ErrorCount(), 0) << ::testing::PrintToString(diag.Lines());
    ASSERT_EQ(model.sheets.size(), 3u);
    // An unwritten gate becomes a threshold far below zero, pinned only as under -1000. A default
    // of 0 would not do, since a written 0 is a real threshold, as the next sheet shows.
    EXPECT_LT(model.sheets[0].data.affinitythreshold, -1000);
    EXPECT_EQ(model.sheets[1].data.affinitythreshold, 0);
    EXPECT_EQ(model.sheets[2].data.affinitythreshold, 2);
}

TEST(StoryParser, RepliesBranchAndJoinBack) {
    Diagnostics diag;
    const auto model = ParseText(
        "=== sheet 苏岚:2:branch\nstart: item 20001\n\n"
        "> 你看。\n"                                      // 0
        "苏岚: 嗯。\n"                                    // 1
        "> 甲\n"                                          // 2
        "  苏岚: 甲的回应\n"                              // 3
        "> 乙\n"                                          // 4
        "苏岚: 会合\n"                                    // 5
        "> 证据 | evidence 10001 20002 | answer 20002\n"  // 6
        "  right:\n"
        "    苏岚: 对\n"  // 7
        "  wrong:\n"
        "    苏岚: 错\n"  // 8
        "    end\n"
        "苏岚: 结束\n",  // 9
        diag);
    ASSERT_EQ(diag.ErrorCount(), 0) << ::testing::PrintToString(diag.Lines());
    ASSERT_EQ(model.sheets.size(), 1u);
    const auto& d = model.sheets[0].data;
    // MakeDsId takes the sheet number before the character, the reverse of the written order. Both
    // are 2 here; LineAttributes tells them apart with 7 and 2.
    EXPECT_EQ(d.dsid, DialogSheetData::MakeDsId(2, 2, DSType::DS_BRANCH));
    EXPECT_EQ(d.triggertype, 1);
    EXPECT_EQ(d.itemid, 20001);
    // A wrong reply takes the first child and a right one the second.
    const Children expected = {{1}, {2, 4}, {3}, {5}, {5}, {6}, {8, 7}, {9}, {}, {}};
    // Sentence 1 offers the neighbouring replies 2 and 4. Reply 2 has an indented answer, 3, which
    // joins back at 5; reply 4 has none and goes to 5 directly. Reply 6 gives {8, 7} although
    // 'right:' is written first. 7 goes on to 9, while 8 is closed by 'end' and 9 is the last
    // sentence, so neither has children.
    EXPECT_EQ(ChildrenOf(d), expected);
    const std::vector<int> types = {0, 1, 0, 1, 0, 1, 0, 1, 1, 1};
    for (std::size_t i = 0; i < types.size(); ++i)
        EXPECT_EQ(d.sentences[i].type, types[i]) << i;
    EXPECT_EQ(d.sentences[6].optionalitemids, (std::vector<int>{10001, 20002}));
    EXPECT_EQ(d.sentences[6].answeritemid, 20002);
}

// A wrong card may have a reaction of its own; the others share 'wrong:'. Without 'wrong:' the
// first card's reaction takes the general place.
TEST(StoryParser, WrongCardsGetTheirOwnReactions) {
    Diagnostics diag;
    const auto model = ParseText(
        "=== sheet 苏岚:2:branch\nstart: item 20001\n\n"
        "> 你看。\n"                                                  // 0
        "苏岚: 嗯\n"                                                  // 1
        "> 这个 | evidence 20001 10001 10002 20002 | answer 20002\n"  // 2
        "  right:\n    苏岚: 对\n"                                    // 3
        "  wrong 10001:\n    苏岚: 是档案\n"                          // 4
        "  wrong:\n    苏岚: 错\n"                                    // 5
        "  wrong 10002：\n    苏岚: 是她\n"                           // 6
        "苏岚: 再看看\n"                                              // 7
        "> 再来 | evidence 20001 10001 20002 | answer 20002\n"        // 8
        "  wrong 20001:\n    苏岚: 是截图\n"                          // 9
        "  right:\n    苏岚: 对了\n"                                  // 10
        "  wrong 10001:\n    苏岚: 又是档案\n"                        // 11
        "苏岚: 会合\n",                                               // 12
        diag);
    ASSERT_EQ(diag.ErrorCount(), 0) << ::testing::PrintToString(diag.Lines());
    EXPECT_EQ(diag.WarningCount(), 0) << ::testing::PrintToString(diag.Lines());
    ASSERT_EQ(model.sheets.size(), 1u);
    const auto& d = model.sheets[0].data;
    // Place 0 is the general wrong reaction, place 1 the right one, and from place 2 on come the
    // single cards' reactions in the order of wrongitemids: 4 for 10001, 6 for 10002. The order of
    // the blocks in the source does not decide the first two places.
    EXPECT_EQ(d.schildren[2].children, (std::vector<int>{5, 3, 4, 6}));
    EXPECT_EQ(d.sentences[2].wrongitemids, (std::vector<int>{10001, 10002}));
    EXPECT_EQ(d.schildren[8].children, (std::vector<int>{9, 10, 11}));
    // With no general 'wrong:', the reaction to 20001, the first one written for a card, moves to
    // place 0. Its card is left out of the list, which has to line up with the children from place
    // 2 on: index 0, card 10001, belongs to child 11.
    EXPECT_EQ(d.sentences[8].wrongitemids, (std::vector<int>{10001}));
    EXPECT_EQ(d.schildren[11].children, std::vector<int>{12});
    struct Case {
        int reply, card;
        const char* next;
    };
    const Case cases[] = {{2, 20002, "对"},      {2, 10001, "是档案"}, {2, 10002, "是她"},
                          {2, 20001, "错"},      {8, 20002, "对了"},   {8, 20001, "是截图"},
                          {8, 10001, "又是档案"}};
    for (const Case& c : cases) {
        const auto& children = d.schildren[c.reply].children;
        const std::size_t branch = d.sentences[c.reply].BranchFor(c.card);
        // Has to stop the test, because the branch is used as an index next.
        ASSERT_LT(branch, children.size()) << c.card;
        EXPECT_EQ(d.sentences[children[branch]].text, c.next) << c.reply << " " << c.card;
    }
    // Old sheets: two children and no list, as before.
    EXPECT_TRUE(d.sentences[0].wrongitemids.empty());
}

TEST(StoryParser, LineAttributes) {
    Diagnostics diag;
    const auto model = ParseText(
        "=== sheet 2:7:3\nstart: player\nhours: 20-22\ntimeout: 600\nmark: waiting\n"
        "priority: -1\nafter-sheet: N:1:main\n\n"
        "> 开场 | button 问问她\n"
        "苏岚：看这张。 | picture ferry | delay 2 | item 10001 | term 30002 | affinity -2\n"
        "苏岚: 听这个 | voice keke_01\n"
        "苏岚: 竖线\\|也行\n",
        diag);
    ASSERT_EQ(diag.ErrorCount(), 0) << ::testing::PrintToString(diag.Lines());
    const auto& d = model.sheets[0].data;
    EXPECT_EQ(d.dsid, DialogSheetData::MakeDsId(7, 2, DSType::DS_CHAT));
    EXPECT_EQ(d.triggertype, 2);
    EXPECT_EQ(d.begintime, 20);
    EXPECT_EQ(d.entime, 22);
    EXPECT_EQ(d.suspendtime, 600);
    EXPECT_EQ(d.edittag, 7);
    EXPECT_EQ(d.priority, -1);
    EXPECT_EQ(d.enabledbydsid, 65793);
    EXPECT_EQ(d.sentences[0].optiontext, "问问她");
    EXPECT_EQ(d.sentences[0].text, "开场");
    const auto& s = d.sentences[1];
    EXPECT_EQ(s.text, "看这张。");
    // The source gives the bare name; the parser adds .png for a picture and .ogg for the voice
    // line below.
    EXPECT_EQ(s.attachment, "ferry.png");
    EXPECT_EQ(s.delay, 2);
    EXPECT_EQ(s.unlockitemid, 10001);
    EXPECT_EQ(s.unlocktermid, 30002);
    EXPECT_EQ(s.endaffinity, -2);
    EXPECT_EQ(d.sentences[2].attachment, "keke_01.ogg");
    EXPECT_EQ(d.sentences[3].text, "竖线|也行");
    EXPECT_EQ(model.sheets[0].fileName, std::to_string(d.dsid));
}

TEST(StoryParser, IdNotations) {
    struct Case {
        const char* text;
        int sheet;  // 0: not a sheet id
    };
    // The first three cases are one sheet in three notations: sheet 2, character 10, type 1 make 2
    // × 65536 + 10 × 256 + 1 = 133633. Refused are an unknown character, an unknown type, a
    // missing part, a number too small to hold a sheet and a character, and a sheet number whose
    // product, 40000 × 65536 = 2621440000, does not fit a 32-bit int.
    const Case cases[] = {
        {"莫白:2:main", 133633},
        {"10:2:1", 133633},
        {"133633", 133633},
        {"苏岚:70:main", 4588033},
        {"N:81:main", 5308673},
        {"N:106:main", 6947073},
        {"卫然:90:main", 5899521},
        {"路人:1:main", 0},
        {"N:1:side", 0},
        {"N:1", 0},
        {"255", 0},
        {"N:40000:main", 0},
    };
    for (const auto& c : cases) {
        std::string reason;
        const auto id = StoryParser::ParseSheetId(c.text, reason);
        EXPECT_EQ(id.value_or(0), c.sheet) << c.text;
        // A reason must be given exactly when the id is refused; the string is new for each case,
        // so no older text can linger.
        EXPECT_EQ(reason.empty(), c.sheet != 0) << c.text;
    }
    std::string reason;
    // Short forms count up from a base for their kind: 10000 + 1, 20000 + 12 and, for memory
    // articles, 1000 + 1. Plain numbers are checked as well, hence the refusals of 9999 and 7001.
    EXPECT_EQ(StoryParser::ParseItemId("character:1", reason).value_or(0), 10001);
    EXPECT_EQ(StoryParser::ParseItemId("event:12", reason).value_or(0), 20012);
    EXPECT_FALSE(StoryParser::ParseItemId("9999", reason));
    EXPECT_EQ(StoryParser::ParseArticleId("memory:1", reason).value_or(0), 1001);
    EXPECT_EQ(StoryParser::ParseArticleId("4012", reason).value_or(0), 4012);
    EXPECT_FALSE(StoryParser::ParseArticleId("7001", reason));
}

TEST(StoryParser, ArticleBodyIsKeptVerbatimWithItsClues) {
    Diagnostics diag;
    const auto model = ParseText(
        "=== article 1001\ntitle: 标题\nopens: 2001\n\n"
        "第一段：<clue itemid=10001>叶秋云</clue>\n"
        "# a writer's note\n"
        "\n"
        "  第二段<clue termid='30002'>雾港七号</clue>\n\n",
        diag);
    ASSERT_EQ(diag.ErrorCount(), 0) << ::testing::PrintToString(diag.Lines());
    const auto& a = model.articles[0];
    EXPECT_EQ(a.data.title, "标题");
    EXPECT_EQ(a.opensArticle, 2001);
    EXPECT_EQ(a.path, "data/story/article/1001");
    // The '#' line vanishes whole, so one empty line is left between the paragraphs. The two
    // leading spaces stay, while the blank lines at the end are cut.
    EXPECT_EQ(a.data.text,
              "第一段：<clue itemid=10001>叶秋云</clue>\n\n  第二段<clue termid='30002'>雾港七号"
              "</clue>");
    ASSERT_EQ(a.clues.size(), 2u);
    EXPECT_EQ(a.clues[0].id, 10001);
    // Positions count from 1, and in characters, not bytes: four characters stand before the first
    // '<', which gives column 5. Two spaces and three characters put the second at 6.
    EXPECT_EQ(a.clues[0].where.line, 5);
    EXPECT_EQ(a.clues[0].where.column, 5);
    EXPECT_EQ(a.clues[1].kind, StoryTagType::TERM);
    EXPECT_EQ(a.clues[1].where.column, 6);
}

}  // namespace
}  // namespace fog::content

namespace fog::content {
namespace {

// Damaged versions of the shipped sources (cut short at every line, or with every indented
// line moved by one column) are reported, never a crash.
TEST(StoryParser, DamagedSourcesNeverCrash) {
    Diagnostics readDiag;
    const auto files =
        SourceReader::ReadTree(std::string(FOGTALK_SOURCE_DIR) + "/assets/story", readDiag);
    ASSERT_FALSE(files.empty());
    int damaged = 0;
    for (const auto& file : files) {
        // Runs from an empty file up to and including the full length. With both shift settings, a
        // file of 3 lines is parsed 8 times.
        for (std::size_t cut = 0; cut <= file.lines.size(); ++cut) {
            for (bool shift : {false, true}) {
                SourceFile copy = file;
                copy.lines.resize(cut);
                if (shift) {
                    for (auto& line : copy.lines)
                        if (!line.empty() && line[0] == ' ')
                            line.insert(0, " ");
                }
                Diagnostics diag;
                StoryModel model;
                // The checker gets the model even after the parser has reported errors, so it must
                // cope with whatever was left in it.
                EXPECT_NO_THROW({
                    StoryParser(diag).Parse(copy, model);
                    StoryChecker(diag).Check(model);
                });
                damaged += diag.HasErrors() ? 1 : 0;
            }
        }
    }
    // Shows that damage is noticed; a parser that swallowed everything in silence would pass the
    // loop above.
    EXPECT_GT(damaged, 0);
}

}  // namespace
}  // namespace fog::content
