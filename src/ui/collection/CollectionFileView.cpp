/*
 * Drives one folder row, whose toggle asks the enclosing CollectionInterface for the folder's
 * cards and whose dot is worked out afresh from ItemStateManager. Awake binds the widgets and
 * starts listening for read items; Init then gives the row its item and toggle group. Init does
 * not touch the dot, so UpdateView has to be called for it as well.
 */
#include "ui/collection/CollectionFileView.h"

#include "content/ItemData.h"
#include "core/EventNames.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "rules/GameplayManager.h"
#include "rules/ItemStateManager.h"
#include "ui/collection/CollectionInterface.h"

namespace fog {

namespace {

// The title's ink: red while the row's cards are shown, black otherwise.
constexpr Color kColorRed{160 / 255.0f, 20 / 255.0f, 20 / 255.0f, 1.0f};
constexpr Color kColorBlack{20 / 255.0f, 20 / 255.0f, 20 / 255.0f, 1.0f};

// Null when there is no GameplayManager or it has no item manager, so callers test a single
// pointer.
ItemStateManager* Items() {
    GameplayManager* gm = GameplayManager::Instance();
    return gm ? gm->ItemMgr.get() : nullptr;
}

}  // namespace

void CollectionFileView::Awake() {
    ViewBinder bind(GetNode());
    m_redDot = bind.Field<Image>("m_redDot");
    m_text = bind.Field<Text>("m_text");
    m_toggle = GetNode().GetComponent<Toggle>();
    if (m_toggle)
        m_toggle->OnValueChanged().Add([this](bool on) { OnValueChanged(on); });
    m_readListener = Messenger::AddListener(EventNames::MSG_PLAYER_READ_ITEM, [this](int itemId) {
        ItemStateManager* items = Items();
        const ItemData* data = items ? items->GetItemData(itemId) : nullptr;
        // Reading a child item can change its folder's dot too: the row for item 100 refreshes
        // when 100 is read, or an item whose preitemid is 100.
        if (itemId == m_itemId || (data && data->preitemid == m_itemId))
            UpdateView();
    });
}

void CollectionFileView::OnDestroy() {
    // The listener captures this row, so it must be gone before the row is.
    Messenger::RemoveListener(EventNames::MSG_PLAYER_READ_ITEM, m_readListener);
    m_readListener = 0;
}

void CollectionFileView::Init(const ItemData& data, ToggleGroup* group) {
    m_itemId = data.itemid;
    if (m_text) {
        m_text->SetMaxVisibleLines(kTitleLines);
        m_text->SetText(data.title);
    }
    if (m_toggle) {
        m_toggle->SetGroup(group);
        // Read after SetGroup, so the first real change is compared with the state the toggle has
        // inside its group.
        m_isOn = m_toggle->IsOn();
    }
}

void CollectionFileView::UpdateView() {
    if (m_redDot)
        m_redDot->GetNode().SetActive(GotNew());
}

bool CollectionFileView::GotNew() const {
    ItemStateManager* items = Items();
    return items && (items->IsItemDicUnread(m_itemId) || items->IsItemDirContainsNewDs(m_itemId));
}

void CollectionFileView::Open() {
    // Switching the toggle on leads to OnValueChanged, which requests the cards, so returning here
    // avoids asking twice. A row already on would raise no change and asks directly below.
    if (m_toggle && !m_toggle->IsOn()) {
        m_toggle->SetIsOn(true);
        return;
    }
    if (auto* view = GetNode().GetComponentInParent<CollectionInterface>())
        view->ShowItemsByFileItemId(m_itemId);
}

void CollectionFileView::OnValueChanged(bool isOn) {
    if (isOn == m_isOn)
        return;
    m_isOn = isOn;
    if (isOn) {
        if (auto* view = GetNode().GetComponentInParent<CollectionInterface>())
            view->ShowItemsByFileItemId(m_itemId);
    }
    if (m_text) {
        m_text->SetColor(isOn ? kColorRed : kColorBlack);
    }
}

}  // namespace fog
