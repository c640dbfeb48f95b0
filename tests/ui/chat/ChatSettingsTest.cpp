/*
 * Changes player settings while the chat tab is running and checks that the views follow: bubbles
 * reflow, slides become instant and the shake button appears. The settings live in a singleton
 * that the fixture resets around each test.
 */
#include <gtest/gtest.h>

#include "platform/scene/Node.h"
#include "rules/GameEventManager.h"
#include "services/PlayerSettings.h"
#include "ui/chat/ChatInterface.h"
#include "ui/chat/ChatScreenTest.h"
#include "ui/chat/ChatWindowView.h"
#include "ui/chat/ContactPersonView.h"
#include "ui/chat/ContactWindowView.h"

namespace fog::test {
namespace {

class ChatSettingsTest : public ChatScreenTest {};

TEST_F(ChatSettingsTest, ALargerTextSizeReflowsTheOpenConversation) {
    AddFinishedSheet(Ds(1, 1),
                     {"你好。", "你不认识我。但你的号码，在她最后一页笔记上。", "读完它。"});
    Start();
    chat->ShowChatWindow(1, false);
    ChatWindowView& w = Window();
    const float before = w.Content()->Rect().Height();
    // Items run from newest to oldest: 0 is the end marker, 1 the third line, 2 the second and 3
    // the first.
    const float secondY = w.ContentItems()[2]->Rect().AnchoredPosition().y;
    PlayerSettings::Instance().SetTextSize(PlayerSettings::TextSizeSteps - 1);
    // No frame has run since the setting changed, so the reflow has to happen within that call.
    EXPECT_GT(w.Content()->Rect().Height(), before);
    // Still stacked in reading order, one space apart.
    float y = -w.ContentSpace;
    for (Node* item :
         {w.ContentItems()[3], w.ContentItems()[2], w.ContentItems()[1], w.ContentItems()[0]}) {
        EXPECT_FLOAT_EQ(item->Rect().AnchoredPosition().y, y) << item->Name();
        // The next item starts below this one's height plus one space, so a bubble that grew
        // without pushing the later ones down fails here.
        y -= item->Rect().Height() + w.ContentSpace;
    }
    EXPECT_LT(w.ContentItems()[2]->Rect().AnchoredPosition().y, secondY);
}

TEST_F(ChatSettingsTest, ReducedMotionMakesTheSlidesInstant) {
    Start();
    PlayerSettings::Instance().SetReducedMotion(true);
    chat->ShowChatWindow(2, true);
    // A single frame, where the animated slides are given 0.3 s.
    Settle();
    EXPECT_FLOAT_EQ(Window().Rect().AnchoredPosition().x, 0);
    chat->ShowContactWindow(true);
    Settle();
    EXPECT_FLOAT_EQ(Contacts().Rect().AnchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(Window().Rect().AnchoredPosition().x, 10000);
}

TEST_F(ChatSettingsTest, TheShakeButtonShowsInMoBaisRowAndCountsAsAShake) {
    Start();
    ContactPersonView& row = *Contacts().Row(10);
    Gm().EventMgr->IsCanShake = true;
    Run(2.1);
    EXPECT_FALSE(row.ShakeButton()->ActiveSelf());  // the setting is off
    PlayerSettings::Instance().SetShakeButton(true);
    // Checked without running a frame: the row answers to the setting itself and does not wait for
    // the list's next check.
    EXPECT_TRUE(row.ShakeButton()->ActiveSelf());
    EXPECT_FALSE(Contacts().Row(1)->ShakeButton()->ActiveSelf());
    ASSERT_TRUE(Tap(*row.ShakeButton()));
    EXPECT_EQ(spy->Events, std::vector<std::string>{"MSG_SHAKE_EVENT"});
}

}  // namespace
}  // namespace fog::test
