#pragma once

#include <vector>

#include "ui/story/StorySubView.h"

namespace fog {

class StoryChaterOptionView;

// The chapter list: one option per chapter type.
class StoryChapterView : public StorySubView {
public:
    void Init() override;
    StorySubViewType GetViewType() const override { return StorySubViewType::Chapter; }
    void UpdateView() override;
    const std::vector<StoryChaterOptionView*>& Options() const { return m_options; }

private:
    std::vector<StoryChaterOptionView*> m_options;
};

}  // namespace fog
