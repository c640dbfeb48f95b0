#pragma once

#include <string>

#include "content/ChapterDesc.h"

namespace fog {

// Lookups in the chapter descriptions. Linear scans; the first entry with an id wins.
class ChapterDescManager {
public:
    void Init(AllChapterDesc* states) { m_states = states; }

    const ChapterDes* GetChapterDesc(int chapterId) const;
    const CharacterChapterStory* GetCharacterChapterStory(int chapterId) const;

    int GetTipsThinkNeedCountById(int chapterId) const;
    std::string GeCoverTextById(int chapterId) const;
    std::string GetBGMIdById(int chapterId) const;
    float GetBGMPositionById(int chapterId) const;
    int GetLoopTimeById(int chapterId) const;
    std::string GetChapterTipsById(int chapterId) const;

private:
    AllChapterDesc* m_states = nullptr;
};

}  // namespace fog
