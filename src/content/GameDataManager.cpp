/*
 * Keeps the content index in memory and answers two kinds of request from it. Lookups read m_data
 * without checking m_initialized, so after a failed load they simply find nothing. The new-game
 * builders need a successful Init and check the flag first, because an empty result would look
 * like a valid start with nothing in it. What they return is a copy that the caller may change
 * without touching the index.
 */
#include "content/GameDataManager.h"

#include <algorithm>
#include <utility>

#include "content/ContentText.h"
#include "content/ItemData.h"
#include "core/DebugLogDefine.h"
#include "core/GameEnums.h"
#include "platform/base/Logger.h"

namespace fog {

namespace {

void LogNotInitialized() {
    Logger::Error(DebugLogDefine::SYSTEM, "Game Date No initialization");
}

// Duplicate ids in the list collapse into one entry.
IntHashSet SetOf(const std::vector<int>& ids) {
    IntHashSet set;
    for (int id : ids)
        set.Add(id);
    return set;
}

}  // namespace

void GameDataManager::Init() {
    const std::string text = Utils::GetDesignerRecordText(RESOURCE_PATH);
    // The earlier index is dropped before the text is looked at, so a failed reload leaves an
    // empty index and not stale data.
    m_initialized = false;
    m_data = GameDataHelperData{};
    if (text.empty())
        return;
    if (auto data = ContentText::Parse<GameDataHelperData>(text)) {
        m_data = std::move(*data);
        m_initialized = true;
    } else {
        Logger::Error(DebugLogDefine::SYSTEM, "Content index {0} could not be read", RESOURCE_PATH);
    }
}

// Nothing is checked here: even an empty index counts as initialized, so the builders no longer
// return nullopt.
void GameDataManager::Init(GameDataHelperData data) {
    m_data = std::move(data);
    m_initialized = true;
}

const DsBaseInfo* GameDataManager::GetDsBaseInfo(int dsid) const {
    return m_data.DsBaseInfoDic.Find(dsid);
}

int GameDataManager::GetItemIdByDsId(int dsid) const {
    int itemId = 0;
    m_data.DsIdItemIdDic.TryGetValue(dsid, itemId);
    return itemId;
}

bool GameDataManager::TryGetUnlockChapterIdByDsId(int id, int& chapterId) const {
    return m_data.UnlockDsIdChapterIdDic.TryGetValue(id, chapterId);
}

bool GameDataManager::TryGetChapterIdByUnlockItemId(int itemId, int& chapterId) const {
    return m_data.StoryItemInfoDic.TryGetValue(itemId, chapterId);
}

bool GameDataManager::TryGetChapterIdByUnlockTermId(int termId, int& chapterId) const {
    return m_data.StoryTermInfoDic.TryGetValue(termId, chapterId);
}

// The dictionary maps item to article, so the other direction takes a full scan: with 101 to 3,
// 102 to 5 and 103 to 3, article 3 gives 101 and 103.
std::vector<int> GameDataManager::TryGetItemsByCharpterId(int chapterId) const {
    std::vector<int> items;
    for (const auto& [itemId, articleId] : m_data.StoryItemInfoDic) {
        if (articleId == chapterId)
            items.push_back(itemId);
    }
    return items;
}

// Keeps the order and any duplicates of the index list, unlike the two set builders below.
std::optional<std::vector<int>> GameDataManager::GetStackAIDSIdList() const {
    if (!m_initialized) {
        LogNotInitialized();
        return std::nullopt;
    }
    return m_data.AITriggeredDsIdList;
}

std::optional<IntHashSet> GameDataManager::GetWaitToTriggerPlayerDsHs() const {
    if (!m_initialized) {
        LogNotInitialized();
        return std::nullopt;
    }
    return SetOf(m_data.PlayerTriggeredDsIdList);
}

std::optional<IntHashSet> GameDataManager::GetWaitToTriggerItemDsHs() const {
    if (!m_initialized) {
        LogNotInitialized();
        return std::nullopt;
    }
    return SetOf(m_data.ItemTriggeredDsIdList);
}

// With 10001 and 10002 unlocked, and 10002 and 10003 being folders, 10001 becomes UNLOCKED, 10002
// SCANNED and 10003 LOCKED. A locked item that is no folder gets no entry. The folder pass has to
// come second, since it overwrites the state from the first; if the item text cannot be read, an
// unlocked folder stays UNLOCKED.
std::optional<IntIntDictionary> GameDataManager::GetItemStateDic() const {
    if (!m_initialized) {
        LogNotInitialized();
        return std::nullopt;
    }
    const auto& unlocked = m_data.UnlcokedItemIdList;
    IntIntDictionary states;
    for (int id : unlocked)
        states.Set(id, static_cast<int>(ItemAndTermState::UNLOCKED));
    // A folder starts scanned when it is unlocked (its card opens at once), else locked.
    if (const auto items = ContentText::Load<ItemDataList>(ContentText::ITEMS)) {
        for (const auto& item : items->items) {
            if (!item.isdir)
                continue;
            const bool listed =
                std::find(unlocked.begin(), unlocked.end(), item.itemid) != unlocked.end();
            states.Set(item.itemid, static_cast<int>(listed ? ItemAndTermState::SCANNED
                                                            : ItemAndTermState::LOCKED));
        }
    }
    return states;
}

std::optional<IntIntDictionary> GameDataManager::GetTermStateDic() const {
    if (!m_initialized) {
        LogNotInitialized();
        return std::nullopt;
    }
    IntIntDictionary states;
    // Terms have no folder pass, so a locked term is simply absent from the result.
    for (int id : m_data.UnlockedTermIdlist) {
        states.Set(id, static_cast<int>(ItemAndTermState::UNLOCKED));
    }
    return states;
}

}  // namespace fog
