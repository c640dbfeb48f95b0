/*
 * Drives the main screen through taps, the back key, broadcast messages and direct calls, and
 * checks the state that results: the current tab, the return button and its held action, the open
 * windows and the saves. The first fixture builds the screen with the four interfaces on stub
 * templates and waits until they are created; the second leaves those templates out and lets each
 * test create the screen itself, since some have to prepare files or a log first. Much of the
 * outcome shows up a frame or more after the call that caused it, so the frames and seconds
 * between a step and its check matter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ShellFixture.h"
#include "core/EventNames.h"
#include "platform/base/LogCapture.h"
#include "platform/scene/Invalidation.h"
#include "platform/sprites/Sprites.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/NoiseOverlay.h"
#include "rules/StoryStateManager.h"
#include "ui/chat/ChatInterface.h"
#include "ui/collection/CollectionInterface.h"
#include "ui/settings/SettingInterface.h"
#include "ui/shell/CommonWindowMgr.h"
#include "ui/shell/FlatBackdrop.h"
#include "ui/shell/NavButtonView.h"
#include "ui/shell/NavWinView.h"
#include "ui/shell/PlayTipsWindow.h"
#include "ui/shell/QuitWindow.h"
#include "ui/shell/UIRoot.h"
#include "ui/story/StoryInterface.h"

namespace fog {
namespace {

class UIRootTest : public test::ShellFixture {
protected:
    void SetUp() override {
        test::ShellFixture::SetUp();
        root = UIRoot::Create(Root());
        ASSERT_NE(root, nullptr);
        root->Init();
        // Init creates the interfaces over several frames; a test that began earlier would find
        // some of them missing.
        driver->Frames(3);
        ASSERT_TRUE(root->IsCreated());
    }
    // The interfaces that show, by type.
    std::vector<MainInterfaceType> Shown() const {
        std::vector<MainInterfaceType> out;
        // Goes through the list in its own order, so a result with exactly one entry proves both
        // that the right interface shows and that the others are hidden.
        for (BaseMainInterface* view : root->Interfaces()) {
            if (view->IsShow)
                out.push_back(view->GetInterfaceType());
        }
        return out;
    }
    // False for a path that does not exist as well as for a hidden node, so a misspelt path passes
    // a check for false.
    bool Active(const char* path) const {
        Node* n = driver->Find(path);
        return n && n->ActiveInHierarchy();
    }

    UIRoot* root = nullptr;
};

TEST_F(UIRootTest, TheInterfacesAreCreatedOverThreeFramesWithTheChatTabOn) {
    // A second main screen shows the steps: one interface is initialised per frame.
    UIRoot::Create(Root())->Init();
    // The instance is now the second screen, while the fixture's root still points to the first.
    UIRoot* fresh = UIRoot::Instance();
    EXPECT_FALSE(fresh->IsCreated());
    // The chat interface is there as soon as Init returns, and two more frames complete the rest.
    // That is why the chat tab can show at once.
    ASSERT_NE(fresh->SubInterfaceChat, nullptr);
    EXPECT_TRUE(fresh->SubInterfaceChat->IsShow);
    EXPECT_EQ(fresh->CurInterface, MainInterfaceType::Chat);
    driver->Frames(1);
    EXPECT_FALSE(fresh->IsCreated());
    driver->Frames(1);
    EXPECT_TRUE(fresh->IsCreated());

    EXPECT_EQ(root->CurInterface, MainInterfaceType::Chat);
    EXPECT_EQ(Shown(), std::vector<MainInterfaceType>{MainInterfaceType::Chat});
    EXPECT_EQ(driver->TextOf("UIRoot/Header/Title"), "雾语");
    EXPECT_TRUE(root->NavWin()->Buttons()[0]->IsOn());
    // The list order counts too: the notebook comes second.
    ASSERT_EQ(root->Interfaces().size(), 4u);
    EXPECT_EQ(root->Interfaces()[1]->GetInterfaceType(), MainInterfaceType::Collection);
}

TEST_F(UIRootTest, EachTabSetsItsTitleAndBackdropAndHidesTheOtherThree) {
    struct Case {
        const char* button;
        MainInterfaceType type;
        const char* title;
        bool ambient;
    };
    // Chat is on at the start, so it comes last: each tap is then a real change of tab, and the
    // round ends where it began. The notebook is the one tab without the fog behind it.
    const Case cases[] = {{"Collection", MainInterfaceType::Collection, "线索", false},
                          {"Story", MainInterfaceType::Story, "故事", true},
                          {"Setting", MainInterfaceType::Setting, "设定", true},
                          {"Chat", MainInterfaceType::Chat, "雾语", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(driver->Tap(std::string("UIRoot/NavWin/Toggles/") + c.button));
        EXPECT_EQ(root->CurInterface, c.type);
        EXPECT_EQ(driver->TextOf("UIRoot/Header/Title"), c.title);
        EXPECT_EQ(Active("UIRoot/Ambient"), c.ambient);
        EXPECT_EQ(Shown(), std::vector<MainInterfaceType>{c.type});
        EXPECT_FALSE(root->IsReturnButtonShown());
    }
}

TEST_F(UIRootTest, RightSwipeBackKeyAndReturnButtonRunTheHeldActionExactlyOnce) {
    // Three ways into the same held action. The last taps the real button, so it also needs the
    // button to be on screen and free to touch.
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"swipe", [] { Messenger::Broadcast(EventNames::MSG_GESTURE_EVENT_RIGHT); }},
        {"back", [this] { root->OnDeviceBackKey(); }},
        {"button", [this] { driver->Tap("UIRoot/Header/ReturnBtn"); }},
    };
    for (const auto& [name, trigger] : ways) {
        SCOPED_TRACE(name);
        int runs = 0;
        root->ShowReturnButtonAndHideNav([&runs] { ++runs; });
        // Gives the bar time to leave and the return button time to arrive before the trigger.
        driver->Frames(15);
        EXPECT_TRUE(root->IsReturnButtonShown());
        EXPECT_FALSE(root->NavWin()->IsShown());
        trigger();
        EXPECT_EQ(runs, 1);
        EXPECT_FALSE(root->IsReturnButtonShown());
        EXPECT_FALSE(root->HasReturnAction());
        // The action was given up when it ran, so a second swipe has nothing to call and the count
        // stays at 1.
        Messenger::Broadcast(EventNames::MSG_GESTURE_EVENT_RIGHT);
        EXPECT_EQ(runs, 1);
        // Running the action does not bring the bar back; whoever set the action does that.
        root->HideReturnButttonAndShowNav();
        driver->Frames(15);
    }
    // Not across an open pop-up window.
    int behind = 0;
    root->ShowReturnButtonAndHideNav([&behind] { ++behind; });
    CommonWindowMgr::Instance()->ShowPlayTipsWin();
    // The swipe is ignored, not stored: the action stays held and runs at the next swipe once the
    // window is closed.
    Messenger::Broadcast(EventNames::MSG_GESTURE_EVENT_RIGHT);
    EXPECT_EQ(behind, 0);
    CommonWindowMgr::Instance()->OpenPlayTipsWin()->Hide();
    Messenger::Broadcast(EventNames::MSG_GESTURE_EVENT_RIGHT);
    EXPECT_EQ(behind, 1);
    // A new action replaces the held one.
    int first = 0, second = 0;
    root->ShowReturnButtonAndHideNav([&first] { ++first; });
    root->ShowReturnButtonAndHideNav([&second] { ++second; });
    // The first action is dropped without being run; replacing it is not the same as going back.
    root->OnReturnClickBtnClick();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(UIRootTest, BackOnAMainViewOpensOneQuitWindowAndLeavingSaves) {
    // Two presses with no frame between them, as from an impatient player: the second must find
    // the window that the first one opened.
    root->OnDeviceBackKey();
    root->OnDeviceBackKey();
    driver->Frames(1);
    std::vector<QuitWindow*> windows;
    // Counts the windows in the tree itself, since the manager could name only one even if two
    // were there.
    Root().GetComponentsInChildren(windows);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(CommonWindowMgr::Instance()->OpenQuitWin(), windows[0]);

    ASSERT_TRUE(driver->Tap("UIRoot/Windows/QuitWindow/Panel/Stay"));
    driver->Frames(1);
    EXPECT_EQ(CommonWindowMgr::Instance()->OpenQuitWin(), nullptr);
    EXPECT_FALSE(app->QuitRequested());

    root->OnDeviceBackKey();
    driver->Frames(1);
    // Taken just before the tap, so that exactly one save can be put down to leaving.
    const int saves = Gm().SaveCount();
    ASSERT_TRUE(driver->Tap("UIRoot/Windows/QuitWindow/Panel/Quit"));
    EXPECT_TRUE(app->QuitRequested());
    EXPECT_EQ(Gm().SaveCount(), saves + 1);
}

TEST_F(UIRootTest, TheBackKeyAnswersAnOpenWindowBeforeTheScreenBehindIt) {
    // What the back key should do to each window: whether it stays open, and which of its
    // callbacks run.
    struct Case {
        const char* name;
        std::function<void(CommonWindowMgr&)> open;
        bool stillOpen;
        std::vector<std::string> calls;
    };
    std::vector<std::string> calls;
    // A message with one callback treats the key as being closed. A question treats it as cancel,
    // so that the key never confirms anything. The quit window stays as it is.
    const Case cases[] = {
        {"producer list", [](CommonWindowMgr& m) { m.ShowProducerListWin(); }, false, {}},
        {"message",
         [&calls](CommonWindowMgr& m) {
             m.ShowCommonWin("好。", [&calls] { calls.push_back("closed"); });
         },
         false,
         {"closed"}},
        {"question",
         [&calls](CommonWindowMgr& m) {
             m.ShowCommonWin(
                 "是否加载？", [&calls] { calls.push_back("confirm"); },
                 [&calls] { calls.push_back("cancel"); });
         },
         false,
         {"cancel"}},
        {"quit window", [](CommonWindowMgr& m) { m.ShowQuitWin(); }, true, {}},
    };
    CommonWindowMgr& windows = *CommonWindowMgr::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        int returns = 0;
        // An action is held behind the window in each case; if it ran, the key would have reached
        // the screen behind.
        root->ShowReturnButtonAndHideNav([&returns] { ++returns; });
        c.open(windows);
        driver->Frames(1);
        // Counted with the window already open, so one child fewer afterwards means that it
        // closed.
        const std::size_t before = driver->Find("UIRoot/Windows")->ChildCount();
        root->OnDeviceBackKey();
        driver->Frames(1);
        EXPECT_EQ(driver->Find("UIRoot/Windows")->ChildCount(), c.stillOpen ? before : before - 1);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(returns, 0);
        // Uses up the held action, so the next case starts without one.
        root->OnReturnClickBtnClick();
        // Needed for the quit window alone, which the back key leaves open.
        if (QuitWindow* quit = windows.OpenQuitWin())
            quit->Hide();
    }
}

TEST_F(UIRootTest, LeavingAfterTheSavePointWasRestoredKeepsTheRestoredSave) {
    // The settings screen turns the periodic save off before it restores the save point.
    Gm().IsAutoSaveData = false;
    const int saves = Gm().SaveCount();
    // Leaving still works but writes nothing: a save at this point would overwrite the restored
    // one with the state in memory.
    QuitWindow::SaveAndQuit();
    EXPECT_EQ(Gm().SaveCount(), saves);
    EXPECT_TRUE(app->QuitRequested());
}

TEST_F(UIRootTest, AnArticleOpenedFromAnotherTabReturnsToThatTab) {
    // The tab given here is remembered as the one to go back to, and the story tab comes on.
    root->ShowStoryArticleWindow(1001, MainInterfaceType::Chat, 0, false);
    EXPECT_EQ(root->CurInterface, MainInterfaceType::Story);
    EXPECT_EQ(root->LastInterface, MainInterfaceType::Chat);
    // The story screen holds its way back one level.
    int storyBack = 0;
    // The test plays the story screen's part. A single press then does both things: it runs this
    // action and goes back to the chat tab.
    root->ShowReturnButtonAndHideNav([&storyBack] { ++storyBack; });
    root->OnReturnClickBtnClick();
    EXPECT_EQ(storyBack, 1);
    EXPECT_EQ(root->CurInterface, MainInterfaceType::Chat);
    // The way back is used once and then forgotten, so a later press cannot jump to an old tab.
    EXPECT_EQ(root->LastInterface, MainInterfaceType::None);
    EXPECT_TRUE(root->NavWin()->IsShown());
    // From the story tab itself there is no tab to go back to.
    root->ShowStoryArticleWindow(1001, MainInterfaceType::Story, 0, false);
    root->OnReturnClickBtnClick();
    EXPECT_EQ(root->CurInterface, MainInterfaceType::Story);
}

TEST_F(UIRootTest, TheClueFlashEndsHalfASecondAfterTheFirstFlashEvenWithASecond) {
    auto* noise = driver->Find("UIRoot/Effects/Noise")->GetComponent<NoiseOverlay>();
    ASSERT_NE(noise, nullptr);
    root->ShowScreenEffect();
    EXPECT_TRUE(root->IsScreenEffectOn());
    EXPECT_FLOAT_EQ(noise->Alpha(), 0.2f);
    driver->Seconds(0.3);
    root->ShowScreenEffect();
    // 0.55 s after the first flash but 0.25 s after the second: the first timer has ended the
    // effect for both. Had the second flash started the time again, it would last until 0.8 s.
    driver->Seconds(0.25);
    EXPECT_FALSE(root->IsScreenEffectOn());
    EXPECT_FLOAT_EQ(noise->Alpha(), 0.0f);
    // The second flash's own timer ends it again without turning anything on.
    driver->Seconds(0.5);
    EXPECT_FALSE(root->IsScreenEffectOn());
}

TEST_F(UIRootTest, TheStoryRedDotFollowsTheStoryRules) {
    StoryStateManager& story = *Gm().StoryMgr;
    auto dot = [this] { return root->NavWin()->IsStoryRedDotOn(); };
    // Compared with the rule and not with a fixed value, as the state at the start depends on the
    // shipped story.
    EXPECT_EQ(dot(), story.IsStoryNewRead());
    // Stays 0 when no article is locked, which stops the test below, since it would have nothing
    // to unlock.
    int unlocked = 0;
    for (const StoryBasicContent& article : story.StoryBasicList()) {
        if (story.GetArticleReadState(article.chapterid) == ArticleReadState::LOCKED) {
            unlocked = article.chapterid;
            break;
        }
    }
    ASSERT_NE(unlocked, 0);
    // The dot must follow from the unlocking itself, with no tab change or other call in between.
    story.UnlockArticle(unlocked);
    EXPECT_TRUE(story.IsStoryNewRead());
    EXPECT_TRUE(dot());
    // Reading everything new clears it once the section read is told.
    for (const StoryBasicContent& article : story.StoryBasicList()) {
        if (story.IsArticleNew(article.chapterid))
            story.ReadArticle(article.chapterid);
    }
    // Reading the articles alone is not enough: the dot is looked at again when a section is
    // reported as read, so every section is reported here.
    for (int type = 1; type <= 8; ++type)
        story.ReadChapter(type);
    EXPECT_EQ(dot(), story.IsStoryNewRead());
    // A switch to the story tab refreshes it too.
    story.UnlockArticle(unlocked);
    ASSERT_TRUE(driver->Tap("UIRoot/NavWin/Toggles/Story"));
    EXPECT_EQ(dot(), story.IsStoryNewRead());
}

TEST_F(UIRootTest, TheEnlargedPictureShowsTheNamedSpriteOrAnEmptyImage) {
    // Gives number 2 a picture of its own, whatever the shipped sprites hold.
    resources->Write("sprites/icon_bigtx_2.svg",
                     R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)");
    struct Case {
        std::function<void()> open;
        std::string sprite;
    };
    // The same view is reached by a direct call, by a number in a message and by a name in a
    // message. The last two have no picture: the view must still open, with an empty image.
    const Case cases[] = {
        {[this] { root->CHAT_HEADICON_ONCLICK(2); }, "icon_bigtx_2"},
        {[] { Messenger::Broadcast(EventNames::MSG_CHAT_HEADICON_ONCLICK, 0); }, ""},
        {[] {
             Messenger::Broadcast(EventNames::MSG_CHAT_IMAGE_ONCLICK,
                                  std::string("no_such_picture"));
         },
         ""}};
    auto* picture = driver->Find("UIRoot/HeadIconView/Frame/Picture")->GetComponent<Image>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        c.open();
        EXPECT_TRUE(Active("UIRoot/HeadIconView"));
        EXPECT_EQ(picture->Sprite(), c.sprite);
        driver->Frames(1);
        ASSERT_TRUE(driver->Tap("UIRoot/HeadIconView"));
        EXPECT_FALSE(Active("UIRoot/HeadIconView"));
        // Closing clears the picture, so the next opening cannot show the old one for a moment.
        EXPECT_EQ(picture->Sprite(), "");
    }
}

TEST_F(UIRootTest, GuidePromptsOfTheContactListOnlyWhileTheChatTabShows) {
    std::vector<int> guides;
    // The listener writes into a local list, so it is removed by its id before that list goes.
    auto id =
        Messenger::AddListener(EventNames::MSG_SHOW_GUIDE,
                               [&guides](int guide, Action, Action) { guides.push_back(guide); });
    root->CheckGuide(true, true);
    root->CheckGuide(false, true);
    ASSERT_TRUE(driver->Tap("UIRoot/NavWin/Toggles/Story"));
    root->CheckGuide(true, true);
    Messenger::RemoveListener(EventNames::MSG_SHOW_GUIDE, id);
    // The order counts as well as the numbers: these are the prompts of all three calls together,
    // the last made with the story tab on.
    EXPECT_EQ(guides, (std::vector<int>{15, 16, 16}));
}

TEST_F(UIRootTest, TheInputMaskTakesEveryTouchWhileOn) {
    root->ShowHideMask(true);
    driver->Frames(1);
    // The tap fails because the mask lies over the button, and the tab stays the same; the frame
    // after each switch lets the change take effect.
    EXPECT_FALSE(driver->Tap("UIRoot/NavWin/Toggles/Story"));
    EXPECT_EQ(root->CurInterface, MainInterfaceType::Chat);
    root->ShowHideMask(false);
    driver->Frames(1);
    EXPECT_TRUE(driver->Tap("UIRoot/NavWin/Toggles/Story"));
}

TEST_F(UIRootTest, TheNotebookButtonPositionIsTakenAtStartUpOneUnitBelow) {
    const Vector3 at = root->GetColleciontBtnWorldPos();
    // Hiding the bar moves its buttons. The stored position must not move with them, as it is
    // wanted while the bar is away.
    root->ShowReturnButtonAndHideNav([] {});
    driver->Seconds(0.5);
    const Vector3 later = root->GetColleciontBtnWorldPos();
    EXPECT_FLOAT_EQ(later.y, at.y);
    Node* button = driver->Find("UIRoot/NavWin/Toggles/Collection");
    root->HideReturnButttonAndShowNav();
    driver->Seconds(0.5);
    // Checked once the bar is back in place: the stored y is the button's y less 1, and x is the
    // same.
    EXPECT_NEAR(button->Rect().WorldPosition().y - 1, at.y, 1e-4);
    EXPECT_NEAR(button->Rect().WorldPosition().x, at.x, 1e-4);
}

TEST_F(UIRootTest, AnIdleMainScreenDrawsNothingAndAFlashDrawsUntilItEnds) {
    // Lets everything that moves at the start come to rest, so that the frames counted next are
    // truly idle.
    driver->Seconds(1);
    const int drawn = app->FramesDrawn();
    driver->Frames(30);
    EXPECT_EQ(app->FramesDrawn(), drawn);
    root->ShowScreenEffect();
    driver->Frames(10);
    // Ten frames lie well within the half second of the flash, and each must be drawn.
    EXPECT_EQ(app->FramesDrawn(), drawn + 10);
    // Past the end of the flash; after that the count must stand still again, or the screen would
    // go on drawing for nothing.
    driver->Seconds(1);
    const int after = app->FramesDrawn();
    driver->Frames(30);
    EXPECT_EQ(app->FramesDrawn(), after);
}

TEST_F(UIRootTest, NoNewChatStartsByItselfWhileTheScreenIsNotThere) {
    EXPECT_TRUE(root->CanStartNewChatInCurView());
    // Only the slot is emptied; the question must be answered from the slot without using the
    // missing screen.
    root->SubInterfaceChat = nullptr;
    EXPECT_FALSE(root->CanStartNewChatInCurView());
}

// Without the interfaces' templates: each slot stays empty, the log names the template, the
// tabs show their designed empty page and nothing crashes.
class UIRootWithoutInterfacesTest : public test::ShellFixture {
protected:
    // Leaves the four stub templates out of the resource folder.
    bool WithInterfaces() const override { return false; }
};

TEST_F(UIRootWithoutInterfacesTest, AMissingTemplateLeavesItsSlotEmptyAndIsLogged) {
    LogCapture log;
    // A different failure from a missing file: the template loads but its root lacks the expected
    // component. It must be in the folder before the screen is created, and it gets a log line of
    // its own.
    resources->Write("prefabs/UI/Setting/SettingInterface.json",
                     R"({ "name": "Settings", "components": [ { "type": "Image" } ] })");
    UIRoot* root = UIRoot::Create(Root());
    root->Init();
    driver->Frames(3);
    EXPECT_EQ(root->SubInterfaceChat, nullptr);
    EXPECT_EQ(root->SubInterfaceSetting, nullptr);
    // Empty slots are left out of the list, so code that goes through it never meets a null.
    EXPECT_TRUE(root->Interfaces().empty());
    EXPECT_TRUE(
        log.Contains("SYSTEM: main screen: the template Prefabs/UI/Chat/ChatInterface is "
                     "missing; its tab stays empty"));
    EXPECT_TRUE(
        log.Contains("SYSTEM: main screen: the template Prefabs/UI/Setting/SettingInterface "
                     "has no SettingInterface on its root 'Settings'"));
    EXPECT_FALSE(root->CanStartNewChatInCurView());
    EXPECT_EQ(driver->TextOf("UIRoot/EmptyPage/Title"), "还没有人来信");
    ASSERT_TRUE(driver->Tap("UIRoot/NavWin/Toggles/Collection"));
    EXPECT_EQ(driver->TextOf("UIRoot/Header/Title"), "线索");
    EXPECT_EQ(driver->TextOf("UIRoot/EmptyPage/Title"), "笔记本还是空的");
    // Both calls lead to screens that are not there. They must do no harm, and the way back to the
    // notebook tab must still work.
    root->ShowChatWindow(2);
    root->ShowStoryArticleWindow(1001, MainInterfaceType::Collection, 0, true);
    root->OnReturnClickBtnClick();
    EXPECT_EQ(root->CurInterface, MainInterfaceType::Collection);
    driver->Frames(2);
}

// The fog is drawn onto the background once and copied each frame: the screen must look exactly
// as it did with the translucent fog blended over the background every frame.
TEST_F(UIRootWithoutInterfacesTest, TheFlattenedFogDrawsWhatTheTranslucentFogDid) {
    UIRoot::Create(Root())->Init();
    driver->Frames(3);
    Node* ambient = driver->Find("UIRoot/Ambient");
    ASSERT_NE(ambient, nullptr);
    Image* fog = ambient->GetComponent<Image>();
    // The copy has already taken the place of the translucent sprite; otherwise both pictures
    // would be drawn the same way and the comparison would prove nothing.
    EXPECT_NE(fog->Sprite(), "ui_fog");
    auto picture = [this] {
        // An idle screen is not drawn again, so without this the second picture could be the first
        // one over again.
        Invalidation::RedrawNeeded();
        driver->Frames(1);
        const SDL_Surface* s = app->GetRenderer().Surface();
        std::vector<Uint32> pixels;
        // Goes row by row, because the pitch may be larger than the width times four bytes.
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                              y * s->pitch);
            pixels.insert(pixels.end(), row, row + s->w);
        }
        return pixels;
    };
    const std::vector<Uint32> flat = picture();
    // Switched off first, so that it does not put its copy back in place of the sprite set next.
    fog->GetNode().GetComponent<FlatBackdrop>()->SetEnabled(false);
    fog->SetSprite("ui_fog");
    const std::vector<Uint32> blended = picture();
    ASSERT_EQ(flat.size(), blended.size());
    int different = 0;
    // Compares the low 24 bits of each pixel and leaves the top byte out.
    for (std::size_t i = 0; i < flat.size(); ++i)
        different += (flat[i] & 0xFFFFFFu) != (blended[i] & 0xFFFFFFu);
    EXPECT_EQ(different, 0);
}

// A window dragged through many sizes makes one copy of the fog, for the size it stops at; the
// old copy is drawn scaled meanwhile.
TEST_F(UIRootWithoutInterfacesTest, AResizedFogIsFlattenedAgainOnceItsSizeSettles) {
    UIRoot::Create(Root())->Init();
    driver->Frames(3);
    Node* ambient = driver->Find("UIRoot/Ambient");
    ASSERT_NE(ambient, nullptr);
    Image* fog = ambient->GetComponent<Image>();
    const std::string first = fog->Sprite();
    // Twenty heights from 700 to 719, a new one each frame, so the size never rests long enough
    // for a copy to be made.
    for (int height = 700; height < 720; ++height) {
        ambient->Rect().SetSizeDelta({0, static_cast<float>(height)});
        driver->Frames(1);
    }
    EXPECT_EQ(fog->Sprite(), first);
    // The size now stays at 719 for the settling time, and the copy is named after it. Height 710
    // was passed on the way and must have left no copy behind.
    driver->Frames(FlatBackdrop::kSettleFrames);
    EXPECT_EQ(fog->Sprite(), "ui_fog@on0E1218@720x719");
    EXPECT_FALSE(Sprites::Exists("ui_fog@on0E1218@720x710"));
}

}  // namespace
}  // namespace fog
