#pragma once

#include <vector>

#include "content/DsBaseInfo.h"
#include "core/JsonRecord.h"
#include "core/SerializableDictionary.h"

namespace fog {

// The content index "data/HelpData/GameDataHelpData", derived from the sheets and the story
// by the content compiler.
struct GameDataHelperData {
    IntDsBaseInfoDictionary DsBaseInfoDic;
    std::vector<int> AITriggeredDsIdList;
    std::vector<int> ItemTriggeredDsIdList;
    std::vector<int> PlayerTriggeredDsIdList;
    IntIntDictionary StoryItemInfoDic;        // item id -> article that hides it
    IntIntDictionary StoryTermInfoDic;        // term id -> article that hides it
    std::vector<int> UnlcokedItemIdList;      // unlocked in a new game
    std::vector<int> UnlockedTermIdlist;      // unlocked in a new game
    IntIntDictionary UnlockDsIdChapterIdDic;  // sheet or article id -> article it unlocks
    IntIntDictionary DsIdItemIdDic;           // item-triggered sheet -> its item
};

FOG_JSON_RECORD(GameDataHelperData, DsBaseInfoDic, AITriggeredDsIdList, ItemTriggeredDsIdList,
                PlayerTriggeredDsIdList, StoryItemInfoDic, StoryTermInfoDic, UnlcokedItemIdList,
                UnlockedTermIdlist, UnlockDsIdChapterIdDic, DsIdItemIdDic)

}  // namespace fog
