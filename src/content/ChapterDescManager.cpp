/*
 * Answers questions about a chapter from a description record that it borrows through Init and
 * does not own. Two finders walk the record's lists, and the getters for single values go through
 * one of them, turning a miss into zero or an empty string. A caller that must tell an unknown
 * chapter from one whose value is zero or empty has to call the finder itself.
 */
#include "content/ChapterDescManager.h"

namespace fog {

// The pointer aims into ChapterDesList, so it must not be kept across a LoadDefault that replaces
// the list.
const ChapterDes* ChapterDescManager::GetChapterDesc(int chapterId) const {
    if (!m_states)
        return nullptr;
    for (const auto& desc : m_states->ChapterDesList) {
        if (desc.Id == chapterId)
            return &desc;
    }
    return nullptr;
}

const CharacterChapterStory* ChapterDescManager::GetCharacterChapterStory(int chapterId) const {
    if (!m_states)
        return nullptr;
    for (const auto& story : m_states->CharacterStoryList) {
        if (story.Id == chapterId)
            return &story;
    }
    return nullptr;
}

int ChapterDescManager::GetTipsThinkNeedCountById(int chapterId) const {
    const auto* desc = GetChapterDesc(chapterId);
    return desc ? desc->TipsThinkNeedCount : 0;
}

std::string ChapterDescManager::GeCoverTextById(int chapterId) const {
    const auto* desc = GetChapterDesc(chapterId);
    return desc ? desc->CoverText : std::string();
}

std::string ChapterDescManager::GetBGMIdById(int chapterId) const {
    const auto* desc = GetChapterDesc(chapterId);
    return desc ? desc->BGMId : std::string();
}

float ChapterDescManager::GetBGMPositionById(int chapterId) const {
    const auto* desc = GetChapterDesc(chapterId);
    return desc ? desc->BGMPosition : 0.0f;
}

int ChapterDescManager::GetLoopTimeById(int chapterId) const {
    const auto* desc = GetChapterDesc(chapterId);
    return desc ? desc->LoopTime : 0;
}

// Searches the character stories, so an id found only in ChapterDesList gives an empty string.
std::string ChapterDescManager::GetChapterTipsById(int chapterId) const {
    const auto* story = GetCharacterChapterStory(chapterId);
    return story ? story->TipsText : std::string();
}

}  // namespace fog
