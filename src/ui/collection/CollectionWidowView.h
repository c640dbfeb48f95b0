#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "platform/scene/Component.h"

namespace fog {

class CollectionCatalog;
class CollectionCatalogOption;
class CollectionInterface;
class CollectionItemCardView;
class Node;
class ScrollRect;
class ThinkTableView;

// The notebook's window: three book tabs, a catalogue of file rows per book and the card area
// beside it, with the think table over everything. Cards are made the first time their item
// is seen collected and kept for the run.
class CollectionWidowView : public Component {
public:
    static constexpr const char* kCatalogTemplate = "Prefabs/UI/Collection/CollectionCatalog";
    static constexpr const char* kCardTemplate = "Prefabs/UI/Collection/CollectionItemCardView";
    static constexpr float kSlideTime = 0.2f;
    static constexpr float kParkedX = -10000.0f;
    static constexpr int kGuideCards = 9;

    void Awake() override;

    void Init();
    void Show();
    void Hide();
    bool IsShowThinkWindow() const;
    void ShowCatalog(ItemType type);
    void ShowItemsByFileItemId(int itemId);
    void ShowThinkView(const std::vector<int>& forwardDsid, const std::string& subject = {});
    // Creates missing cards, then orders and shows the current file's cards.
    void UpdateItemsView();

    int CurrentFileItemId() const { return m_currentFileItemId; }
    CollectionCatalog* Catalog(ItemType type) const;
    CollectionCatalogOption* Option(ItemType type) const;
    CollectionItemCardView* Card(int itemId) const;
    ThinkTableView* ThinkTable() const { return m_thinkTable; }
    ScrollRect* ItemsScrollRect() const { return m_itemsScrollRect; }

private:
    CollectionInterface* Interface() const;
    void CreateMissingCards();
    void ParkHiddenCatalogs();

    std::vector<CollectionCatalogOption*> m_catalogOptions;
    Node* m_catalogContainer = nullptr;
    Node* m_emptyHint = nullptr;
    ScrollRect* m_itemsScrollRect = nullptr;
    ThinkTableView* m_thinkTable = nullptr;
    std::array<CollectionCatalog*, 3> m_catalogs{};
    std::map<int, CollectionItemCardView*> m_itemsViewDic;
    int m_currentFileItemId = 0;
    std::vector<int> m_helpList;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace fog
