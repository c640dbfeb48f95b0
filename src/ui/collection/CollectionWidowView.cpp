/*
 * Runs the notebook window: catalogues that slide over one another, and a pool of item cards of
 * which the current file's are shown. Init builds the catalogues and first cards and opens the
 * reasoning book. A file choice arrives through ShowItemsByFileItemId, which stores
 * m_currentFileItemId, and UpdateItemsView then hides, sorts and shows cards to match it. The same
 * pass runs on Show, so newly collected items get their cards there.
 */
#include "ui/collection/CollectionWidowView.h"

#include <algorithm>

#include "content/ItemData.h"
#include "core/EventNames.h"
#include "platform/base/Logger.h"
#include "platform/base/Messenger.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "platform/widgets/ScrollRect.h"
#include "rules/GameplayManager.h"
#include "rules/ItemStateManager.h"
#include "services/PlayerSettings.h"
#include "ui/collection/CollectionCatalog.h"
#include "ui/collection/CollectionCatalogOption.h"
#include "ui/collection/CollectionInterface.h"
#include "ui/collection/CollectionItemCardView.h"
#include "ui/collection/ThinkTableView.h"
#include "ui/shell/UGUIExtension.h"
#include "ui/shell/UGUIHelper.h"
#include "ui/shell/UIAnimationHelper.h"

