/*
 * Tests what the notebook check says about collectable items that have no page and about books
 * that have no folder. Each case adds its own items and clue tags to a small common story, which
 * is written to disk, loaded into a model and played through by OptimisticPlay before
 * StoryCheckerNotebook looks at the model and the result of the play. The lines are compared whole
 * and in order, so an extra message fails a case just as a missing one does.
 */
#include "StoryCheckerNotebook.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ContentTool.h"
#include "StoryFixture.h"

namespace fog::content {
namespace {

using testing::StoryFixture;

// The first article shows the people folder 10001 and the items `clues` tags; `items` is the
// rest of the item file after 10001 and 20001 (in 10001).
struct NotebookCase {
    const char* name;
    std::string items;
    std::string clues;
    std::vector<std::string> expected;  // lines after the source folder, in order
};

const std::vector<NotebookCase> kCases = {
    {"EveryBookHasAFolderAndEveryItemAPage",
     "=== item 20002\ntitle: 末班船\nfolder: yes\nunlocked: yes\n\n"
     "=== item 30101\ntitle: 推理\nfolder: yes\nunlocked: yes\n\n"
     "=== item 30102\ntitle: 结论\nin: 30101\nunlocked: yes\n",
     "<clue itemid=20002>船</clue><clue itemid=30101>想</clue><clue itemid=30102>对</clue>",
     {}},
    {"CollectableItemInNoFolder",
     "=== item 20002\ntitle: 末班船\nfolder: yes\nunlocked: yes\n\n"
     "=== item 30101\ntitle: 推理\nfolder: yes\nunlocked: yes\n\n"
     "=== item 20003\ntitle: 名单\nunlocked: yes\n",
     "<clue itemid=20002>船</clue><clue itemid=30101>想</clue><clue itemid=20003>名单</clue>",
     {"/items.txt:20:10: warning: item 20003 can be collected but belongs to no folder, so it "
      "has no page in the notebook: give it `in: FOLDER`"}},
    {"ItemFiledInAnItemThatIsNoFolder",
     "=== item 20002\ntitle: 末班船\nfolder: yes\nunlocked: yes\n\n"
     "=== item 30101\ntitle: 推理\nfolder: yes\nunlocked: yes\n\n"
     "=== item 20003\ntitle: 名单\nunlocked: yes\n\n"
     "=== item 20004\ntitle: 票\nin: 20003\nunlocked: yes\n",
     "<clue itemid=20002>船</clue><clue itemid=30101>想</clue><clue itemid=20003>名单</clue>"
     "<clue itemid=20004>票</clue>",
     {"/items.txt:20:10: warning: item 20003 can be collected but belongs to no folder, so it "
      "has no page in the notebook: give it `in: FOLDER`",
      "/items.txt:24:10: error: item 20004 is in 20003, which is no folder, so it has no page "
      "in the notebook: mark 20003 `folder: yes`"}},
    {"BooksWithoutAFolderStayEmpty",
     "=== item 30102\ntitle: 结论\nin: 10001\nunlocked: yes\n",
     "<clue itemid=30102>对</clue>",
     {"/items.txt:6:10: warning: the notebook's book of events (20000s) has no folder: it "
      "stays empty all game",
      "/items.txt:10:10: warning: the notebook's book of reasoning (30000s) has no folder: it "
      "stays empty all game"}},
};

class Notebook : public ::testing::TestWithParam<NotebookCase> {};

TEST_P(Notebook, ReportsItemsWithoutAPageAndEmptyBooks) {
    const NotebookCase& c = GetParam();
    StoryFixture story;
    story.Set("items.txt",
              "=== item 10001\ntitle: 叶秋云\nfolder: yes\nunlocked: yes\n\n"
              "=== item 20001\ntitle: 截图\nin: 10001\n\n" +
                  c.items);
    story.Set("articles.txt",
              "=== article 1001\ntitle: 第一篇\n\n"
              "<clue itemid=10001>叶秋云</clue>在<clue termid=30002>雾港七号</clue>上。\n"
              "<clue itemid=\"20001\">截图</clue>" +
                  c.clues +
                  "\n\n"
                  "=== article 4012\ntitle: 预告\n\n夜航。\n");
    // Loading reports into a list of its own that is not compared, so `diag` holds only what the
    // notebook check adds.
    Diagnostics loaded;
    const StoryModel model = ContentTool::Load(story.Write(), loaded);
    Diagnostics diag;
    StoryCheckerNotebook(diag).Check(model, OptimisticPlay::Run(model));
    // The temporary folder differs from fixture to fixture, so the cases leave it out and it is
    // put in front here.
    std::vector<std::string> expected;
    for (const auto& line : c.expected)
        expected.push_back(story.Source() + line);
    EXPECT_EQ(diag.Lines(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Notebook, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fog::content
