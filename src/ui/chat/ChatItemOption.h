#pragma once

#include <string>

#include "platform/math/Geometry.h"
#include "platform/scene/Component.h"

namespace fog {

class Button;
class CanvasGroup;
class ChatWindowView;
class Image;
class Node;
class Text;
class Toggle;

// One evidence card of the chat window's item panel: selecting it shows its send button, and
// sending answers with the card's item. The window's extra card plays the card-sent fade.
class ChatItemOption : public Component {
public:
    static constexpr float kSentFadeTime = 2.0f;
    static constexpr float kPinRange = 20.0f;

    ~ChatItemOption() override;

    void Init(ChatWindowView* view);
    // A selectable card for an answer that needs evidence.
    void Show(int dsid, int sentenceId, int rightItemId, int itemId);
    // The card-sent animation: shown at full alpha, faded out over 2 s, then hidden.
    void Show(int itemId, Vector2 pinPos);
    void Hide();
    void OnToggleValueChanged(bool isOn);
    void OnSendButtonClick();

    int ItemId() const { return m_itemId; }
    Toggle* CardToggle() const { return m_toggle; }
    Button* SendButton() const { return m_sendButton; }
    Node* Pin() const { return m_pinImage; }
    CanvasGroup* Group() const { return m_group; }

    void Awake() override;

private:
    void ShowItemText(int itemId);

    Image* m_bg = nullptr;
    std::string m_onSprite;
    std::string m_offSprite;
    Toggle* m_toggle = nullptr;
    Button* m_sendButton = nullptr;
    Node* m_pinImage = nullptr;
    Text* m_title = nullptr;
    Text* m_text = nullptr;
    CanvasGroup* m_group = nullptr;
    int m_dsid = 0;
    int m_sentenceId = 0;
    int m_itemId = 0;
    int m_rightItemId = 0;
    ChatWindowView* m_chatView = nullptr;
};

}  // namespace fog
