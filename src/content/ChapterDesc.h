#pragma once

#include <string>
#include <vector>

#include "core/JsonRecord.h"

namespace fog {

// Per-article description: music, cover quote, small thinks before the tip think.
struct ChapterDes {
    int Id = 0;
    int Consuming = 0;
    std::string BGMId;
    float BGMPosition = 0.0f;
    int LoopTime = 0;
    std::string CoverText;
    int TipsThinkNeedCount = 0;
};

FOG_JSON_RECORD(ChapterDes, Id, Consuming, BGMId, BGMPosition, LoopTime, CoverText,
                TipsThinkNeedCount)

// The lock hint of a character chapter (types 4 to 6).
struct CharacterChapterStory {
    int Id = 0;
    std::string TipsText;
    int UnlockId = 0;
};

FOG_JSON_RECORD(CharacterChapterStory, Id, TipsText, UnlockId)

// "data/DefaultGameState/ChapterDescription"; rebuilt from content at every start, never saved.
struct AllChapterDesc {
    std::vector<ChapterDes> ChapterDesList;
    std::vector<CharacterChapterStory> CharacterStoryList;

    // Reads the content text over this record; absent members keep their values.
    void LoadDefault();
};

FOG_JSON_RECORD(AllChapterDesc, ChapterDesList, CharacterStoryList)

}  // namespace fog
