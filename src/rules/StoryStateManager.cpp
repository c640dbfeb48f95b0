/*
 * Moves articles from locked through reading to finished in a StoryState record and announces each
 * step by broadcast. A finished sheet or article arrives as a message, its id is looked up, and
 * the article it opens is unlocked; that article's own finish can then open another. Two sets in
 * the record carry the new marks: articles not yet opened, and sections with something unread.
 * Init comes first, since it sets the record and registers the listeners.
 */
#include "rules/StoryStateManager.h"

#include "content/ContentText.h"
#include "core/CommonDefine.h"
#include "core/DebugLogDefine.h"
#include "core/EventNames.h"
#include "rules/GameplayManager.h"
#include "platform/base/Logger.h"
#include "rules/PlayerStateManager.h"

namespace fog {

// The listeners capture this, so they must be gone before the object is.
StoryStateManager::~StoryStateManager() {
    Messenger::RemoveListener(EventNames::MSG_DS_END, m_dsEndListener);
    Messenger::RemoveListener(EventNames::MSG_STORY_ARTICLE_FINISHED, m_articleFinishedListener);
}

void StoryStateManager::Init(StoryState& state) {
    auto contents = ContentText::Load<StoryContents>(ContentText::STORY_CONTENTS);
    Init(state, contents ? std::move(*contents) : StoryContents{});
}

void StoryStateManager::Init(StoryState& state, StoryContents contents) {
    m_storyState = &state;
    m_storyBasicList = std::move(contents.contents);
    m_storyBasicDic.clear();
    // Stores positions in the list, not pointers. When two entries share a chapter id, lookups
    // find the later one.
    for (std::size_t i = 0; i < m_storyBasicList.size(); ++i)
        m_storyBasicDic[m_storyBasicList[i].chapterid] = i;
    // Run Init once per object: a second run would overwrite the listener ids, and the destructor
    // could then remove only the newer pair.
    m_dsEndListener = Messenger::AddListener(EventNames::MSG_DS_END,
                                             [this](int dsid) { OnUnlockingIdDone(dsid); });
    m_articleFinishedListener =
        Messenger::AddListener(EventNames::MSG_STORY_ARTICLE_FINISHED,
                               [this](int chapterId) { OnUnlockingIdDone(chapterId); });
}

// Sheet ids and article ids go through the same lookup; an id that opens nothing is ignored.
void StoryStateManager::OnUnlockingIdDone(int id) {
    const GameplayManager* gm = GameplayManager::Instance();
    int chapterId = 0;
    if (gm != nullptr && gm->GameDataMgr.TryGetUnlockChapterIdByDsId(id, chapterId))
        UnlockArticle(chapterId);
}

ArticleReadState StoryStateManager::GetArticleReadState(int chapterId) const {
    if (chapterId == CommonDefine::INVALID_CHAPTER_ID)
        return ArticleReadState::INVALID;
    int value = 0;
    if (m_storyState == nullptr ||
        !m_storyState->ArticleReadingStateDic.TryGetValue(chapterId, value))
        return ArticleReadState::LOCKED;
    return static_cast<ArticleReadState>(value);
}

void StoryStateManager::UnlockArticle(int chapterId) {
    const ArticleReadState state = GetArticleReadState(chapterId);
    // A repeated unlock must not put a finished article back to reading or mark it new again. Id 0
    // reads as INVALID and is refused here too.
    if (state != ArticleReadState::LOCKED) {
        Logger::Warning(DebugLogDefine::STORY, "Try to unlock article {0}, but its state is {1}",
                        chapterId, ToString(state));
        return;
    }
    // The record is brought up to date before the broadcast, so a listener that asks finds the
    // article READING and marked new.
    m_storyState->ArticleReadingStateDic.Set(chapterId,
                                             static_cast<int>(ArticleReadState::READING));
    m_storyState->NewArticleHs.Add(chapterId);
    GameplayManager* gm = GameplayManager::Instance();
    if (gm != nullptr && gm->PlayerMgr)
        gm->PlayerMgr->SetNewUnlockChapterID(chapterId);
    m_storyState->UnreadChapterHs.Add(StoryData::GetChapterTypeID(chapterId));
    Messenger::Broadcast(EventNames::MSG_STORY_ARTICLE_UNLOCKED, chapterId);
    Logger::InfoTag(DebugLogDefine::STORY, "Article {0} is unlocked!", chapterId);
}

void StoryStateManager::FinishArticle(int chapterId) {
    const ArticleReadState state = GetArticleReadState(chapterId);
    // Only a READING article can finish, so the message below, which may unlock another article
    // through OnUnlockingIdDone, is not sent again for one already finished.
    if (state != ArticleReadState::READING) {
        Logger::Warning(DebugLogDefine::STORY, "Try to finish article {0}, but its state is {1}",
                        chapterId, ToString(state));
        return;
    }
    m_storyState->ArticleReadingStateDic.Set(chapterId,
                                             static_cast<int>(ArticleReadState::FINISHED));
    Messenger::Broadcast(EventNames::MSG_STORY_ARTICLE_FINISHED, chapterId);
    Logger::InfoTag(DebugLogDefine::STORY, "Article {0} is finished!", chapterId);
}

void StoryStateManager::ReadArticle(int chatperId) {
    if (m_storyState == nullptr)
        return;
    m_storyState->NewArticleHs.Remove(chatperId);
    ReadChapter(StoryData::GetChapterTypeID(chatperId));
}

void StoryStateManager::ReadChapter(int chaterTypeId) {
    if (m_storyState == nullptr)
        return;
    // The section stays unread while one of its articles is new. With two new articles, opening
    // the first ends the call here; opening the second clears the section and sends the message.
    for (int article : m_storyState->NewArticleHs) {
        if (StoryData::GetChapterTypeID(article) == chaterTypeId)
            return;
    }
    m_storyState->UnreadChapterHs.Remove(chaterTypeId);
    Messenger::Broadcast(EventNames::MSG_STORY_PLAYER_READ_CHAPTER, chaterTypeId);
}

bool StoryStateManager::IsArticleNew(int chatperId) const {
    return m_storyState != nullptr && m_storyState->NewArticleHs.Contains(chatperId);
}

bool StoryStateManager::IsChapterUnread(int chaterTypeId) const {
    return m_storyState != nullptr && m_storyState->UnreadChapterHs.Contains(chaterTypeId);
}

bool StoryStateManager::IsChapterTypeLock(int chapterTypeId) const {
    for (const StoryBasicContent& article : m_storyBasicList) {
        if (StoryData::GetChapterTypeID(article.chapterid) != chapterTypeId)
            continue;
        const ArticleReadState state = GetArticleReadState(article.chapterid);
        if (state == ArticleReadState::READING || state == ArticleReadState::FINISHED)
            return false;
    }
    // Also the answer for a section that has no article in the contents.
    return true;
}

bool StoryStateManager::IsStoryNewRead() const {
    return m_storyState != nullptr && m_storyState->UnreadChapterHs.Count() > 0;
}

const StoryBasicContent* StoryStateManager::GetBasicStoryInfo(int chapterId) const {
    const auto it = m_storyBasicDic.find(chapterId);
    if (it == m_storyBasicDic.end()) {
        // Screens ask only for ids of the story contents; a stray id is a content fault.
        Logger::Error(DebugLogDefine::STORY, "Article {0} does not exist", chapterId);
        return nullptr;
    }
    // Points into m_storyBasicList, so it is valid until the next Init or the end of this object.
    return &m_storyBasicList[it->second];
}

void StoryStateManager::CheckPreviewArticle() {
    if (GetArticleReadState(PREVIEW_SOURCE_ARTICLE) == ArticleReadState::FINISHED)
        UnlockArticle(PREVIEW_ARTICLE);
}

}  // namespace fog
