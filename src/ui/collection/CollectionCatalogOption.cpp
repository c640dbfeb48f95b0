/*
 * Drives one book tab: its toggle decides the tab's look and, when switched on, which catalogue
 * the interface shows. A change of the toggle arrives in OnValueChanged, which updates m_isOn and
 * lets ApplyLook move, turn and colour the tab and open the catalogue. The red dot runs apart from
 * this, recomputed from the item manager on four game events. Awake subscribes to those and
 * OnDestroy unsubscribes.
 */
#include "ui/collection/CollectionCatalogOption.h"

#include "core/EventNames.h"
#include "platform/motion/NodeTweens.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Toggle.h"
#include "rules/GameplayManager.h"
#include "rules/ItemStateManager.h"
#include "services/AudioManager.h"
#include "services/PlayerSettings.h"
#include "ui/collection/CollectionInterface.h"
#include "ui/shell/UIRoot.h"

namespace fog {

void CollectionCatalogOption::Awake() {
    ViewBinder bind(GetNode());
    OptionType = static_cast<ItemType>(bind.Int("OptionType", 0));
    m_bookImg = bind.Field<Image>("m_bookImg");
    m_textImg = bind.Field<Image>("m_textImg");
    m_redDot = bind.Field<Image>("m_redDot");
    if (m_bookImg)
        m_bookImg->SetSprite(bind.String("BookSprite", m_bookImg->Sprite()));
    // Must be read before ApplyLook first moves the tab, since both resting places are worked out
    // from it.
    originPosx = Rect().AnchoredPosition().x;
    m_toggle = GetNode().GetComponent<Toggle>();
    if (m_toggle) {
        m_isOn = m_toggle->IsOn();
        m_toggle->OnValueChanged().Add([this](bool on) { OnValueChanged(on); });
    }
    // Without animation the starting look is set at once and no catalogue is opened, even if the
    // toggle starts on.
    ApplyLook(false);
    UpdateRedDot();
    for (const char* name : {EventNames::MSG_PLAYER_READ_ITEM, EventNames::MSG_DS_START,
                             EventNames::MSG_DS_END, EventNames::MSG_ITEM_COLLECTED}) {
        m_listeners.emplace_back(name,
                                 Messenger::AddListener(name, [this](int) { UpdateRedDot(); }));
    }
}

void CollectionCatalogOption::OnDestroy() {
    for (const auto& [name, id] : m_listeners)
        Messenger::RemoveListener(name, id);
    m_listeners.clear();
}

void CollectionCatalogOption::Open() {
    // The catalogue opens through the toggle's change event, so a tab that is already on does not
    // show it again.
    if (m_toggle)
        m_toggle->SetIsOn(true);
}

void CollectionCatalogOption::OnValueChanged(bool isOn) {
    // A report of the state already held is ignored, so it neither replays the sound nor reopens
    // the catalogue.
    if (isOn == m_isOn)
        return;
    m_isOn = isOn;
    ApplyLook(true);
    UIRoot* root = UIRoot::Instance();
    if (isOn && root && root->CurInterface == MainInterfaceType::Collection)
        AudioManager::PlaySound("Paper-Book-Open");
}

void CollectionCatalogOption::ApplyLook(bool animate) {
    const float time = animate && !PlayerSettings::Instance().Get().reducedMotion ? kLookTime : 0;
    // With originPosx at 100, an open tab stands at (118, 25) and a closed one at (100, 0).
    const Vector2 pos = m_isOn ? Vector2{originPosx + kRaiseX, kRaiseY} : Vector2{originPosx, 0};
    const Color colour = m_isOn ? Color::White() : Color{kGrey, kGrey, kGrey, 1};
    const Vector3 rotation{0, 0, m_isOn ? 0.0f : kTilt};
    Node& node = GetNode();
    // Ends a move still running from an earlier switch, which would otherwise pull the tab against
    // the new target.
    NodeTweens::Kill(node);
    if (time > 0) {
        NodeTweens::MoveAnchored(node, pos, time);
        NodeTweens::Rotate(node, rotation, time);
    } else {
        Rect().SetAnchoredPosition(pos);
        Rect().SetLocalEulerAngles(rotation);
    }
    for (Image* image : {m_bookImg, m_textImg}) {
        if (image == nullptr)
            continue;
        NodeTweens::Kill(image->GetNode());
        if (time > 0)
            NodeTweens::ColorTo(*image, colour, time);
        else
            image->SetColor(colour);
    }
    // Tests animate rather than time: under reduced motion the time is 0, but a player's switch
    // must still open the catalogue.
    if (m_isOn && animate) {
        if (auto* view = GetNode().GetComponentInParent<CollectionInterface>())
            view->ShowCollectionCatalog(OptionType);
    }
}

void CollectionCatalogOption::UpdateRedDot() {
    ItemStateManager* items =
        GameplayManager::Instance() ? GameplayManager::Instance()->ItemMgr.get() : nullptr;
    // Unread items or a folder with a new conversation light the dot; without an item manager it
    // stays off.
    const bool news =
        items && (items->IsItemDicUnread(OptionType) || items->IsItemDirContainsNewDs(OptionType));
    if (m_redDot)
        m_redDot->GetNode().SetActive(news);
}

bool CollectionCatalogOption::RedDotShown() const {
    return m_redDot && m_redDot->GetNode().ActiveSelf();
}

}  // namespace fog
