#pragma once

#include <unordered_map>
#include <vector>

#include "content/ItemData.h"
#include "content/StoryData.h"
#include "core/GameEnums.h"
#include "state/ItemState.h"

namespace fog {

// Items (evidence) and terms (key words): LOCKED -> UNLOCKED -> SCANNED (-> COLLECTED for
// items). Refused changes log an error and change nothing; each change broadcasts its event.
class ItemStateManager {
public:
    // Keeps the sub-record (not owned) and reads "data/item/items" and the terms of
    // "data/story/storycontents".
    void Init(ItemState& state);
    // The same with content already in memory (tools, tests).
    void Init(ItemState& state, ItemDataList items, std::vector<TermData> terms);

    void UnlockItem(int itemId);
    void ScanItem(int itemId);
    void CollectItem(int itemId);
    void UnlockTerm(int termId);
    void ScanTerm(int termId);
    void ReadItem(int itemId);

    // INVALID for an id that is 0 or not in the content; LOCKED when nothing is stored.
    ItemAndTermState GetItemState(int itemId) const;
    ItemAndTermState GetTermState(int termId) const;
    // nullptr (and an error) for an id that is not in the item file.
    const ItemData* GetItemData(int itemId) const;
    // nullptr for an id that is not in the terms.
    const TermData* GetTermData(int termId) const;
    const std::vector<ItemData>& GetItemDataList() const { return m_itemDataList.items; }
    const std::vector<TermData>& GetTermDataList() const { return m_termDataList; }

    void GetCollectedItemList(std::vector<int>& container) const;
    bool IsItemUnread(int itemId) const;
    // Folder form: the item or an item inside it is unread.
    bool IsItemDicUnread(int itemId) const;
    // Type form: an item of that type is unread.
    bool IsItemDicUnread(ItemType itemType) const;
    // Folder form: the folder or an item inside it can start a new conversation.
    bool IsItemDirContainsNewDs(int itemId) const;
    // Type form: an item of that type can start a new conversation.
    bool IsItemDirContainsNewDs(ItemType itemType) const;

private:
    bool IsValidItem(int itemId) const;
    bool IsValidTerm(int termId) const;
    void SetItemState(int itemId, ItemAndTermState state);
    void SetTermState(int termId, ItemAndTermState state);
    void Index();

    ItemState* m_itemState = nullptr;
    ItemDataList m_itemDataList;
    std::unordered_map<int, std::size_t> m_itemDataDic;  // item id -> index in the list
    std::vector<TermData> m_termDataList;
    std::unordered_map<int, std::size_t> m_termDataDic;
};

}  // namespace fog
