#pragma once

#include <map>
#include <vector>

#include "core/GameEnums.h"
#include "platform/scene/Component.h"

namespace fog {

class CollectionFileView;
class ScrollRect;
class ToggleGroup;

// One book's list of collected folders, as file rows. Rows with news float to the top and the
// catalogue opens on the last of them, or on its first row when none has news.
class CollectionCatalog : public Component {
public:
    static constexpr const char* kFileTemplate = "Prefabs/UI/Collection/CollectionFile";

    void Awake() override;

    void Init(ItemType type);
    void Show();
    void Hide() { IsShow = false; }
    void UpdateView();
    CollectionFileView* AddNewFile(int itemId);
    void ShowFirstOne();

    CollectionFileView* File(int itemId) const;
    int FirstItemId() const { return m_firstItemId; }
    // The rows' folder ids from top to bottom.
    std::vector<int> RowOrder() const;

    bool IsShow = false;
    ItemType CatalogType = ItemType::ITEM_INVALID;

private:
    ToggleGroup* m_group = nullptr;
    ScrollRect* m_scroolRect = nullptr;
    std::map<int, CollectionFileView*> m_fileDic;
    int m_firstItemId = 0;
    std::vector<int> m_helpList;
};

}  // namespace fog
