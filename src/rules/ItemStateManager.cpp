/*
 * Moves items and terms forward through their states, one step per call, and answers the screens'
 * questions about them. Content and progress are kept apart: the lists loaded at Init describe
 * what exists, while the ItemState record, owned elsewhere, holds how far each id has come. A
 * change first reads the current state, refuses unless it is exactly the preceding one, stores the
 * new state and then broadcasts it. Unread marks are set by collecting and cleared by reading.
 * Questions about new conversations are passed on to GameplayManager.
 */
#include "rules/ItemStateManager.h"

#include "content/ContentText.h"
#include "core/CommonDefine.h"
#include "core/DebugLogDefine.h"
#include "core/EventNames.h"
#include "rules/GameplayManager.h"
#include "platform/base/Logger.h"
#include "platform/base/Messenger.h"
#include "rules/ScreenSeams.h"

namespace fog {

// A text that fails to load becomes an empty list. The manager still works then, but the ids of
// that list count as INVALID and their changes are refused.
void ItemStateManager::Init(ItemState& state) {
    auto items = ContentText::Load<ItemDataList>(ContentText::ITEMS);
    auto story = ContentText::Load<StoryContents>(ContentText::STORY_CONTENTS);
    Init(state, items ? std::move(*items) : ItemDataList{},
         story ? std::move(story->terms) : std::vector<TermData>{});
}

// The index holds positions in these lists, so it has to be rebuilt after they are replaced.
// Pointers handed out earlier by GetItemData or GetTermData do not survive this call.
void ItemStateManager::Init(ItemState& state, ItemDataList items, std::vector<TermData> terms) {
    m_itemState = &state;
    m_itemDataList = std::move(items);
    m_termDataList = std::move(terms);
    Index();
}

void ItemStateManager::Index() {
    m_itemDataDic.clear();
    m_termDataDic.clear();
    // A repeated id keeps its later entry, as adding to a dictionary by key does.
    for (std::size_t i = 0; i < m_itemDataList.items.size(); ++i)
        m_itemDataDic[m_itemDataList.items[i].itemid] = i;
    for (std::size_t i = 0; i < m_termDataList.size(); ++i)
        m_termDataDic[m_termDataList[i].termid] = i;
}

// An unknown id is refused without a log entry here; only the reserved invalid id logs.
// IsValidTerm logs in both cases.
bool ItemStateManager::IsValidItem(int itemId) const {
    if (itemId == CommonDefine::INVALID_ITEM_ID) {
        Logger::Error(DebugLogDefine::ITEM, "Item id is invalid");
        return false;
    }
    return m_itemDataDic.count(itemId) > 0;
}

bool ItemStateManager::IsValidTerm(int termId) const {
    if (termId == CommonDefine::INVALID_TERM_ID) {
        Logger::Error(DebugLogDefine::ITEM, "Tring to unlock invalid term");
        return false;
    }
    if (m_termDataDic.count(termId) == 0) {
        Logger::Error(DebugLogDefine::ITEM, "Term {0} does not exsit", termId);
        return false;
    }
    return true;
}

// Content is checked before progress, so an id that is stored but absent from the item list gives
// INVALID, not its stored state.
ItemAndTermState ItemStateManager::GetItemState(int itemId) const {
    if (!IsValidItem(itemId))
        return ItemAndTermState::INVALID;
    int value = 0;
    // A missing entry means LOCKED, so a new game needs no entries for items that have not been
    // touched yet.
    if (m_itemState == nullptr || !m_itemState->ItemStateDic.TryGetValue(itemId, value))
        return ItemAndTermState::LOCKED;
    return static_cast<ItemAndTermState>(value);
}

ItemAndTermState ItemStateManager::GetTermState(int termId) const {
    if (!IsValidTerm(termId))
        return ItemAndTermState::INVALID;
    int value = 0;
    if (m_itemState == nullptr || !m_itemState->TermStateDic.TryGetValue(termId, value))
        return ItemAndTermState::LOCKED;
    return static_cast<ItemAndTermState>(value);
}

// Uses the record without a null check. The callers have already got a state other than INVALID,
// which takes an indexed id, and Init sets the record before it fills the index.
void ItemStateManager::SetItemState(int itemId, ItemAndTermState state) {
    m_itemState->ItemStateDic.Set(itemId, static_cast<int>(state));
}

void ItemStateManager::SetTermState(int termId, ItemAndTermState state) {
    m_itemState->TermStateDic.Set(termId, static_cast<int>(state));
}

// INVALID also differs from LOCKED, so this one test turns away unknown ids as well as repeated
// unlocks.
void ItemStateManager::UnlockItem(int itemId) {
    const ItemAndTermState state = GetItemState(itemId);
    if (state != ItemAndTermState::LOCKED) {
        Logger::Error(DebugLogDefine::ITEM, "Unlock Item {0} failed. Its state is {1}", itemId,
                      ToString(state));
        return;
    }
    // Stored before the broadcast, so a listener that asks for the state already gets UNLOCKED.
    // The other changes keep the same order.
    SetItemState(itemId, ItemAndTermState::UNLOCKED);
    Messenger::Broadcast(EventNames::MSG_ITEM_UNLOCKED, itemId);
    Logger::InfoTag(DebugLogDefine::ITEM, "Item {0} is unlocked!", itemId);
}

void ItemStateManager::ScanItem(int itemId) {
    const ItemAndTermState state = GetItemState(itemId);
    if (state != ItemAndTermState::UNLOCKED) {
        Logger::Error(DebugLogDefine::ITEM, "Scan Item {0} failed. Its state is {1}", itemId,
                      ToString(state));
        return;
    }
    // Not null here, as the UNLOCKED state proves the id is indexed. Example: item 12 has
    // preitemid 5. While 5 is merely SCANNED, 12 stays UNLOCKED and nothing is broadcast; once 5
    // is COLLECTED the same call succeeds. An item whose preitemid is the invalid id lies in no
    // folder and skips this test.
    const ItemData* data = GetItemData(itemId);
    // An item inside a folder is found only once its folder is collected; silently refused.
    if (data != nullptr && data->preitemid != CommonDefine::INVALID_ITEM_ID &&
        GetItemState(data->preitemid) != ItemAndTermState::COLLECTED) {
        return;
    }
    SetItemState(itemId, ItemAndTermState::SCANNED);
    Messenger::Broadcast(EventNames::MSG_ITEM_SCANNED, itemId);
    ScreenSeams::ShowScreenEffect();
    Logger::InfoTag(DebugLogDefine::ITEM, "Item {0} is scanned!", itemId);
}

// Needs SCANNED, so the folder condition checked by ScanItem has been met by then and is not
// tested again.
void ItemStateManager::CollectItem(int itemId) {
    const ItemAndTermState state = GetItemState(itemId);
    if (state != ItemAndTermState::SCANNED) {
        Logger::Error(DebugLogDefine::ITEM, "Collect Item {0} failed. Its state is {1}", itemId,
                      ToString(state));
        return;
    }
    SetItemState(itemId, ItemAndTermState::COLLECTED);
    Messenger::Broadcast(EventNames::MSG_ITEM_COLLECTED, itemId);
    // After the broadcast: its listeners do not yet see the item as unread.
    m_itemState->UnreadItemHs.Add(itemId);
    Logger::InfoTag(DebugLogDefine::ITEM, "Item {0} is collected!", itemId);
}

void ItemStateManager::UnlockTerm(int termId) {
    const ItemAndTermState state = GetTermState(termId);
    if (state != ItemAndTermState::LOCKED) {
        Logger::Error(DebugLogDefine::ITEM, "Unlock Term {0} failed. Its state is {1}", termId,
                      ToString(state));
        return;
    }
    SetTermState(termId, ItemAndTermState::UNLOCKED);
    Messenger::Broadcast(EventNames::MSG_TERM_UNLOCKED, termId);
    Logger::InfoTag(DebugLogDefine::ITEM, "Term {0} is unlocked!", termId);
}

// Terms have no folder condition and end at SCANNED; no unread mark is kept for them.
void ItemStateManager::ScanTerm(int termId) {
    const ItemAndTermState state = GetTermState(termId);
    if (state != ItemAndTermState::UNLOCKED) {
        Logger::Error(DebugLogDefine::ITEM, "Scan Term {0} failed. Its state is {1}", termId,
                      ToString(state));
        return;
    }
    SetTermState(termId, ItemAndTermState::SCANNED);
    Messenger::Broadcast(EventNames::MSG_TERM_SCANNED, termId);
    Logger::InfoTag(DebugLogDefine::ITEM, "Term {0} is scanned!", termId);
}

// The mark goes before the broadcast, so listeners already see the item as read. The message is
// sent even if the item was not unread, and the id is not checked against the content.
void ItemStateManager::ReadItem(int itemId) {
    if (m_itemState != nullptr)
        m_itemState->UnreadItemHs.Remove(itemId);
    Messenger::Broadcast(EventNames::MSG_PLAYER_READ_ITEM, itemId);
}

const ItemData* ItemStateManager::GetItemData(int itemId) const {
    const auto it = m_itemDataDic.find(itemId);
    if (it == m_itemDataDic.end()) {
        // Screens ask only for ids of the item file; a stray id is a content fault, not a crash.
        Logger::Error(DebugLogDefine::ITEM, "Item {0} does not exist", itemId);
        return nullptr;
    }
    return &m_itemDataList.items[it->second];
}

// A missing term gives null without an error, unlike GetItemData.
const TermData* ItemStateManager::GetTermData(int termId) const {
    const auto it = m_termDataDic.find(termId);
    return it == m_termDataDic.end() ? nullptr : &m_termDataList[it->second];
}

// Replaces what the container held. The ids come in the order of the state record, not in that of
// the item list.
void ItemStateManager::GetCollectedItemList(std::vector<int>& container) const {
    container.clear();
    if (m_itemState == nullptr)
        return;
    for (const auto& [id, state] : m_itemState->ItemStateDic) {
        if (state == static_cast<int>(ItemAndTermState::COLLECTED))
            container.push_back(id);
    }
}

bool ItemStateManager::IsItemUnread(int itemId) const {
    return m_itemState != nullptr && m_itemState->UnreadItemHs.Contains(itemId);
}

// Looks one level down only. If item 12 lies in folder 5 and is unread, asking for 5 or for 12
// gives true, but a folder that contains 5 does not report it.
bool ItemStateManager::IsItemDicUnread(int itemId) const {
    for (const ItemData& item : m_itemDataList.items) {
        if ((item.itemid == itemId || item.preitemid == itemId) && IsItemUnread(item.itemid))
            return true;
    }
    return false;
}

bool ItemStateManager::IsItemDicUnread(ItemType itemType) const {
    for (const ItemData& item : m_itemDataList.items) {
        if (item.GetItemType() == itemType && IsItemUnread(item.itemid))
            return true;
    }
    return false;
}

// An id that is not a folder gives false even if that item could start a conversation itself;
// CanItemTriggerNewDs answers for single items.
bool ItemStateManager::IsItemDirContainsNewDs(int itemId) const {
    const ItemData* folder = GetItemData(itemId);
    if (folder == nullptr || !folder->isdir)
        return false;
    const GameplayManager* gm = GameplayManager::Instance();
    if (gm == nullptr)
        return false;
    if (gm->CanItemTriggerNewDs(itemId))
        return true;
    // Reached only when the folder itself has nothing new; the first direct child that has ends
    // the search.
    for (const ItemData& item : m_itemDataList.items) {
        if (item.preitemid == itemId && gm->CanItemTriggerNewDs(item.itemid))
            return true;
    }
    return false;
}

// Items inside folders count here too, each by its own type, since preitemid is not looked at.
bool ItemStateManager::IsItemDirContainsNewDs(ItemType itemType) const {
    const GameplayManager* gm = GameplayManager::Instance();
    if (gm == nullptr)
        return false;
    for (const ItemData& item : m_itemDataList.items) {
        if (item.GetItemType() == itemType && gm->CanItemTriggerNewDs(item.itemid))
            return true;
    }
    return false;
}

}  // namespace fog
