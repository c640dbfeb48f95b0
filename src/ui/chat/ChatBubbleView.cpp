/*
 * Turns one sentence into a sized chat bubble. Awake binds the template's nodes and records its
 * font size and content offset, which later layouts start from. SetContent picks the side, fills
 * the head, text and attachment, and ends in Resize, which measures what was filled in and sets
 * the content box and the root to fit. UpdateLayout mirrors the anchors and pivots when the side
 * changes. Voice playback runs on a timer whose id doubles as the playing flag, while clicks on
 * the picture and head leave as Messenger broadcasts.
 */
#include "ui/chat/ChatBubbleView.h"

#include <algorithm>
#include <cmath>

#include "core/EventNames.h"
#include "platform/base/Messenger.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "platform/sprites/Sprites.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ContentSizeFitter.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Material.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/VerticalLayoutGroup.h"
#include "rules/CharacterStateManager.h"
#include "rules/GameplayManager.h"
#include "rules/PlayerStateManager.h"
#include "services/PlayerSettings.h"
#include "ui/chat/ChatShell.h"

namespace fog {

namespace {

constexpr int kVoiceGuideId = 1;
constexpr const char* kPlayState = "Play";
constexpr const char* kWaitState = "Wait";

struct SidePadding {
    float left;
    float right;
};

// The tail of the speech bubble sits on the speaker's side and needs the wider padding.
SidePadding PaddingFor(RectEdge side) {
    return side == RectEdge::Right ? SidePadding{15, 25} : SidePadding{30, 10};
}

// A character who is dead but is the current resurrection character does not count, so that head
// keeps its colours. Without a gameplay manager or character manager nobody counts as dead.
bool IsDeadForGood(int characterId) {
    GameplayManager* gm = GameplayManager::Instance();
    if (!gm || !gm->CharacterMgr)
        return false;
    return !gm->CharacterMgr->IsCharacterAlive(characterId) &&
           characterId != gm->CharacterMgr->ResurrectionCharacterId();
}

bool PlayerHeadIsClear() {
    GameplayManager* gm = GameplayManager::Instance();
    return gm && gm->PlayerMgr && gm->PlayerMgr->IsShowPlayerHeadClear();
}

}  // namespace

// The timer's callback captures this bubble, so a voice still playing has to be cancelled before
// the bubble goes away.
ChatBubbleView::~ChatBubbleView() {
    if (m_voiceTween != 0)
        Timers::Cancel(m_voiceTween);
}

void ChatBubbleView::Awake() {
    ViewBinder bind(GetNode());
    PreferedContentWidth = bind.Float("PreferedContentWidth", PreferedContentWidth);
    m_iconContainer = bind.FieldNode("m_iconContainer");
    m_icon = bind.Field<Image>("m_icon");
    m_chatContent = bind.FieldNode("m_chatContent");
    m_contentLayout = bind.Field<VerticalLayoutGroup>("m_contentLayout");
    m_sizeFitter = bind.Field<ContentSizeFitter>("m_sizeFitter");
    m_contentBg = bind.Field<Image>("m_contentBg");
    m_chatText = bind.Field<Text>("m_chatText");
    m_chatSprite = bind.Field<Image>("m_chatSprite");
    m_voiceObj = bind.FieldNode("m_voiceObj");
    m_playVoiceButtonRect = bind.FieldNode("m_playVoiceButtonRect");
    m_redDotImage = bind.FieldNode("m_redDotImage");
    m_voiceAnimator = bind.Field<Animator>("m_voiceAnimator");
    m_contentLefeSprte = bind.String("m_contentLefeSprte");
    m_contentRightSprte = bind.String("m_contentRightSprte");
    if (!m_chatContent || !m_iconContainer || !m_contentLayout || !m_chatText || !m_chatSprite ||
        !m_voiceObj || !m_playVoiceButtonRect)
        return;

    // These come from the untouched template and must be read before UpdateLayout moves the
    // content. Taking the absolute value lets one distance serve both sides: a template x of 60 or
    // -60 becomes 60 on the left and -60 on the right.
    m_textFontSize = m_chatText->FontSize();
    m_contentDistanceToIcon = std::fabs(m_chatContent->Rect().AnchoredPosition().x);
    m_contentYPos = m_chatContent->Rect().AnchoredPosition().y;

    if (auto* play = m_playVoiceButtonRect->GetComponent<Button>())
        play->OnClick().Add([this] { PlayVoice(); });
    if (auto* image = m_chatSprite->GetNode().GetComponent<Button>())
        image->OnClick().Add([this] { OnClickImage(); });
    if (m_icon) {
        if (auto* head = m_icon->GetNode().GetComponent<Button>())
            head->OnClick().Add([this] { OnClickHeadIcon(); });
    }
    // Called directly because SetSide returns early for an unchanged side, and a new bubble
    // already starts as Left; without this the template's own anchors would stay in place.
    UpdateLayout();
}

void ChatBubbleView::SetSide(RectEdge side) {
    if (side == m_side)
        return;
    m_side = side;
    UpdateLayout();
}

// Mirrors the bubble with a single number: x anchors and pivots are 0 for the left side and 1 for
// the right, while y stays 1 so everything hangs from the top.
void ChatBubbleView::UpdateLayout() {
    if (!m_chatContent || !m_iconContainer)
        return;
    const bool right = m_side == RectEdge::Right;
    const float a = right ? 1.0f : 0.0f;
    m_contentLayout->SetChildAlignment(right ? TextAnchor::UpperRight : TextAnchor::UpperLeft);

    for (Node* n : {&GetNode(), m_iconContainer, m_chatContent, &m_chatSprite->GetNode(),
                    &m_chatText->GetNode()})
        n->Rect().SetPivot({a, 1});

    RectTransform& rect = Rect();
    // Position and size are read before the anchors change and written back after, so the bubble
    // keeps the values it had, now measured from the new corner.
    const Vector2 pos = rect.AnchoredPosition();
    const Vector2 size = rect.Size();
    rect.SetAnchors({a, 1}, {a, 1});
    rect.SetSize(size);
    rect.SetAnchoredPosition(pos);

    RectTransform& icon = m_iconContainer->Rect();
    const Vector2 iconSize = icon.Size();
    icon.SetAnchors({a, 1}, {a, 1});
    icon.SetSize(iconSize);
    icon.SetAnchoredX(0);

    RectTransform& content = m_chatContent->Rect();
    const Vector2 contentSize = content.Size();
    content.SetAnchors({a, 1}, {a, 1});
    content.SetSize(contentSize);
    content.SetAnchoredPosition(
        {right ? -m_contentDistanceToIcon : m_contentDistanceToIcon, m_contentYPos});
}

ChatBubbleView* ChatBubbleView::SetContent(const SentenceData& data, int characterId,
                                           RectEdge edge) {
    if (!m_chatContent)
        return this;
    m_curCharacterId = characterId;
    m_chatBubbleType = ChatBubbleType::NONE;
    // The side follows the sentence's actor, not the `edge` argument: the AI speaks from the left
    // and every other actor type from the right.
    SetSide(data.GetActorType() == ActorType::ACTOR_AI ? RectEdge::Left : RectEdge::Right);
    const bool right = m_side == RectEdge::Right;

    // Head.
    if (m_icon) {
        if (right) {
            m_icon->SetSprite(
                ChatShell::Sprite(PlayerHeadIsClear() ? "icon_player1" : "icon_player"));
            m_icon->SetMaterial(nullptr);
        } else {
            m_icon->SetSprite(ChatShell::Sprite("icon_" + std::to_string(characterId)));
            m_icon->SetMaterial(IsDeadForGood(characterId) ? Material::Grey() : nullptr);
        }
    }

    // Text.
    m_hasText = !data.text.empty();
    m_chatText->GetNode().SetActive(m_hasText);
    if (m_hasText) {
        m_chatText->SetText(data.text);
        m_chatBubbleType = ChatBubbleType::TEXT;
    }

    // Padding and backdrop.
    const SidePadding pad = PaddingFor(m_side);
    // Only left and right are replaced; top and bottom stay as the template has them. This has to
    // precede Resize, which reads the padding back to compute the width.
    Padding padding = m_contentLayout->GetPadding();
    padding.left = pad.left;
    padding.right = pad.right;
    m_contentLayout->SetPadding(padding);
    if (m_contentBg)
        m_contentBg->SetSprite(right ? m_contentRightSprte : m_contentLefeSprte);

    // Attachment.
    m_hasAttachment = !data.attachment.empty();
    // Clears what an earlier sentence may have left in this bubble. Resize adds the attachment
    // size without checking m_hasAttachment, so a stale value would enlarge a bubble that has only
    // text.
    m_attachmentSize = {0, 0};
    m_voiceName.clear();
    m_imageName.clear();
    if (!m_hasAttachment) {
        m_chatSprite->GetNode().SetActive(false);
        m_voiceObj->SetActive(false);
    } else {
        // Splits at the last dot: "a.b.png" gives base "a.b" and extension "png". With no dot, the
        // whole name becomes the base and the extension is empty. Everything except "png", the
        // empty extension included, is handled as a voice message.
        const std::size_t dot = data.attachment.rfind('.');
        const std::string base = data.attachment.substr(0, dot);
        const std::string ext = dot == std::string::npos ? "" : data.attachment.substr(dot + 1);
        if (ext == "png") {
            m_voiceObj->SetActive(false);
            m_chatSprite->GetNode().SetActive(true);
            m_chatSprite->SetSprite(ChatShell::Sprite(base));
            // The node takes the picture's own size first, because the next line reads that size
            // as the attachment's share of the layout.
            m_chatSprite->SetNativeSize();
            m_attachmentSize = m_chatSprite->GetNode().Rect().Size();
            m_chatBubbleType = ChatBubbleType::IMAGE;
            m_imageName = base;
        } else {
            m_voiceObj->SetActive(true);
            m_chatSprite->GetNode().SetActive(false);
            m_attachmentSize = m_playVoiceButtonRect->Rect().Size();
            m_voiceName = base;
            // The dot marks a voice message as unheard, so it appears only on a sentence newly
            // added at the bottom and not on history.
            if (m_redDotImage)
                m_redDotImage->SetActive(edge == RectEdge::Bottom);
            m_chatBubbleType = ChatBubbleType::VOICE;
            // The guide may run this action after the bubble is destroyed. The weak pointer
            // expires together with m_alive, so the action then does nothing instead of touching a
            // dead bubble.
            std::weak_ptr<bool> alive = m_alive;
            Messenger::Broadcast(EventNames::MSG_SHOW_GUIDE, kVoiceGuideId, Action([alive, this] {
                                     if (alive.lock())
                                         PlayVoice();
                                 }),
                                 Action());
        }
    }
    Resize();
    return this;
}

void ChatBubbleView::Resize() {
    if (!m_chatContent)
        return;
    // Scaled from the saved template size, not from the current size, so repeated calls do not
    // compound. It must come before the measuring below, which depends on the font size.
    m_chatText->SetFontSize(m_textFontSize * PlayerSettings::Instance().TextScale());
    const int n = (m_hasText ? 1 : 0) + (m_hasAttachment ? 1 : 0);
    float w = m_hasText ? m_chatText->PreferredWidth() : 0.0f;
    w = std::max(w, m_attachmentSize.x);
    float g = m_attachmentSize.y;

    const Padding padding = m_contentLayout->GetPadding();
    const float horizontal = padding.left + padding.right;
    // Whole units keep the stacked bubbles on the pixel grid, so their 9-slice backdrops show
    // no seams.
    const float width = std::ceil(std::min(w + horizontal, PreferedContentWidth));
    RectTransform& content = m_chatContent->Rect();
    content.SetSizeWithCurrentAnchors(Axis::Horizontal, width);
    if (m_hasText) {
        // The text gets what the padding leaves. On the left side, with 30 + 10 padding and the
        // default limit of 470, a text 600 wide gives min(640, 470) = 470 for the box and 430 for
        // the text, which then wraps.
        const float textWidth = width - horizontal;
        m_chatText->GetNode().Rect().SetSizeWithCurrentAnchors(Axis::Horizontal, textWidth);
        // The height is asked for at the final width, since wrapping decides the number of lines.
        const float textHeight = std::ceil(m_chatText->PreferredHeightAt(textWidth));
        m_chatText->GetNode().Rect().SetSizeWithCurrentAnchors(Axis::Vertical, textHeight);
        g += textHeight;
    }
    // Spacing goes between the parts only: text plus attachment has one gap, a single part has
    // none, and the max stops an empty sentence from subtracting one.
    const float boxHeight = g +
                            static_cast<float>(std::max(n - 1, 0)) * m_contentLayout->Spacing() +
                            padding.top + padding.bottom;
    content.SetSizeWithCurrentAnchors(Axis::Vertical, boxHeight);
    // The root also covers the content's offset from the head: a box 470 wide placed 60 away makes
    // it 530 wide. The offset is negative on the right side, hence the absolute value.
    Rect().SetSize({width + std::fabs(content.AnchoredPosition().x),
                    boxHeight + std::fabs(content.AnchoredPosition().y)});
}

void ChatBubbleView::PlayVoice() {
    if (m_redDotImage)
        m_redDotImage->SetActive(false);
    // Pressing play during playback starts over. The old timer has to be cancelled first, or it
    // would end the new playback's animation early.
    if (m_voiceTween != 0)
        FinishVoice();
    const float length = ChatShell::PlayVoice(m_voiceName);
    if (m_voiceAnimator)
        m_voiceAnimator->Play(kPlayState, Animator::kBaseLayer);
    // Unscaled time keeps the animation in step with the sound even when the game's time scale
    // changes.
    m_voiceTween = Timers::After(
        length, [this] { FinishVoice(); }, TimeKind::Unscaled);
}

// Reached both from the timer at the end of the clip and from PlayVoice on a restart. Zeroing the
// id is what makes IsVoiceTimerRunning report false.
void ChatBubbleView::FinishVoice() {
    if (m_voiceTween != 0)
        Timers::Cancel(m_voiceTween);
    m_voiceTween = 0;
    if (m_voiceAnimator)
        m_voiceAnimator->Play(kWaitState, Animator::kBaseLayer);
}

void ChatBubbleView::OnClickImage() {
    if (m_chatBubbleType == ChatBubbleType::IMAGE)
        Messenger::Broadcast(EventNames::MSG_CHAT_IMAGE_ONCLICK, m_imageName);
}

void ChatBubbleView::OnClickHeadIcon() {
    // The player's own head, on the right, does not react to clicks.
    if (m_side == RectEdge::Left)
        Messenger::Broadcast(EventNames::MSG_CHAT_HEADICON_ONCLICK, m_curCharacterId);
}

}  // namespace fog
