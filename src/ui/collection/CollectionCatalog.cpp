/*
 * Keeps the rows for one item type's collected folders and chooses which of them opens. Init sets
 * the type that UpdateView filters by, so it must come before Show. UpdateView walks the collected
 * items, creates missing rows through AddNewFile, reorders them and records the top one in
 * m_firstItemId. Show refreshes first, then opens that row and scrolls to it.
 */
#include "ui/collection/CollectionCatalog.h"

#include "content/ItemData.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/ToggleGroup.h"
#include "rules/GameplayManager.h"
#include "rules/ItemStateManager.h"
#include "ui/collection/CollectionFileView.h"
#include "ui/collection/CollectionInterface.h"
#include "ui/shell/UGUIExtension.h"
#include "ui/shell/UGUIHelper.h"

namespace fog {

void CollectionCatalog::Awake() {
    ViewBinder bind(GetNode());
    m_group = GetNode().GetComponent<ToggleGroup>();
    m_scroolRect = bind.Field<ScrollRect>("m_scroolRect");
    m_helpList.reserve(50);
}

void CollectionCatalog::Init(ItemType type) {
    CatalogType = type;
    UpdateView();
    IsShow = false;
}

void CollectionCatalog::UpdateView() {
    GameplayManager* gm = GameplayManager::Instance();
    if (gm == nullptr || !gm->ItemMgr)
        return;
    const ItemStateManager& items = *gm->ItemMgr;
    items.GetCollectedItemList(m_helpList);
    int n = 0;
    for (int itemId : m_helpList) {
        const ItemData* data = items.GetItemData(itemId);
        // Only folders of this catalogue's type get a row; other collected items are passed over.
        if (data == nullptr || !data->isdir || data->GetItemType() != CatalogType)
            continue;
        CollectionFileView* row = File(itemId);
        if (row == nullptr)
            row = AddNewFile(itemId);
        if (row == nullptr)
            continue;
        row->UpdateView();
        if (n == 0)
            m_firstItemId = itemId;
        // Each row with news jumps above those placed before it and becomes the one to open. For
        // folders 11, 12 and 13 with news in 12 and 13, the order ends as 13, 12, 11 and
        // m_firstItemId is 13.
        if (row->GotNew()) {
            row->GetNode().SetAsFirstSibling();
            m_firstItemId = itemId;
        } else {
            row->GetNode().SetSiblingIndex(n);
        }
        ++n;
    }
}

CollectionFileView* CollectionCatalog::AddNewFile(int itemId) {
    GameplayManager* gm = GameplayManager::Instance();
    const ItemData* data = gm && gm->ItemMgr ? gm->ItemMgr->GetItemData(itemId) : nullptr;
    if (data == nullptr || m_scroolRect == nullptr || m_scroolRect->Content() == nullptr)
        return nullptr;
    // The id is recorded before the row exists; should the row fail to build, ShowFirstOne finds
    // none for it and falls back to 0.
    if (m_firstItemId == 0)
        m_firstItemId = itemId;
    Node* node = UGUIHelper::AddChild(*m_scroolRect->Content(), kFileTemplate);
    auto* row = node ? node->GetComponent<CollectionFileView>() : nullptr;
    if (row == nullptr)
        return nullptr;
    row->Init(*data, m_group);
    // Rows are registered only once built, so a failed one is tried again at the next UpdateView.
    m_fileDic[itemId] = row;
    return row;
}

void CollectionCatalog::Show() {
    UpdateView();
    ShowFirstOne();
    if (m_scroolRect)
        UGUIExtension::ScrollToTop(*m_scroolRect);
    IsShow = true;
}

void CollectionCatalog::ShowFirstOne() {
    if (m_firstItemId != 0) {
        if (CollectionFileView* row = File(m_firstItemId)) {
            row->Open();
            return;
        }
    }
    // With no row to open, the interface is given 0, the value m_firstItemId holds when there is
    // no first folder.
    if (auto* view = GetNode().GetComponentInParent<CollectionInterface>())
        view->ShowItemsByFileItemId(0);
}

CollectionFileView* CollectionCatalog::File(int itemId) const {
    const auto it = m_fileDic.find(itemId);
    return it != m_fileDic.end() ? it->second : nullptr;
}

std::vector<int> CollectionCatalog::RowOrder() const {
    std::vector<int> order;
    if (m_scroolRect == nullptr || m_scroolRect->Content() == nullptr)
        return order;
    // The order is read from the scene because m_fileDic is sorted by id, not by position on
    // screen.
    for (Node* child : m_scroolRect->Content()->Children()) {
        if (auto* row = child->GetComponent<CollectionFileView>())
            order.push_back(row->ItemId());
    }
    return order;
}

}  // namespace fog
