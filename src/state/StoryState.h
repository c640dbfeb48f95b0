#pragma once

#include "core/JsonRecord.h"
#include "core/SerializableDictionary.h"
#include "core/SerializebleHashSet.h"

namespace fog {

struct StoryState {
    IntHashSet UnreadChapterHs;               // chapter types holding an unopened new article
    IntHashSet NewArticleHs;                  // articles unlocked and not yet opened
    IntIntDictionary ArticleReadingStateDic;  // article id -> ArticleReadState
};

FOG_JSON_RECORD(StoryState, UnreadChapterHs, NewArticleHs, ArticleReadingStateDic)

}  // namespace fog
