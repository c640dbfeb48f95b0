#pragma once

#include "ui/shell/BaseMainInterface.h"

namespace fog {

// The story tab: chapter types, sections and the article reader.
class StoryInterface : public BaseMainInterface {
public:
    MainInterfaceType GetInterfaceType() const override { return MainInterfaceType::Story; }

    // Opens an article from another tab; with an item, scrolls to its clue (and shows its hint
    // when `showHint`).
    void ShowArticleView(int chapterId, int itemId, bool showHint);
};

}  // namespace fog
