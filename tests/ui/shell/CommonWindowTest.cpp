/*
 * Drives the windows that CommonWindowMgr opens under UIRoot and checks which one shows, which
 * callbacks run and when a window is really gone. Tests ask the manager for a window, tap its
 * buttons through the driver and compare the calls log, where the callbacks record their names in
 * order. Messages, confirmations and guides follow different rules when a second request arrives,
 * and the tests pin down each rule. Guide timing depends on frames and seconds advanced by the
 * driver.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "core/EventNames.h"
#include "platform/widgets/Image.h"
#include "rules/GuideDataManager.h"
#include "services/PlayerSettings.h"
#include "ui/shell/CommonWindow.h"
#include "ui/shell/CommonWindowMgr.h"
#include "ui/shell/GuideWindow.h"
#include "ui/shell/UIRoot.h"

namespace fog {
namespace {

class CommonWindowTest : public test::ShellFixture {
protected:
    void SetUp() override {
        // The base fixture must come first, since Root() belongs to the app it creates and the
        // window manager exists only after UIRoot::Create.
        test::ShellFixture::SetUp();
        ASSERT_NE(UIRoot::Create(Root()), nullptr);
        mgr = CommonWindowMgr::Instance();
        ASSERT_NE(mgr, nullptr);
        driver->Frames(1);
    }
    void TearDown() override {
        // The settings object outlives a test, so reduced motion switched on in one test would
        // otherwise change the guide timing in the next.
        PlayerSettings::Instance().Reset();
        test::ShellFixture::TearDown();
    }
    // Taps a button of the open message or confirmation window by name.
    bool TapCommon(const std::string& templateName, const char* button) {
        // A window opened just before the call gets one frame of updates before its button is
        // looked up.
        driver->Frames(1);
        return driver->Tap("UIRoot/Windows/" + templateName + "/Panel/" + button);
    }
    // Records which callbacks ran and in what order, so a callback that runs twice or not at all
    // also shows up.
    std::vector<std::string> calls;
    CommonWindowMgr* mgr = nullptr;
};

TEST_F(CommonWindowTest, MessageAndConfirmationRunTheirActions) {
    struct Case {
        const char* name;
        bool confirmation;
        const char* button;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"message closed", false, "Confirm", {"closed"}},
        {"confirmed", true, "Confirm", {"confirm"}},
        {"cancelled", true, "Cancel", {"cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        // The number of callbacks selects the kind: two make a confirmation with a cancel button,
        // one makes a message.
        if (c.confirmation) {
            mgr->ShowCommonWin(
                "载入上一存档点会导致当前存档丢失，是否加载？",
                [this] { calls.push_back("confirm"); }, [this] { calls.push_back("cancel"); });
        } else {
            mgr->ShowCommonWin(
                "只有将当前章节中的全部“<color=red>明显线索</color>”收集完成后，才能点击阅读完毕。",
                [this] { calls.push_back("closed"); });
        }
        ASSERT_NE(mgr->OpenCommonWin(), nullptr);
        const std::string tpl = c.confirmation ? "CommonActionWindow" : "CommonWindow";
        ASSERT_TRUE(TapCommon(tpl, c.button));
        EXPECT_EQ(calls, c.expected);
        EXPECT_EQ(mgr->OpenCommonWin(), nullptr);
        // The manager forgets the window as soon as it is answered, but its node is looked for
        // only after another frame.
        driver->Frames(1);
        EXPECT_EQ(driver->Find("UIRoot/Windows/" + tpl), nullptr);
    }
}

TEST_F(CommonWindowTest, OneWindowAtATimeInTheTemplateOfTheKindAskedFor) {
    // A confirmation asked for while a message shows replaces it: the message closes (its
    // callback runs once) and the question comes with its cancel button.
    mgr->ShowCommonWin("第一条", [this] { calls.push_back("message closed"); });
    mgr->ShowCommonWin(
        "是否加载？", [this] { calls.push_back("confirm"); },
        [this] { calls.push_back("cancel"); });
    // The message's callback has already run inside the second ShowCommonWin call, with no tap in
    // between.
    EXPECT_EQ(calls, std::vector<std::string>{"message closed"});
    ASSERT_EQ(mgr->OpenCommonWin()->GetKind(), CommonWindow::Kind::Confirmation);
    EXPECT_EQ(mgr->OpenCommonWin()->GetText(), "是否加载？");
    ASSERT_TRUE(TapCommon("CommonActionWindow", "Cancel"));
    EXPECT_EQ(calls, (std::vector<std::string>{"message closed", "cancel"}));

    // A message asked for while a question is open dismisses the question as not confirmed.
    calls.clear();
    mgr->ShowCommonWin(
        "是否加载？", [this] { calls.push_back("confirm"); },
        [this] { calls.push_back("cancel"); });
    mgr->ShowCommonWin("第二条", [this] { calls.push_back("message closed"); });
    // Only the cancel action may run here: being pushed aside must never count as consent.
    EXPECT_EQ(calls, std::vector<std::string>{"cancel"});
    ASSERT_TRUE(TapCommon("CommonWindow", "Confirm"));
    EXPECT_EQ(calls, (std::vector<std::string>{"cancel", "message closed"}));

    // The same kind again reuses the open window with the new text and actions.
    calls.clear();
    // Reuse holds for two confirmations; two plain messages queue instead, as the next test shows.
    // The first pair of actions is dropped, so neither "a" nor "x" is ever logged.
    mgr->ShowCommonWin(
        "甲", [this] { calls.push_back("a"); }, [this] { calls.push_back("x"); });
    CommonWindow* open = mgr->OpenCommonWin();
    mgr->ShowCommonWin(
        "乙", [this] { calls.push_back("b"); }, [this] { calls.push_back("y"); });
    // The same pointer proves that the window was refilled, not closed and opened again.
    EXPECT_EQ(mgr->OpenCommonWin(), open);
    EXPECT_EQ(open->GetText(), "乙");
    ASSERT_TRUE(TapCommon("CommonActionWindow", "Confirm"));
    EXPECT_EQ(calls, std::vector<std::string>{"b"});
}

TEST_F(CommonWindowTest, AMessageAskedForWhileOneShowsWaitsItsTurn) {
    mgr->ShowCommonWin("存档已另存", [this] { calls.push_back("first"); });
    mgr->ShowCommonWin("进度没能保存", [this] { calls.push_back("second"); });
    // The second request must not overwrite the text the player is still reading.
    EXPECT_EQ(mgr->OpenCommonWin()->GetText(), "存档已另存");
    ASSERT_TRUE(TapCommon("CommonWindow", "Confirm"));
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    // Closing the first message brings up the second by itself, and each callback runs with its
    // own message, not both at the first tap.
    ASSERT_NE(mgr->OpenCommonWin(), nullptr);
    EXPECT_EQ(mgr->OpenCommonWin()->GetText(), "进度没能保存");
    ASSERT_TRUE(TapCommon("CommonWindow", "Confirm"));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(mgr->OpenCommonWin(), nullptr);
}

// An action that asks for a window of its own: the confirmation is replaced, yet it still
// counts as answered once, the way its button said.
TEST_F(CommonWindowTest, AnActionThatAsksForAMessageRunsAloneAndTheMessageShows) {
    for (const char* button : {"Confirm", "Cancel"}) {
        SCOPED_TRACE(button);
        calls.clear();
        // The action asks for a message while its own question is being answered. Replacing a
        // question normally runs its cancel action, so without care Confirm would log both
        // "confirm" and "cancel"; exactly one entry is expected.
        mgr->ShowCommonWin(
            "是否加载？",
            [this] {
                calls.push_back("confirm");
                mgr->ShowCommonWin("没有存档点", nullptr);
            },
            [this] {
                calls.push_back("cancel");
                mgr->ShowCommonWin("没有存档点", nullptr);
            });
        ASSERT_TRUE(TapCommon("CommonActionWindow", button));
        // Turning one side into std::string compares the text; two plain char pointers would
        // compare addresses.
        EXPECT_EQ(calls, std::vector<std::string>{button == std::string("Confirm") ? "confirm"
                                                                                   : "cancel"});
        ASSERT_NE(mgr->OpenCommonWin(), nullptr);
        EXPECT_EQ(mgr->OpenCommonWin()->GetText(), "没有存档点");
        // Closes a message whose callback is null, and leaves no window open for the second pass
        // of the loop.
        ASSERT_TRUE(TapCommon("CommonWindow", "Confirm"));
    }
}

TEST_F(CommonWindowTest, TheOtherWindowsOpenOnceEach) {
    struct Case {
        std::function<void(CommonWindowMgr&)> open;
        const char* name;
        const char* close;
    };
    const Case cases[] = {
        {[](CommonWindowMgr& m) { m.ShowProducerListWin(); }, "ProducerListWindow", "Panel/Ok"},
        {[](CommonWindowMgr& m) { m.ShowPlayTipsWin(); }, "PlayTipsWindow", "Panel/Close"},
        {[](CommonWindowMgr& m) { m.ShowQuitWin(); }, "QuitWindow", "Panel/Stay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second request comes while the window is already open and must not add another,
        // which the count of children with that name verifies.
        c.open(*mgr);
        c.open(*mgr);
        driver->Frames(1);
        Node* windows = driver->Find("UIRoot/Windows");
        int count = 0;
        for (Node* child : windows->Children())
            count += child->Name() == c.name;
        EXPECT_EQ(count, 1);
        ASSERT_TRUE(driver->Tap(std::string("UIRoot/Windows/") + c.name + "/" + c.close));
        // The closed window's node is looked for only after a further frame.
        driver->Frames(1);
        EXPECT_EQ(driver->Find(std::string("UIRoot/Windows/") + c.name), nullptr);
    }
}

TEST_F(CommonWindowTest, AGuideSlidesInAndCountsAsShowingUntilItsSlideOutEnds) {
    GuideDataListItem item;
    item.Id = 3;
    item.PointX = 120;
    item.PointY = -200;
    item.PanelX = 0;
    item.PanelY = -360;
    item.TipText = "文中加粗的词是关键词。";
    mgr->ShowGuideWin(item);
    GuideWindow* guide = mgr->OpenGuideWin();
    ASSERT_NE(guide, nullptr);
    Node* panel = driver->Find("UIRoot/Windows/GuideWindow/Panel");
    // The panel starts at x = -1000, off to the left, already at its final height, and slides to
    // PanelX within 0.25 seconds.
    EXPECT_EQ(panel->Rect().AnchoredPosition(), (Vector2{-1000, -360}));
    driver->Seconds(0.25);
    EXPECT_EQ(panel->Rect().AnchoredPosition(), (Vector2{0, -360}));
    EXPECT_EQ(driver->Find("UIRoot/Windows/GuideWindow/Point")->Rect().AnchoredPosition(),
              (Vector2{120, -200}));
    auto* mask = driver->Find("UIRoot/Windows/GuideWindow/Mask")->GetComponent<Image>();
    // The centre given to the mask equals the point's position, so the hole lies under the
    // pointer.
    EXPECT_EQ(mask->GetMaterial()->GetVector("_Center"), (Material::Vec4{120, -200, 0, 0}));

    int hides = 0;
    // The counter is a local captured by reference, so the listener is removed before the test
    // returns.
    auto id = Messenger::AddListener(EventNames::MSG_HIDE_GUIDE, [&hides] { ++hides; });
    ASSERT_TRUE(driver->Tap("UIRoot/Windows/GuideWindow/Panel/Ok"));
    driver->Seconds(0.1);
    // After 0.1 seconds the slide-out is still running, so the guide counts as showing and no hide
    // message has gone out. Another 0.15 seconds bring the total to 0.25, when both change
    // together.
    EXPECT_TRUE(mgr->IsGuideWinShowing());
    EXPECT_EQ(hides, 0);
    driver->Seconds(0.15);
    EXPECT_FALSE(mgr->IsGuideWinShowing());
    EXPECT_EQ(mgr->OpenGuideWin(), nullptr);
    EXPECT_EQ(hides, 1);
    Messenger::RemoveListener(EventNames::MSG_HIDE_GUIDE, id);
}

TEST_F(CommonWindowTest, UnderReducedMotionAGuideIsThereAndGoneAtOnce) {
    // Set before the guide is requested, so that it applies to the slide-in as well as the
    // slide-out.
    PlayerSettings::Instance().SetReducedMotion(true);
    GuideDataListItem item;
    item.Id = 3;
    item.PanelX = 0;
    item.PanelY = -360;
    item.TipText = "文中加粗的词是关键词。";
    mgr->ShowGuideWin(item);
    // One frame replaces the 0.25 seconds of the normal slide, both here and after the tap on Ok.
    driver->Frames(1);
    EXPECT_EQ(driver->Find("UIRoot/Windows/GuideWindow/Panel")->Rect().AnchoredPosition(),
              (Vector2{0, -360}));
    ASSERT_TRUE(driver->Tap("UIRoot/Windows/GuideWindow/Panel/Ok"));
    driver->Frames(1);
    EXPECT_FALSE(mgr->IsGuideWinShowing());
    EXPECT_EQ(mgr->OpenGuideWin(), nullptr);
}

TEST_F(CommonWindowTest, AGuideRequestedDuringTheSlideOutIsNotShown) {
    // Connects broadcast guide requests to this manager; the base TearDown() clears the connection
    // through ScreenSeams::Reset().
    ScreenSeams::SetGuideWindow(mgr);
    Messenger::Broadcast(EventNames::MSG_SHOW_GUIDE, 3, Action{}, Action{});
    ASSERT_NE(mgr->OpenGuideWin(), nullptr);
    // 0.3 seconds outlast the slide-in, so the tap meets a resting panel. The 0.1 seconds after it
    // then leave the slide-out half done when step 7 is requested.
    driver->Seconds(0.3);
    ASSERT_TRUE(driver->Tap("UIRoot/Windows/GuideWindow/Panel/Ok"));
    driver->Seconds(0.1);
    Messenger::Broadcast(EventNames::MSG_SHOW_GUIDE, 7, Action{}, Action{});
    driver->Seconds(0.5);
    EXPECT_EQ(mgr->OpenGuideWin(), nullptr);
    EXPECT_FALSE(mgr->IsGuideWinShowing());
    // Step 7 replaced the stored request, so its id is what the close recorded.
    EXPECT_EQ(Gm().State().Player.GuideDoneIdList, std::vector<int>{7});
}

TEST_F(CommonWindowTest, AGuideAtAWorldPositionPutsThePanelAboveTheSpotAndCutsTheHoleThere) {
    GuideDataListItem item;
    item.Id = 19;
    item.TipText = "摇一摇手机。";
    mgr->ShowGuideWin(item, Vector3{1.5f, -2.25f, 0});
    driver->Seconds(0.3);
    Node* window = driver->Find("UIRoot/Windows/GuideWindow");
    Node* panel = window->Find("Panel");
    // World units become canvas units at 100 to 1: 1.5 gives 150 and -2.25 gives -225. The panel
    // sits 300 above the spot, so its y is 75.
    EXPECT_NEAR(window->Find("Point")->Rect().LocalPosition().x, 150, 1e-3);
    EXPECT_NEAR(window->Find("Point")->Rect().LocalPosition().y, -225, 1e-3);
    EXPECT_NEAR(panel->Rect().LocalPosition().y, -225 + 300, 1e-3);
    // The panel's left edge rests at -304.
    EXPECT_NEAR(panel->Rect().LocalPosition().x - panel->Rect().Width() * panel->Rect().Pivot().x,
                -304, 1e-3);
    auto* mask = window->Find("Mask")->GetComponent<Image>();
    EXPECT_EQ(mask->GetMaterial()->GetVector("_Center"), (Material::Vec4{150, -225, 0, 0}));
}

}  // namespace
}  // namespace fog