namespace fog {

namespace {

// The position here is also the slot in m_catalogs, so both must have the same length.
constexpr ItemType kTypes[3] = {ItemType::ITEM_CHARACTER, ItemType::ITEM_EVENT,
                                ItemType::ITEM_REASONING};

ItemStateManager* Items() {
    GameplayManager* gm = GameplayManager::Instance();
    return gm ? gm->ItemMgr.get() : nullptr;
}

}  // namespace

void CollectionWidowView::Awake() {
    ViewBinder bind(GetNode());
    m_catalogOptions = bind.FieldList<CollectionCatalogOption>("m_catalogOptions");
    m_catalogContainer = bind.FieldNode("m_catalogContainer");
    m_emptyHint = bind.FieldNode("m_emptyHint");
    m_itemsScrollRect = bind.Field<ScrollRect>("m_itemsScrollRect");
    m_thinkTable = bind.Field<ThinkTableView>("m_thinkTable");
    m_helpList.reserve(50);
}

CollectionInterface* CollectionWidowView::Interface() const {
    return GetNode().GetComponentInParent<CollectionInterface>();
}

// Meant to run once, as each call would add another set of catalogues. The reasoning book is
// opened last, when the catalogues, cards and think table are in place.
void CollectionWidowView::Init() {
    m_currentFileItemId = 0;
    if (m_catalogContainer) {
        for (std::size_t i = 0; i < m_catalogs.size(); ++i) {
            Node* node = UGUIHelper::AddChild(*m_catalogContainer, kCatalogTemplate);
            m_catalogs[i] = node ? node->GetComponent<CollectionCatalog>() : nullptr;
            if (m_catalogs[i])
                m_catalogs[i]->Init(kTypes[i]);
        }
    }
    CreateMissingCards();
    if (m_thinkTable)
        m_thinkTable->Init();
    if (CollectionCatalogOption* reasoning = Option(ItemType::ITEM_REASONING))
        reasoning->Open();
}

void CollectionWidowView::Show() {
    // A collection is announced before its item counts as unread, so the books' dots are
    // brought up to date here as well as on the events.
    for (CollectionCatalogOption* option : m_catalogOptions)
        option->UpdateRedDot();
    for (CollectionCatalog* catalog : m_catalogs) {
        if (catalog == nullptr || !catalog->IsShow)
            continue;
        catalog->UpdateView();
        // The first file is picked only when none is chosen, so returning to the tab keeps the
        // player's file.
        if (m_currentFileItemId == 0)
            catalog->ShowFirstOne();
    }
    UpdateItemsView();
}

void CollectionWidowView::Hide() {
    // Leaves the catalogues and cards as they are; the think table is the one part closed here.
    if (m_thinkTable && m_thinkTable->IsShow())
        m_thinkTable->Hide();
}

bool CollectionWidowView::IsShowThinkWindow() const {
    return m_thinkTable != nullptr && m_thinkTable->IsShow();
}

CollectionCatalog* CollectionWidowView::Catalog(ItemType type) const {
    for (CollectionCatalog* catalog : m_catalogs) {
        if (catalog && catalog->CatalogType == type)
            return catalog;
    }
    return nullptr;
}

CollectionCatalogOption* CollectionWidowView::Option(ItemType type) const {
    for (CollectionCatalogOption* option : m_catalogOptions) {
        if (option->OptionType == type)
            return option;
    }
    return nullptr;
}

CollectionItemCardView* CollectionWidowView::Card(int itemId) const {
    // Uses find so that a miss adds no null entry, which would upset the count compared in
    // CreateMissingCards.
    const auto it = m_itemsViewDic.find(itemId);
    return it != m_itemsViewDic.end() ? it->second : nullptr;
}

// Brings one book's catalogue to the front. The others are only flagged as hidden at first and
// stay in place under the incoming one, so no gap shows during the slide.
void CollectionWidowView::ShowCatalog(ItemType type) {
    const bool instant = PlayerSettings::Instance().Get().reducedMotion;
    for (CollectionCatalog* catalog : m_catalogs) {
        if (catalog == nullptr)
            continue;
        if (catalog->CatalogType != type) {
            catalog->IsShow = false;
            continue;
        }
        catalog->Show();
        // Later siblings are drawn on top, so the incoming catalogue covers the old one.
        catalog->GetNode().SetAsLastSibling();
        if (instant) {
            UIAnimationHelper::ResetZero(catalog->GetNode());
            continue;
        }
        // The slide can finish after the window is gone; the weak pointer lets the callback notice
        // that.
        std::weak_ptr<bool> alive = m_alive;
        UIAnimationHelper::SlideInLeftToRight(catalog->GetNode(), kSlideTime)
            .OnComplete([this, alive] {
                if (alive.lock())
                    ParkHiddenCatalogs();
            });
    }
    if (instant)
        ParkHiddenCatalogs();
}

// Moves hidden catalogues far off to the left instead of deactivating them. IsShow is read at this
// moment, so a catalogue reopened during an earlier slide is left where it is.
void CollectionWidowView::ParkHiddenCatalogs() {
    for (CollectionCatalog* catalog : m_catalogs) {
        if (catalog && !catalog->IsShow)
            catalog->GetNode().Rect().SetAnchoredPosition({kParkedX, 0});
    }
}

void CollectionWidowView::ShowItemsByFileItemId(int itemId) {
    // Must be stored before the update, which filters by it; the scroll position is reset last,
    // once the new cards are laid out.
    m_currentFileItemId = itemId;
    UpdateItemsView();
    if (m_itemsScrollRect)
        UGUIExtension::ScrollToTop(*m_itemsScrollRect);
}

void CollectionWidowView::ShowThinkView(const std::vector<int>& forwardDsid,
                                        const std::string& subject) {
    if (m_thinkTable)
        m_thinkTable->Show(forwardDsid, subject);
}

void CollectionWidowView::CreateMissingCards() {
    ItemStateManager* items = Items();
    if (items == nullptr || m_itemsScrollRect == nullptr || !m_itemsScrollRect->Content())
        return;
    items->GetCollectedItemList(m_helpList);
    // Equal counts are taken to mean that every collected item has its card, which skips the loop
    // on most refreshes. An item whose data or template gave no card keeps the counts apart and is
    // tried again next time.
    if (m_helpList.size() == m_itemsViewDic.size())
        return;
    Node& content = *m_itemsScrollRect->Content();
    for (int itemId : m_helpList) {
        if (m_itemsViewDic.count(itemId) != 0)
            continue;
        const ItemData* data = items->GetItemData(itemId);
        Node* node = data ? UGUIHelper::AddChild(content, kCardTemplate) : nullptr;
        auto* card = node ? node->GetComponent<CollectionItemCardView>() : nullptr;
        if (card == nullptr)
            continue;
        card->Init(*data);
        m_itemsViewDic[itemId] = card;
        // New cards start hidden; UpdateItemsView decides which of them belong to the current
        // file.
        card->Hide();
    }
}

void CollectionWidowView::UpdateItemsView() {
    CreateMissingCards();
    ItemStateManager* items = Items();
    GameplayManager* gm = GameplayManager::Instance();
    if (items == nullptr || gm == nullptr)
        return;
    // Fetched again because CreateMissingCards can return before filling the list.
    items->GetCollectedItemList(m_helpList);
    // The order is built first and then laid down behind the hidden cards: a position counted
    // while cards still move, or among other files' hidden cards, puts a card in the wrong band.
    std::vector<CollectionItemCardView*> unread;
    std::vector<CollectionItemCardView*> startable;
    std::vector<CollectionItemCardView*> rest;
    for (int itemId : m_helpList) {
        CollectionItemCardView* card = Card(itemId);
        if (card == nullptr)
            continue;
        const ItemData* data = items->GetItemData(itemId);
        // The folder's own card counts as part of its file, next to the items that name it in
        // preitemid. File 0 matches nothing, so every card is hidden.
        const bool inFile =
            m_currentFileItemId != 0 && data != nullptr &&
            (itemId == m_currentFileItemId || data->preitemid == m_currentFileItemId);
        if (!inFile) {
            card->Hide();
            continue;
        }
        // Unread wins over startable, so each card lands in one band. If 5, 6, 7 and 8 are
        // collected in that order, with 5 and 7 unread and 8 startable, the final order is 7, 5,
        // 8, 6.
        if (items->IsItemUnread(itemId))
            unread.push_back(card);
        else if (gm->CanItemTriggerNewDs(itemId))
            startable.push_back(card);
        else
            rest.push_back(card);
        card->Show();
    }
    std::reverse(unread.begin(), unread.end());  // the newest unread card on top
    // Each call moves a card to the very end, so walking the bands in order leaves them in that
    // order after all the hidden cards.
    for (const auto* band : {&unread, &startable, &rest}) {
        for (CollectionItemCardView* card : *band)
            card->GetNode().SetAsLastSibling();
    }
    const std::size_t k = unread.size() + startable.size() + rest.size();
    if (m_emptyHint)
        m_emptyHint->SetActive(k == 0);
    CollectionInterface* view = Interface();
    // Guide 9 needs at least one card and a visible tab, so the pass made while the window is
    // being built before the first Show requests nothing.
    if (k > 0 && view != nullptr && view->m_bShow) {
        std::weak_ptr<bool> alive = m_alive;
        // Run later by the guide, so it checks that the window still exists before opening the
        // events book.
        Action openEvents = [this, alive] {
            if (!alive.lock())
                return;
            if (CollectionCatalogOption* events = Option(ItemType::ITEM_EVENT))
                events->Open();
        };
        Messenger::Broadcast(EventNames::MSG_SHOW_GUIDE, kGuideCards, openEvents, Action{});
    }
}

}  // namespace fog
