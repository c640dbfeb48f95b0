#pragma once

#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/JsonRecord.h"

namespace fog {

// One piece of evidence. Item id = item type * 10000 + serial.
struct ItemData {
    static constexpr int ITEM_MULTIPLIER_MASK = 10000;

    int itemid = 0;
    bool isdir = false;  // a folder: the items whose preitemid is this id are inside it
    int preitemid = 0;   // must be COLLECTED before this item can be scanned; also its folder
    std::string title;
    std::string text;
    std::vector<int> forworddsids;  // item-triggered sheets this item can start

    static ItemType GetItemType(int itemId) {
        return static_cast<ItemType>(itemId / ITEM_MULTIPLIER_MASK);
    }
    ItemType GetItemType() const { return GetItemType(itemid); }
    void Reset();
};

FOG_JSON_RECORD(ItemData, itemid, isdir, preitemid, title, text, forworddsids)

// The item file "data/item/items".
struct ItemDataList {
    std::vector<ItemData> items;
};

FOG_JSON_RECORD(ItemDataList, items)

}  // namespace fog
