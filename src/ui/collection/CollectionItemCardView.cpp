/*
 * Shows one collected item as a card whose look follows its unread state. Awake draws the random
 * paper and pin place, Init stores the item, and Show or OnClick leads to UpdateView, which asks
 * ItemStateManager for the state again and redraws. Think and JumpToStory hand the item on to the
 * think table and the story window. An unread card on a visible tab may also start the tutorial
 * steps after a short delay.
 */
#include "ui/collection/CollectionItemCardView.h"

#include "core/DebugLogDefine.h"
#include "core/EventNames.h"
#include "platform/base/Logger.h"
#include "platform/base/Messenger.h"
#include "platform/base/Random.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "rules/GameplayManager.h"
#include "rules/ItemStateManager.h"
#include "services/AudioManager.h"
#include "ui/collection/CollectionInterface.h"
#include "ui/shell/UIRoot.h"

namespace fog {

namespace {

// A missing or non-array value gives an empty list, and entries that are not strings are dropped,
// so the result can be shorter than the source.
std::vector<std::string> Names(const nlohmann::json* list) {
    std::vector<std::string> out;
    if (list == nullptr || !list->is_array())
        return out;
    for (const auto& name : *list) {
        if (name.is_string())
            out.push_back(name.get<std::string>());
    }
    return out;
}

// Scales one random value linearly: from 30 to 160, a value of 0.5 gives 30 + 0.5 * 130 = 95.
float RandomRange(float from, float to) {
    return from + Random::Value() * (to - from);
}

}  // namespace

void CollectionItemCardView::Awake() {
    ViewBinder bind(GetNode());
    m_title = bind.Field<Text>("m_title");
    m_text = bind.Field<Text>("m_text");
    m_thinkBtn = bind.Field<Button>("m_thinkBtn");
    m_storyBtn = bind.Field<Button>("m_storyBtn");
    m_pinImage = bind.Field<Image>("m_pinImage");
    m_newHint = bind.FieldNode("m_newHint");
    m_bgNormal = Names(bind.Value("m_bgNormal"));
    m_bgHighLight = Names(bind.Value("m_bgHighLight"));
    if (m_bgHighLight.size() != m_bgNormal.size()) {
        Logger::Error("SYSTEM", "{0}: m_bgNormal and m_bgHighLight differ in length",
                      bind.TemplatePath());
        // Both lists are read with the same index, so their lengths must match. Three normal
        // papers and two highlighted ones leave an empty third highlighted name; surplus
        // highlighted names are cut.
        m_bgHighLight.resize(m_bgNormal.size());
    }
    if (m_pinImage)
        m_pinImage->Rect().SetAnchoredPosition(
            {RandomRange(kPinMinX, kPinMaxX), RandomRange(kPinMinY, kPinMaxY)});
    // One index serves both lists, so a card keeps its paper number when it is read. With no
    // papers it stays 0, and the bounds check in UpdateView then sets no sprite.
    m_bgIndex = m_bgNormal.empty() ? 0 : Random::Range(0, static_cast<int>(m_bgNormal.size()) - 1);
    m_bg = GetNode().GetComponent<Image>();
    m_bgSize = Rect().SizeDelta();

    if (auto* card = GetNode().GetComponent<Button>())
        card->OnClick().Add([this] { OnClick(); });
    if (m_thinkBtn)
        m_thinkBtn->OnClick().Add([this] { Think(); });
    if (m_storyBtn)
        m_storyBtn->OnClick().Add([this] { JumpToStory(); });
}

void CollectionItemCardView::OnDestroy() {
    // The pending callback captures this card and must not fire after it is destroyed.
    Timers::Cancel(m_guideTimer);
    m_guideTimer = 0;
}

// Keeps its own copy of the item and fills in the texts; the unread look waits for UpdateView.
void CollectionItemCardView::Init(const ItemData& item) {
    m_data = item;
    if (m_title)
        m_title->SetText(item.title);
    if (m_text)
        m_text->SetText(item.text);
}

void CollectionItemCardView::Show() {
    GetNode().SetActive(true);
    UpdateView();
}

void CollectionItemCardView::Hide() {
    GetNode().SetActive(false);
}

bool CollectionItemCardView::TabShown() const {
    const auto* view = GetNode().GetComponentInParent<CollectionInterface>();
    return view != nullptr && view->m_bShow;
}

// Safe to repeat after any state change, since everything is derived again from the managers;
// without them the card keeps its present look.
void CollectionItemCardView::UpdateView() {
    GameplayManager* gm = GameplayManager::Instance();
    if (gm == nullptr || !gm->ItemMgr)
        return;
    m_isNew = gm->ItemMgr->IsItemUnread(m_data.itemid);
    const auto& backgrounds = m_isNew ? m_bgHighLight : m_bgNormal;
    if (m_bg && m_bgIndex < static_cast<int>(backgrounds.size()))
        m_bg->SetSprite(backgrounds[static_cast<std::size_t>(m_bgIndex)]);
    // Restores the size measured in Awake once the sprite is set, so papers of different sizes do
    // not resize the card.
    Rect().SetSizeDelta(m_bgSize);
    // An unread card has no pin and no buttons; tapping it is the one action it offers until it
    // has been read.
    for (Component* part : std::initializer_list<Component*>{m_pinImage, m_thinkBtn, m_storyBtn}) {
        if (part)
            part->GetNode().SetActive(!m_isNew);
    }
    if (m_newHint)
        m_newHint->SetActive(m_isNew);
    if (m_thinkBtn)
        m_thinkBtn->SetInteractable(gm->CanItemTriggerNewDs(m_data.itemid));
    if (m_isNew && TabShown())
        StartGuide();
}

void CollectionItemCardView::StartGuide() {
    // Repeated updates restart the wait instead of stacking several guide requests.
    Timers::Cancel(m_guideTimer);
    m_guideTimer = Timers::After(
        kGuideDelay,
        [this] {
            m_guideTimer = 0;
            GameplayManager* gm = GameplayManager::Instance();
            // Checked when the timer fires, not when it starts, because the game state may change
            // during the half second. Cards other than item 20001 stop here.
            if (m_data.itemid != kTutorialItem || gm == nullptr ||
                !gm->CanItemTriggerNewDs(m_data.itemid)) {
                return;
            }
            // The guide may hold these actions longer than the card lives. m_alive is owned by the
            // card alone, so the lock fails once the card is gone and this is not touched.
            std::weak_ptr<bool> alive = m_alive;
            Action read = [this, alive] {
                if (alive.lock())
                    OnClick();
            };
            // Chains the steps: guide 10 offers reading the card, and its follow-up action
            // requests guide 11, which offers the think table.
            Action next = [this, alive] {
                if (!alive.lock())
                    return;
                Action think = [this, alive] {
                    if (alive.lock())
                        Think();
                };
                Messenger::Broadcast(EventNames::MSG_SHOW_GUIDE, kGuideThink, think, Action{});
            };
            Messenger::Broadcast(EventNames::MSG_SHOW_GUIDE, kGuideReadCard, read, next);
        },
        TimeKind::Unscaled);
}

void CollectionItemCardView::OnClick() {
    // Relies on the state from the last UpdateView; a card already read makes no sound and is not
    // read twice.
    if (!m_isNew)
        return;
    AudioManager::PlaySound("nail");
    if (GameplayManager* gm = GameplayManager::Instance(); gm && gm->ItemMgr)
        gm->ItemMgr->ReadItem(m_data.itemid);
    // Asks for the unread state again after ReadItem, which is what swaps the glow for the pin and
    // buttons.
    UpdateView();
}

void CollectionItemCardView::Think() {
    if (auto* view = GetNode().GetComponentInParent<CollectionInterface>())
        view->ShowThinkView(m_data.forworddsids, m_data.title);
}

void CollectionItemCardView::JumpToStory() {
    GameplayManager* gm = GameplayManager::Instance();
    int chapterId = 0;
    // The lookup fills chapterId; an item that unlocks no chapter is logged and opens nothing.
    if (gm == nullptr || !gm->GameDataMgr.TryGetChapterIdByUnlockItemId(m_data.itemid, chapterId)) {
        Logger::Error(DebugLogDefine::STORY, "Item {0} is not in story", m_data.itemid);
        return;
    }
    if (UIRoot* root = UIRoot::Instance())
        root->ShowStoryArticleWindow(chapterId, MainInterfaceType::Collection, m_data.itemid, true);
}

Vector2 CollectionItemCardView::PinPosition() const {
    return m_pinImage ? m_pinImage->Rect().AnchoredPosition() : Vector2{0, 0};
}

}  // namespace fog
