#pragma once

#include <optional>
#include <vector>

#include "content/GameDataHelperData.h"
#include "content/ResourcePaths.h"
#include "core/SerializableDictionary.h"
#include "core/SerializebleHashSet.h"

namespace fog {

// The content index, loaded once at start from "data/HelpData/GameDataHelpData".
class GameDataManager {
public:
    static constexpr const char* RESOURCE_PATH = ResourcePaths::CONTENT_INDEX;

    // Loads the index resource; remembers whether it was found.
    void Init();
    // Uses an index built in memory (tests, tools).
    void Init(GameDataHelperData data);
    bool IsInitialized() const { return m_initialized; }
    const GameDataHelperData& Data() const { return m_data; }

    // nullptr when the sheet has no entry.
    const DsBaseInfo* GetDsBaseInfo(int dsid) const;
    // The item of an item-triggered sheet; 0 when the index has none for it.
    int GetItemIdByDsId(int dsid) const;
    bool TryGetUnlockChapterIdByDsId(int id, int& chapterId) const;
    bool TryGetChapterIdByUnlockItemId(int itemId, int& chapterId) const;
    bool TryGetChapterIdByUnlockTermId(int termId, int& chapterId) const;
    // Every item hidden in that article, in the index's order; empty when none.
    std::vector<int> TryGetItemsByCharpterId(int chapterId) const;

    // New-game builders: a fresh copy each call; nullopt (and the error
    // "Game Date No initialization") when the index was not found.
    std::optional<std::vector<int>> GetStackAIDSIdList() const;
    std::optional<IntHashSet> GetWaitToTriggerPlayerDsHs() const;
    std::optional<IntHashSet> GetWaitToTriggerItemDsHs() const;
    std::optional<IntIntDictionary> GetItemStateDic() const;
    std::optional<IntIntDictionary> GetTermStateDic() const;

private:
    GameDataHelperData m_data;
    bool m_initialized = false;
};

}  // namespace fog
