#pragma once

#include <memory>
#include <string>

#include "content/SentenceData.h"
#include "core/GameEnums.h"
#include "platform/base/Timers.h"
#include "platform/math/Geometry.h"
#include "platform/scene/Component.h"

namespace fog {

class Animator;
class ContentSizeFitter;
class Image;
class Node;
class Text;
class VerticalLayoutGroup;

// A rectangle's edge: the side a bubble hangs from (Left for the character, Right for the
// player) and the end of the conversation a bubble is added at (Top for history, Bottom for a
// newly delivered sentence).
enum class RectEdge : int { Left = 0, Right = 1, Top = 2, Bottom = 3 };

// One sentence of a conversation: the speaker's head and a content box with text, a picture
// or a voice message, laid out on the speaker's side. The chat window stacks bubbles by the
// height SetContent gives them.
class ChatBubbleView : public Component {
public:
    static constexpr const char* kTemplate = "Prefabs/UI/Chat/ChatBubble";

    ~ChatBubbleView() override;

    // Lays the bubble out for a sentence of `characterId`'s conversation, added at `edge`.
    ChatBubbleView* SetContent(const SentenceData& data, int characterId, RectEdge edge);

    // Plays the voice message (the play button; also the voice tutorial's action).
    void PlayVoice();
    // The picture: asks the main screen to enlarge it.
    void OnClickImage();
    // The character's head: asks the main screen to show the big portrait.
    void OnClickHeadIcon();

    // Lays the content out again at the player's text size (the sentence stays as it is).
    void Resize();

    RectEdge Side() const { return m_side; }
    void SetSide(RectEdge side);
    ChatBubbleType BubbleType() const { return m_chatBubbleType; }
    const std::string& VoiceName() const { return m_voiceName; }
    const std::string& ImageName() const { return m_imageName; }
    bool IsVoiceTimerRunning() const { return m_voiceTween != 0; }
    Node* ContentBox() const { return m_chatContent; }
    Text* ChatText() const { return m_chatText; }
    Image* HeadIcon() const { return m_icon; }
    Node* RedDot() const { return m_redDotImage; }
    Animator* VoiceAnimator() const { return m_voiceAnimator; }
    float PreferedContentWidth = 470.0f;

    void Awake() override;

private:
    void UpdateLayout();
    void FinishVoice();

    Node* m_iconContainer = nullptr;
    Image* m_icon = nullptr;
    Node* m_chatContent = nullptr;
    VerticalLayoutGroup* m_contentLayout = nullptr;
    ContentSizeFitter* m_sizeFitter = nullptr;
    Image* m_contentBg = nullptr;
    Text* m_chatText = nullptr;
    Image* m_chatSprite = nullptr;
    Node* m_voiceObj = nullptr;
    Node* m_playVoiceButtonRect = nullptr;
    Node* m_redDotImage = nullptr;
    Animator* m_voiceAnimator = nullptr;
    std::string m_contentLefeSprte;
    std::string m_contentRightSprte;

    RectEdge m_side = RectEdge::Left;
    float m_contentDistanceToIcon = 0.0f;
    float m_contentYPos = 0.0f;
    Timers::TimerId m_voiceTween = 0;
    std::string m_voiceName;
    std::string m_imageName;
    int m_curCharacterId = 0;
    ChatBubbleType m_chatBubbleType = ChatBubbleType::NONE;
    float m_textFontSize = 28.0f;  // the template's, at the designed text size
    bool m_hasText = false;
    bool m_hasAttachment = false;
    Vector2 m_attachmentSize{0, 0};
    // Lets the voice tutorial's action outlive a bubble safely.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace fog
