#pragma once

#include <vector>

#include "core/GameEnums.h"
#include "platform/base/Messenger.h"
#include "ui/shell/BaseMainInterface.h"
#include "ui/story/StoryTasks.h"

namespace fog {

class StoryArticleView;
class StoryChapterView;
class StorySectionView;
class StorySubView;

// The story tab: chapter types, sections and the article reader, one level shown at a time.
// The return button walks back up the levels.
class StoryInterface : public BaseMainInterface {
public:
    static constexpr const char* kChapterView = "Prefabs/UI/Story/StoryChapterView";
    static constexpr const char* kSectionView = "Prefabs/UI/Story/StorySectionView";
    static constexpr const char* kArticleView = "Prefabs/UI/Story/StoryArticleView";

    MainInterfaceType GetInterfaceType() const override { return MainInterfaceType::Story; }

    // The first call creates the three levels over the next three frame ends.
    void Init() override;
    void Show() override;
    void Hide() override;
    void OnDestroy() override;

    void ShowChapterView();
    void ShowSectionView(ChapterType type);
    void ShowLastSectionView();
    // Opens an article from another tab; with an item, scrolls to its clue (and shows its hint
    // when `showHint`).
    void ShowArticleView(int chapterId, int itemId, bool showHint);

    bool IsCreated() const { return m_articleView != nullptr; }
    StorySubViewType CurViewType() const { return m_curStoryViewType; }
    StoryChapterView* ChapterView() const { return m_chapterView; }
    StorySectionView* SectionView() const { return m_sectionView; }
    StoryArticleView* ArticleView() const { return m_articleView; }

private:
    void CreateLevel(int step);
    void ShowSubView(StorySubViewType type);
    void UpdateBackButton();
    void OnArticleUnlocked();

    std::vector<StorySubView*> m_subViews;
    StoryChapterView* m_chapterView = nullptr;
    StorySectionView* m_sectionView = nullptr;
    StoryArticleView* m_articleView = nullptr;
    StorySubViewType m_curStoryViewType = StorySubViewType::None;
    ChapterType m_lastChapterType = ChapterType::CHAPTER_INVALID;
    bool m_bInit = false;
    StoryTasks m_tasks;
    Messenger::ListenerId m_unlockedListener = 0;
};

}  // namespace fog
