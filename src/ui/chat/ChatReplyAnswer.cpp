/*
 * Runs one button of the reply table, from being shown to sending what it stands for. A Show call
 * stores the sheet id, the sentence id and a state; a click reads them back. An opener first has
 * to start its conversation, while a normal answer goes straight to DoReply, where the stored
 * sentence decides between opening the evidence panel and replying at once. Init must hand over
 * the window first, because DoReply ends silently without it.
 */
#include "ui/chat/ChatReplyAnswer.h"

#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "rules/ChatStateManager.h"
#include "rules/GameplayManager.h"
#include "ui/chat/ChatWindowView.h"

namespace fog {

void ChatReplyAnswer::Awake() {
    ViewBinder bind(GetNode());
    m_button = GetNode().GetComponent<Button>();
    m_text = bind.Field<Text>("m_text");
    m_pinImage = bind.FieldNode("m_pinImage");
    if (m_button)
        m_button->OnClick().Add([this] { OnButtonClick(); });
    m_opState = OperationState::None;
}

void ChatReplyAnswer::Init(ChatWindowView* view) {
    m_chatView = view;
}

bool ChatReplyAnswer::interactable() const {
    return m_button && m_button->Interactable();
}

void ChatReplyAnswer::SetInteractable(bool on) {
    if (m_button)
        m_button->SetInteractable(on);
}

bool ChatReplyAnswer::PinShown() const {
    return m_pinImage && m_pinImage->ActiveSelf();
}

void ChatReplyAnswer::ShowInNormal(int dsid, const SentenceData& data, int sentenceId) {
    m_opState = OperationState::Normal;
    m_dsid = dsid;
    m_sentenceId = sentenceId;
    ShowSentence(data);
}

void ChatReplyAnswer::ShowInPlayerDs(int dsid) {
    m_opState = OperationState::PlayerDs;
    m_dsid = dsid;
    m_sentenceId = 0;
    GameplayManager* gm = GameplayManager::Instance();
    if (!gm || !gm->ChatMgr)
        return;
    if (const SentenceData* first = gm->ChatMgr->GetSentenceData(dsid, 0))
        ShowSentence(*first);
}

void ChatReplyAnswer::ShowSentence(const SentenceData& data) {
    GetNode().SetActive(true);
    // The option text takes precedence as the label; an empty one falls back to the full sentence
    // text.
    if (m_text)
        m_text->SetText(data.optiontext.empty() ? data.text : data.optiontext);
    // Kept as a copy because DoReply needs the sentence at click time, long after the caller's
    // reference may have gone.
    m_data = data;
    if (m_pinImage)
        m_pinImage->SetActive(data.GotAvailableOptions());
    SetInteractable(true);
}

void ChatReplyAnswer::OnButtonClick() {
    if (!interactable())
        return;
    // The conversation has to be running before DoReply sends its sentence 0, so the start comes
    // first and a refusal ends the click.
    if (m_opState == OperationState::PlayerDs) {
        GameplayManager* gm = GameplayManager::Instance();
        // A refused opener is not answered (the engine would drop the reply and the table
        // would stay empty); the window offers what may still be started instead.
        if (!gm || !gm->TryToStartOneDs(m_dsid, true)) {
            if (m_chatView)
                m_chatView->OnOpenerRefused(m_dsid);
            return;
        }
    }
    DoReply();
}

void ChatReplyAnswer::DoReply() {
    if (!m_chatView)
        return;
    if (m_data.GotAvailableOptions())
        m_chatView->OpenItemOptionsWin(m_dsid, m_sentenceId, m_data);
    else
        m_chatView->PlayerReplyWith(m_dsid, m_sentenceId, true);
}

// The ids and the copied sentence stay behind, but the disabled button keeps OnButtonClick from
// using them.
void ChatReplyAnswer::Hide() {
    SetInteractable(false);
    m_opState = OperationState::None;
    GetNode().SetActive(false);
}

}  // namespace fog
