/*
 * Drives an evidence card in two roles. As a choice, Show with four ids fills it and leaves it
 * unselected; the toggle then reveals the send button, which passes the answer to the chat window
 * and asks it to play the sent animation. As the animation card, the other Show copies the item
 * and pin position and fades out. Init must supply the window before sending can work.
 */
#include "ui/chat/ChatItemOption.h"

#include "content/ItemData.h"
#include "platform/base/Random.h"
#include "platform/motion/NodeTweens.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "rules/GameplayManager.h"
#include "rules/ItemStateManager.h"
#include "ui/chat/ChatWindowView.h"

namespace fog {

ChatItemOption::~ChatItemOption() {
    // The fade's completion holds a raw pointer to this node, so the tween must not outlive it.
    NodeTweens::Kill(GetNode());
}

void ChatItemOption::Awake() {
    ViewBinder bind(GetNode());
    m_bg = bind.Field<Image>("m_bg");
    m_onSprite = bind.String("m_onSprite");
    m_offSprite = bind.String("m_offSprite");
    m_pinImage = bind.FieldNode("m_pinImage");
    m_title = bind.Field<Text>("m_title");
    m_text = bind.Field<Text>("m_text");
    m_toggle = GetNode().GetComponent<Toggle>();
    m_group = GetNode().GetComponent<CanvasGroup>();
    // A card without a Toggle gets no send button and no listeners; it can still display an item
    // and fade.
    if (m_toggle) {
        m_sendButton = bind.Field<Button>("m_sendButton");
        m_toggle->OnValueChanged().Add([this](bool on) { OnToggleValueChanged(on); });
        if (m_sendButton)
            m_sendButton->OnClick().Add([this] { OnSendButtonClick(); });
        OnToggleValueChanged(false);
    }
}

void ChatItemOption::Init(ChatWindowView* view) {
    m_chatView = view;
    Hide();
}

void ChatItemOption::OnToggleValueChanged(bool isOn) {
    if (m_bg)
        m_bg->SetSprite(isOn ? m_onSprite : m_offSprite);
    if (m_sendButton)
        m_sendButton->GetNode().SetActive(isOn);
}

// An item that can't be found blanks both texts, so a reused card does not keep the previous
// item's words.
void ChatItemOption::ShowItemText(int itemId) {
    const ItemData* item = nullptr;
    if (GameplayManager* gm = GameplayManager::Instance(); gm && gm->ItemMgr)
        item = gm->ItemMgr->GetItemData(itemId);
    if (m_title)
        m_title->SetText(item ? item->title : std::string());
    if (m_text)
        m_text->SetText(item ? item->text : std::string());
}

void ChatItemOption::Show(int dsid, int sentenceId, int rightItemId, int itemId) {
    GetNode().SetActive(true);
    // The toggle is reset without notifying its listener, so the backdrop and send button are
    // reset by the explicit call below.
    if (m_toggle)
        m_toggle->SetIsOnWithoutNotify(false);
    OnToggleValueChanged(false);
    m_dsid = dsid;
    m_sentenceId = sentenceId;
    m_rightItemId = rightItemId;
    m_itemId = itemId;
    ShowItemText(itemId);
    if (m_pinImage) {
        // Shifts the pin sideways for variety: a random value of 0 gives -20, 0.25 gives -10 and
        // 0.5 gives 0.
        const float x = -kPinRange + 2.0f * kPinRange * Random::Value();
        m_pinImage->Rect().SetAnchoredX(x);
    }
}

void ChatItemOption::OnSendButtonClick() {
    if (!m_chatView)
        return;
    // The pin position and item are copied first, so the animation matches the card as it was sent
    // even if presenting the answer changes this card.
    const Vector2 pinPos = m_pinImage ? m_pinImage->Rect().AnchoredPosition() : Vector2{};
    const int itemId = m_itemId;
    m_chatView->PlayerPresented(m_dsid, m_sentenceId, itemId);
    m_chatView->ShowSelectItemAni(itemId, pinPos);
}

void ChatItemOption::Show(int itemId, Vector2 pinPos) {
    GetNode().SetActive(true);
    m_itemId = itemId;
    ShowItemText(itemId);
    if (m_pinImage)
        m_pinImage->Rect().SetAnchoredPosition(pinPos);
    if (!m_group)
        return;
    // An earlier fade must end before alpha returns to 1, or it would keep dimming the card and
    // hide it too soon.
    NodeTweens::Kill(GetNode());
    m_group->SetAlpha(1.0f);
    Node* node = &GetNode();
    NodeTweens::Fade(*m_group, 0.0f, kSentFadeTime).OnComplete([node] { node->SetActive(false); });
}

void ChatItemOption::Hide() {
    NodeTweens::Kill(GetNode());
    GetNode().SetActive(false);
}

}  // namespace fog
