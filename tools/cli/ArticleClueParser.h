#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/GameEnums.h"

namespace fog {

// One clue link of an article body: `<clue itemid=10001>旧档案袋</clue>` or
// `<clue termid=30002>雾港</clue>`. A tag with any other attribute has no kind.
struct ClueLink {
    StoryTagType kind = StoryTagType::NONE;
    int id = 0;
    std::string text;  // the linked words, inner tags removed
};

// Finds the clue links of an article body in reading order, as the reader's text layout
// would see them.
class ArticleClueParser {
public:
    static std::vector<ClueLink> Parse(std::string_view body);
    // The body as the reader shows it: every rich-text tag removed, the clues' words kept.
    static std::string PlainText(std::string_view body);
};

}  // namespace fog
