#pragma once

#include <unordered_map>
#include <vector>

#include "content/StoryData.h"
#include "core/GameEnums.h"
#include "platform/base/Messenger.h"
#include "state/StoryState.h"

namespace fog {

// Story progress: each article's reading state, the new articles and the unread sections.
// Unlocks the article that a finished sheet or a finished article opens.
class StoryStateManager {
public:
    static constexpr int PREVIEW_SOURCE_ARTICLE = 1001;  // once finished, it opens 4012
    static constexpr int PREVIEW_ARTICLE = 4012;

    StoryStateManager() = default;
    ~StoryStateManager();
    StoryStateManager(const StoryStateManager&) = delete;
    StoryStateManager& operator=(const StoryStateManager&) = delete;

    // Keeps the sub-record (not owned), reads "data/story/storycontents", then listens for
    // MSG_DS_END and MSG_STORY_ARTICLE_FINISHED.
    void Init(StoryState& state);
    // The same with the story contents already in memory (tools, tests).
    void Init(StoryState& state, StoryContents contents);

    // INVALID for 0; LOCKED when nothing is stored.
    ArticleReadState GetArticleReadState(int chapterId) const;
    void UnlockArticle(int chapterId);
    void FinishArticle(int chapterId);
    // The player opened the article.
    void ReadArticle(int chatperId);
    // The player opened a section (a chapter type).
    void ReadChapter(int chaterTypeId);
    bool IsArticleNew(int chatperId) const;
    bool IsChapterUnread(int chaterTypeId) const;
    bool IsChapterTypeLock(int chapterTypeId) const;
    bool IsStoryNewRead() const;
    // nullptr (and an error) for an id that is not in the story contents.
    const StoryBasicContent* GetBasicStoryInfo(int chapterId) const;
    // The articles in file order.
    const std::vector<StoryBasicContent>& StoryBasicList() const { return m_storyBasicList; }
    // The section list's check before it shows an article title: once 1001 is finished,
    // 4012 unlocks (every later call is refused with its warning).
    void CheckPreviewArticle();

private:
    void OnUnlockingIdDone(int id);

    StoryState* m_storyState = nullptr;
    std::vector<StoryBasicContent> m_storyBasicList;
    std::unordered_map<int, std::size_t> m_storyBasicDic;  // chapter id -> index in the list
    Messenger::ListenerId m_dsEndListener = Messenger::kRefused;
    Messenger::ListenerId m_articleFinishedListener = Messenger::kRefused;
};

}  // namespace fog
