#pragma once

#include "core/JsonRecord.h"
#include "core/SerializableDictionary.h"
#include "core/SerializebleHashSet.h"

namespace fog {

struct ItemState {
    IntIntDictionary ItemStateDic;  // item id -> ItemAndTermState
    IntIntDictionary TermStateDic;  // term id -> ItemAndTermState
    IntHashSet UnreadItemHs;        // collected items the notebook still marks new
};

FOG_JSON_RECORD(ItemState, ItemStateDic, TermStateDic, UnreadItemHs)

}  // namespace fog
