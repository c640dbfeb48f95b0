#pragma once

#include "content/SentenceData.h"
#include "platform/scene/Component.h"

namespace fog {

class Button;
class ChatWindowView;
class Node;
class Text;

// One choice on the reply table: an answer inside the ongoing conversation, or an opener that
// starts a new one with the character.
class ChatReplyAnswer : public Component {
public:
    enum class OperationState { None = 0, Normal = 1, PlayerDs = 2 };

    void Init(ChatWindowView* view);
    void ShowInNormal(int dsid, const SentenceData& data, int sentenceId);
    // An opener: sentence 0 of the sheet, when the sheet has one.
    void ShowInPlayerDs(int dsid);
    void Hide();
    void OnButtonClick();

    bool interactable() const;
    void SetInteractable(bool on);
    OperationState State() const { return m_opState; }
    int DsId() const { return m_dsid; }
    int SentenceId() const { return m_sentenceId; }
    Text* Label() const { return m_text; }
    bool PinShown() const;

    void Awake() override;

private:
    void ShowSentence(const SentenceData& data);
    void DoReply();

    Button* m_button = nullptr;
    Text* m_text = nullptr;
    Node* m_pinImage = nullptr;
    int m_dsid = 0;
    int m_sentenceId = 0;
    SentenceData m_data;
    ChatWindowView* m_chatView = nullptr;
    OperationState m_opState = OperationState::None;
};

}  // namespace fog
