/*
 * Puts chat bubbles into a started chat window and checks their size, head icon, click messages
 * and voice playback. Each test calls Start() first, then takes bubbles from the view pool, hangs
 * them under the window's content node and fills them with one sentence. What the bubbles send is
 * read back from the spy, which lists messages as text and keeps the actions handed to the guide.
 * The voice test also lets time pass, with Run(), to end the timers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/Timers.h"
#include "platform/pool/ViewPools.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Material.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/VerticalLayoutGroup.h"
#include "rules/PlayerStateManager.h"
#include "ui/chat/ChatBubbleView.h"
#include "ui/chat/ChatScreenTest.h"
#include "ui/chat/ChatWindowView.h"

namespace fog::test {
namespace {

class ChatBubbleTest : public ChatScreenTest {
protected:
    // The voice test shows what the edge is for: a bubble added at Bottom counts as a new message,
    // one at Top as an old one. The null check is an EXPECT because ASSERT needs a void function.
    ChatBubbleView& Bubble(const SentenceData& s, int characterId = 1,
                           RectEdge edge = RectEdge::Bottom) {
        Node* node = ViewPools::Spawn(ChatWindowView::kPool, ChatWindowView::kBubble);
        EXPECT_NE(node, nullptr);
        node->SetParent(Window().Content(), false);
        return *node->GetComponent<ChatBubbleView>()->SetContent(s, characterId, edge);
    }
};

const std::string kLong =
    "你不认识我。但你的号码，在她最后一页笔记上。我查了十年，今晚才找到这个号码的主人。";

TEST_F(ChatBubbleTest, SizesFollowTheWidthCapAndTheHeightFormula) {
    Start();
    struct Case {
        const char* what;
        SentenceData sentence;
        bool wraps;
        bool picture;
    };
    const Case cases[] = {
        {"short character line", Ai("你好。"), false, false},
        {"short player line", Player("你是谁？"), false, false},
        {"long line wraps", Ai(kLong), true, false},
        {"long player line wraps", Player(kLong), true, false},
        {"text and picture", Ai("看。", "group_chat.png"), false, true},
        {"picture alone", Ai("", "notes_last_page.png"), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChatBubbleView& b = Bubble(c.sentence);
        const bool right = c.sentence.GetActorType() == ActorType::ACTOR_PLAYER;
        const float pads = 40;  // 15 + 25 on the player's side, 30 + 10 on the character's
        const RectTransform& content = b.ContentBox()->Rect();
        EXPECT_EQ(b.Side(), right ? RectEdge::Right : RectEdge::Left);
        EXPECT_EQ(b.Rect().AnchorMin(), (Vector2{right ? 1.0f : 0.0f, 1.0f}));
        EXPECT_EQ(b.Rect().Pivot(), (Vector2{right ? 1.0f : 0.0f, 1.0f}));
        EXPECT_EQ(content.AnchoredPosition().x < 0, right);
        EXPECT_LE(content.Width(), b.PreferedContentWidth);

        const bool hasText = !c.sentence.text.empty();
        // The width is the wider of text and picture plus 40, rounded up and capped. A picture
        // alone makes 360 + 40 = 400 if the cap allows it; a long line hits the cap, and its text
        // box gets the cap less 40.
        float w = hasText ? b.ChatText()->PreferredWidth() : 0;
        float g = 0;
        if (c.picture) {  // the chat pictures are 360 x 240
            w = std::max(w, 360.0f);
            g = 240;
        }
        EXPECT_FLOAT_EQ(content.Width(), std::ceil(std::min(w + pads, b.PreferedContentWidth)));
        if (c.wraps) {
            EXPECT_FLOAT_EQ(content.Width(), b.PreferedContentWidth);
            EXPECT_FLOAT_EQ(b.ChatText()->GetNode().Rect().Width(), b.PreferedContentWidth - pads);
        }
        // Wrapping depends on the width, so the text's height is asked for at the final inner
        // width, after the width has been checked.
        if (hasText)
            g += std::ceil(b.ChatText()->PreferredHeightAt(content.Width() - pads));
        auto* layout = b.ContentBox()->GetComponent<VerticalLayoutGroup>();
        // Spacing lies only between items: text with a picture has one gap, a single item none.
        const int n = (hasText ? 1 : 0) + (c.sentence.attachment.empty() ? 0 : 1);
        const float boxHeight = g + (n - 1) * layout->Spacing() + layout->GetPadding().top +
                                layout->GetPadding().bottom;
        EXPECT_FLOAT_EQ(content.Height(), boxHeight);
        // The bubble is larger than its box by the box's offset. On the player's side the x offset
        // is negative, hence the absolute values.
        EXPECT_FLOAT_EQ(b.Rect().Height(), boxHeight + std::fabs(content.AnchoredPosition().y));
        EXPECT_FLOAT_EQ(b.Rect().Width(),
                        content.Width() + std::fabs(content.AnchoredPosition().x));
        EXPECT_EQ(b.BubbleType(), c.picture ? ChatBubbleType::IMAGE : ChatBubbleType::TEXT);
    }
    // After the layout pass the content box still has the height the window stacked it by.
    ChatBubbleView& wrapped = Bubble(Ai(kLong, "sulan_qiuyun.png"));
    const float before = wrapped.ContentBox()->Rect().Height();
    Settle();
    EXPECT_FLOAT_EQ(wrapped.ContentBox()->Rect().Height(), before);
}

TEST_F(ChatBubbleTest, HeadsShowWhoSpeaksAndWhoIsDead) {
    Start();
    struct Case {
        SentenceData sentence;
        int characterId;
        const char* sprite;
        bool grey;
    };
    // The player's line is placed in the chat of character 6, who is dead, and must still show the
    // player's own head without grey.
    const Case cases[] = {
        {Ai("在吗"), 1, "icon_1", false},
        {Ai("……"), 6, "icon_6", true},       // dead
        {Ai("我还在"), 5, "icon_5", false},  // dead, but can be brought back
        {Player("你是谁？"), 6, "icon_player", false},
    };
    for (const Case& c : cases) {
        ChatBubbleView& b = Bubble(c.sentence, c.characterId);
        EXPECT_EQ(b.HeadIcon()->Sprite(), c.sprite);
        EXPECT_EQ(b.HeadIcon()->GetMaterial() != nullptr && b.HeadIcon()->GetMaterial()->IsGrey(),
                  c.grey)
            << c.sprite;
    }
    // A bubble made after the flag is set shows icon_player1 where the case above had icon_player.
    Gm().PlayerMgr->SetIsShowPlayerHeadClear(true);
    EXPECT_EQ(Bubble(Player("是我。")).HeadIcon()->Sprite(), "icon_player1");
}

TEST_F(ChatBubbleTest, ClicksReachTheMainScreenOnlyForPicturesAndCharacterHeads) {
    Start();
    ChatBubbleView& picture = Bubble(Ai("", "group_chat.png"), 2);
    ChatBubbleView& text = Bubble(Ai("只是文字"), 2);
    ChatBubbleView& mine = Bubble(Player("我的"), 2);
    picture.OnClickImage();
    text.OnClickImage();
    picture.OnClickHeadIcon();
    mine.OnClickHeadIcon();
    // Four clicks give two messages: the text bubble has no picture to open, and the player's own
    // head sends nothing. The list is compared whole, so order counts, and the picture is named
    // without its extension.
    EXPECT_EQ(spy->Events, (std::vector<std::string>{"MSG_CHAT_IMAGE_ONCLICK group_chat",
                                                     "MSG_CHAT_HEADICON_ONCLICK 2"}));
}

TEST_F(ChatBubbleTest, VoiceBubblesMarkNewMessagesAndRestartTheirTimer) {
    Start();
    ChatBubbleView& old = Bubble(Ai("", "keke_ferry.ogg"), 3, RectEdge::Top);
    EXPECT_FALSE(old.RedDot()->ActiveSelf());
    ChatBubbleView& fresh = Bubble(Ai("", "keke_ferry.ogg"), 3, RectEdge::Bottom);
    EXPECT_TRUE(fresh.RedDot()->ActiveSelf());
    EXPECT_EQ(fresh.BubbleType(), ChatBubbleType::VOICE);
    EXPECT_EQ(fresh.VoiceName(), "keke_ferry");
    // Each voice bubble asks for the guide, the old one included, so the count is 2 and back()
    // below is the action of the one made last.
    EXPECT_EQ(std::count(spy->Events.begin(), spy->Events.end(), "MSG_SHOW_GUIDE 1"), 2);

    // The tutorial's action plays the bubble it was shown for.
    spy->GuideActions.back()();
    EXPECT_FALSE(fresh.RedDot()->ActiveSelf());
    EXPECT_TRUE(fresh.IsVoiceTimerRunning());
    EXPECT_EQ(fresh.VoiceAnimator()->CurrentState(), "Play");

    // Starting one bubble does not stop the other: after both calls both timers run and both
    // animators play.
    old.PlayVoice();
    fresh.PlayVoice();  // a replay completes the running timer first
    EXPECT_TRUE(fresh.IsVoiceTimerRunning());
    EXPECT_EQ(fresh.VoiceAnimator()->CurrentState(), "Play");
    EXPECT_EQ(old.VoiceAnimator()->CurrentState(), "Play");
    EXPECT_TRUE(old.IsVoiceTimerRunning());

    // Until time moves on, even a zero-length timer counts as running, which the checks above rely
    // on.
    Run(0.2);  // no clip in this story: the timer is a zero-length one
    EXPECT_FALSE(fresh.IsVoiceTimerRunning());
    EXPECT_EQ(fresh.VoiceAnimator()->CurrentState(), "Wait");
    EXPECT_EQ(old.VoiceAnimator()->CurrentState(), "Wait");
}

}  // namespace
}  // namespace fog::test
