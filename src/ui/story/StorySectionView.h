#pragma once

#include <vector>

#include "core/GameEnums.h"
#include "ui/story/StorySubView.h"

namespace fog {

class ScrollRect;
class StorySectionTitleView;
class Text;

// The section list: the titles of one chapter type's articles. One row per article of the
// story is made once; each showing picks the rows of the type.
class StorySectionView : public StorySubView {
public:
    static constexpr const char* kRowTemplate = "Prefabs/UI/Story/StorySectionTitleView";
    static constexpr int kGuideStep = 20;

    void Init() override;
    void Load(ChapterType chapterType);
    StorySubViewType GetViewType() const override { return StorySubViewType::Section; }
    void UpdateView() override;
    int CurChapterTypeId() const { return m_curChapterTypeId; }
    const std::vector<StorySectionTitleView*>& Rows() const { return m_sectionViewList; }

private:
    Text* m_title = nullptr;
    ScrollRect* m_scrollRect = nullptr;
    std::vector<StorySectionTitleView*> m_sectionViewList;
    int m_curChapterTypeId = 0;
};

}  // namespace fog
