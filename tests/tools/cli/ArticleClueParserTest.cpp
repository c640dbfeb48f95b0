/*
 * Checks two static calls of one parser on short article bodies. Parse is run over a table of
 * bodies with the links expected from them, and each link is compared by kind, id and text, in
 * order. PlainText is checked once, on a body with nested tags and an empty line.
 */
#include "ArticleClueParser.h"

#include <gtest/gtest.h>

namespace fog {
namespace {

struct ClueCase {
    const char* body;
    std::vector<ClueLink> links;
};

TEST(ArticleClueParser, FindsTheLinksOfABodyInOrder) {
    const std::vector<ClueCase> cases = {
        {"前<clue itemid=10001>旧档案袋</clue>后", {{StoryTagType::ITEM, 10001, "旧档案袋"}}},
        {"<clue termid=\"30002\">雾港</clue>", {{StoryTagType::TERM, 30002, "雾港"}}},
        {"<clue itemid='7'>a<b>b</b></clue>", {{StoryTagType::ITEM, 7, "ab"}}},
        {"<clue termid=1>x</clue>，<clue itemid=2>y</clue>",
         {{StoryTagType::TERM, 1, "x"}, {StoryTagType::ITEM, 2, "y"}}},
        // Any other attribute, or a value that is no number, leaves the link without a kind.
        {"<clue color=red>x</clue>", {{StoryTagType::NONE, 0, "x"}}},
        {"<clue itemid=12x>x</clue>", {{StoryTagType::NONE, 0, "x"}}},
        {"<cluex itemid=1>x</cluex> <clue itemid=3>never closed", {}},
        {"no clues at all", {}},
    };
    for (const auto& c : cases) {
        const auto links = ArticleClueParser::Parse(c.body);
        // A wrong count ends the test here, since the loop below indexes both lists by the same i
        // and could run past the shorter one.
        ASSERT_EQ(links.size(), c.links.size()) << c.body;
        for (std::size_t i = 0; i < links.size(); ++i) {
            EXPECT_EQ(links[i].kind, c.links[i].kind) << c.body;
            EXPECT_EQ(links[i].id, c.links[i].id) << c.body;
            EXPECT_EQ(links[i].text, c.links[i].text) << c.body;
        }
    }
}

TEST(ArticleClueParser, PlainTextKeepsTheWordsAndDropsEveryTag) {
    // The two line breaks are text, not markup, so they stay.
    EXPECT_EQ(ArticleClueParser::PlainText(
                  "前<clue itemid=10001>旧<b>档案</b>袋</clue>后\n\n<color=#fff>雾</color>港"),
              "前旧档案袋后\n\n雾港");
}

}  // namespace
}  // namespace fog
