/*
 * Checks the small helpers that the screens share: finding sprites by name or number, adding
 * template instances, sliding panels, scrolling to an edge, and the binding of the shell's
 * templates. Each test builds the few nodes it needs under the fixture's root and looks at the
 * values the helper leaves on them. Bad input gets as much attention as good: an unknown name must
 * give an empty string or null and leave the tree unchanged.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "platform/base/LogCapture.h"
#include "platform/prefab/TemplateBuilder.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "platform/widgets/ScrollRect.h"
#include "ui/shell/SpriteIndexHelper.h"
#include "ui/shell/UGUIExtension.h"
#include "ui/shell/UGUIHelper.h"
#include "ui/shell/UIAnimationHelper.h"

namespace fog {
namespace {

class ViewHelpersTest : public test::ShellFixture {};

// What it shows does not matter; the lookups just need a valid picture under the name.
constexpr const char* kSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>)";

TEST_F(ViewHelpersTest, SpritesByNameGiveNoneForAnUnknownName) {
    // The lookups by number build these names, as 2 gives icon_2 and icon_bigtx_2, so files of
    // those names must be there.
    for (const char* name : {"icon_2", "icon_bigtx_2"})
        resources->Write(std::string("sprites/") + name + ".svg", kSquare);
    Node* node = Root().CreateChild("Index");
    auto* index = node->AddComponent<SpriteIndexHelper>();
    index->SpriteList = {"ui_return", "ui_close"};
    // The list is filled before Init, as a template would have done.
    index->Init();
    EXPECT_EQ(index->GetSrpite("ui_close"), "ui_close");
    EXPECT_EQ(index->GetIcon(2), "icon_2");
    EXPECT_EQ(index->GetBigHeadIcon(2), "icon_bigtx_2");
    // An unknown number gives an empty name, which an image shows as no picture, and not a name
    // that leads nowhere.
    EXPECT_EQ(index->GetIcon(0), "");
    EXPECT_EQ(index->GetEmojiSprite("no_such_picture"), "");
}

TEST_F(ViewHelpersTest, AddChildPlacesAnInstanceAtTheOriginOrCreatesNothing) {
    Node* parent = Root().CreateChild("Parent");
    Node* window = UGUIHelper::AddChild(*parent, "Prefabs/UI/Common/QuitWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Parent(), parent);
    EXPECT_EQ(window->Rect().LocalScale(), (Vector3{1, 1, 1}));
    LogCapture log;
    EXPECT_EQ(UGUIHelper::AddChild(*parent, "Prefabs/UI/Common/NoSuchWindow"), nullptr);
    // Still the one window from before: the failed call left no empty node behind.
    EXPECT_EQ(parent->ChildCount(), 1u);
    EXPECT_EQ(UGUIHelper::LoadTemplateByPath("Prefabs/UI/Common/NoSuchWindow"), nullptr);
}

TEST_F(ViewHelpersTest, SlidesStartOffTheirEdgeAndEndWhereTheTableSays) {
    // The start is where the panel stands right after the call, the end where it rests. Both
    // follow from the panel's width of 720.
    struct Case {
        Tween (*slide)(Node&, float);
        float start;
        float end;
    };
    const Case cases[] = {{&UIAnimationHelper::SlideInRightToLeft, 720, 0},
                          {&UIAnimationHelper::SlideInLeftToRight, -720, 0},
                          {&UIAnimationHelper::SlideOutLeftToRight, 0, 720},
                          {&UIAnimationHelper::SlideOutRightToLeft, 0, -720}};
    Node* panel = Root().CreateChild("Panel");
    panel->Rect().SetSizeDelta({720, 400});
    for (const Case& c : cases) {
        // An x that is in none of the cases, so a slide that failed to set its own start would
        // show; the y of 50 must come through unchanged.
        panel->Rect().SetAnchoredPosition({33, 50});
        c.slide(*panel, 0.2f);
        // Checked before any frame has run: the slide puts the panel at its start itself, or it
        // would show in the wrong place for one frame.
        EXPECT_FLOAT_EQ(panel->Rect().AnchoredPosition().x, c.start);
        // Longer than the 0.2 s of the slide, so the end is reached exactly.
        driver->Seconds(0.3);
        EXPECT_EQ(panel->Rect().AnchoredPosition(), (Vector2{c.end, 50}));
    }
    // The throws and the reset work at once, with no time passing, and they too leave y alone.
    UIAnimationHelper::ThrowRight(*panel);
    EXPECT_EQ(panel->Rect().AnchoredPosition(), (Vector2{10000, 50}));
    UIAnimationHelper::ThrowLeft(*panel);
    EXPECT_EQ(panel->Rect().AnchoredPosition(), (Vector2{-10000, 50}));
    UIAnimationHelper::ResetZero(*panel);
    EXPECT_EQ(panel->Rect().AnchoredPosition(), (Vector2{0, 50}));
}

TEST_F(ViewHelpersTest, ScrollShortcutsSetBothCoordinates) {
    Node* view = Root().CreateChild("Scroll");
    view->Rect().SetSizeDelta({200, 200});
    Node* content = view->CreateChild("Content");
    // Larger than the view by 600 in both directions; with nothing to scroll, the positions would
    // mean nothing.
    content->Rect().SetSizeDelta({800, 800});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(true);
    scroll->SetVertical(true);
    UGUIExtension::ScrollToTop(*scroll);
    EXPECT_EQ(scroll->NormalizedPosition(), (Vector2{0, 1}));
    UGUIExtension::ScrollToRight(*scroll);
    // Going right also takes y from 1 down to 0: a shortcut sets the whole position and does not
    // keep the other coordinate. In y, 1 is the top and 0 the bottom.
    EXPECT_EQ(scroll->NormalizedPosition(), (Vector2{1, 0}));
    UGUIExtension::ScrollToBottom(*scroll);
    EXPECT_EQ(scroll->NormalizedPosition(), (Vector2{0, 0}));
}

TEST_F(ViewHelpersTest, TheShellTemplatesBuildAndBindEveryField) {
    // (Prefabs/UI/Main/NavButton is built inside the bar, whose toggle group it joins.)
    for (const char* path :
         {"Prefabs/UI/Main/UIRoot", "Prefabs/UI/Start/SplashScreen",
          "Prefabs/UI/Common/CommonWindow", "Prefabs/UI/Common/CommonActionWindow",
          "Prefabs/UI/Common/GuideWindow", "Prefabs/UI/Common/ProducerListWindow",
          "Prefabs/UI/Common/PlayTipsWindow", "Prefabs/UI/Common/QuitWindow"}) {
        SCOPED_TRACE(path);
        TemplateRef tpl = TemplateLibrary::Load(path);
        ASSERT_TRUE(tpl);
        std::vector<std::string> errors;
        Node* instance = TemplateBuilder::Build(Root(), *tpl, &errors);
        // Compared with an empty list and not just tested for being empty, so a failure prints the
        // messages themselves.
        EXPECT_EQ(errors, std::vector<std::string>{});
        EXPECT_EQ(ViewBinder::CheckAll(*instance), std::vector<std::string>{});
        // Removed before the next template is built, so each is checked with no other instance
        // beside it.
        Node::Destroy(instance);
    }
}

}  // namespace
}  // namespace fog
