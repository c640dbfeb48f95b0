/*
 * Checks node layout, redraw, timer and scene behaviour by driving a running app one frame at a
 * time. The layout tests build a small tree under the root, set sizes and group options, then call
 * Step so that the layout pass runs before any geometry is read. Positions are compared through
 * one helper that turns pivot-based local rectangles into distances from the parent's top-left
 * corner. The remaining tests use the same stepping to show what happens within a frame, after it
 * is drawn, or not until the next one.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "platform/base/LogCapture.h"
#include "platform/runtime/SceneRegistry.h"
#include "platform/widgets/ContentSizeFitter.h"
#include "platform/widgets/HorizontalLayoutGroup.h"
#include "platform/widgets/LayoutElement.h"
#include "platform/widgets/LayoutSystem.h"
#include "platform/widgets/VerticalLayoutGroup.h"

namespace fog {
namespace {

class LayoutTest : public AppFixture {
protected:
    // The size goes in as a layout preference, not as the node's rectangle, so it shows in the
    // geometry only once a group that controls that axis has run.
    Node* Box(Node* parent, const char* name, float w, float h) {
        Node* n = parent->CreateChild(name);
        n->AddComponent<LayoutElement>()->SetPreferredSize(w, h);
        return n;
    }
    // Top edge and left edge of a child in its parent's top-left based coordinates.
    static Vector2 TopLeft(const Node& n) {
        // Each local rectangle is measured from its own pivot, so the child's pivot position has
        // to be added and the parent's edge taken off. With a 300 wide parent pivoted at its
        // centre, pr.x is -150, and a child edge at local 30 comes out as 180. The child's
        // rotation and scale are not taken into account.
        const Rect pr = n.Parent()->Rect().LocalRect();
        const Rect r = n.Rect().LocalRect();
        const Vector3 p = n.Rect().LocalPosition();
        return {p.x + r.x - pr.x, pr.YMax() - (p.y + r.YMax())};
    }
};

TEST_F(LayoutTest, VerticalGroupStacksWithPaddingSpacingAndAlignment) {
    Node* list = Root().CreateChild("List");
    list->Rect().SetSizeDelta({300, 400});
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    // Left, right, top, bottom: the checks below depend on 20 being the right inset and 5 the top
    // one.
    group->SetPadding({10, 20, 5, 0});
    group->SetSpacing(8);
    // Width is left to each child's size delta while height comes from its preferred size. That is
    // why the size deltas below carry a real width and a height of 0, yet the heights end up as 30
    // and 40.
    group->SetChildControlSize(false, true);
    group->SetChildAlignment(TextAnchor::UpperRight);
    Node* a = Box(list, "a", 100, 30);
    a->Rect().SetSizeDelta({100, 0});
    Node* b = Box(list, "b", 50, 40);
    b->Rect().SetSizeDelta({50, 0});
    app->Step(1.0 / 60);

    EXPECT_FLOAT_EQ(a->Rect().Height(), 30);
    EXPECT_FLOAT_EQ(b->Rect().Height(), 40);
    EXPECT_FLOAT_EQ(TopLeft(*a).y, 5);
    EXPECT_FLOAT_EQ(TopLeft(*b).y, 5 + 30 + 8);
    // Right-aligned inside the padding: the right edge sits 20 from the list's right.
    EXPECT_FLOAT_EQ(TopLeft(*a).x, 300 - 20 - 100);
    EXPECT_FLOAT_EQ(TopLeft(*b).x, 300 - 20 - 50);
    EXPECT_FLOAT_EQ(group->PreferredHeight(), 5 + 30 + 8 + 40);
}

TEST_F(LayoutTest, SiblingOrderIsLayoutOrderAndInactiveChildrenTakeNoSpace) {
    Node* row = Root().CreateChild("Row");
    row->Rect().SetSizeDelta({500, 100});
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(10);
    Node* a = Box(row, "a", 40, 20);
    Node* b = Box(row, "b", 60, 20);
    Node* c = Box(row, "c", 80, 20);
    b->SetActive(false);
    // The order becomes c, a, b with b inactive. So c starts at 0, a at 80 + 10 = 90, and the
    // preferred width is 80 + 10 + 40 = 130, with neither b's width nor a second gap counted.
    c->SetSiblingIndex(0);
    app->Step(1.0 / 60);
    EXPECT_FLOAT_EQ(TopLeft(*c).x, 0);
    EXPECT_FLOAT_EQ(TopLeft(*a).x, 90);
    EXPECT_FLOAT_EQ(group->PreferredWidth(), 130);
    // Reversed, the last sibling comes first: a list whose later siblings rank higher.
    group->SetReverseArrangement(true);
    app->Step(1.0 / 60);
    EXPECT_FLOAT_EQ(TopLeft(*a).x, 0);
    EXPECT_FLOAT_EQ(TopLeft(*c).x, 50);
}

TEST_F(LayoutTest, FitterSizesContentToItsGroupAndLayoutRunsOnlyWhenMarked) {
    Node* content = Root().CreateChild("Content");
    // Anchored across the parent's top edge, with both y anchors equal, the height is the size
    // delta alone, which leaves it free for the fitter to set. The top pivot keeps the upper edge
    // in place as the content grows.
    content->Rect().SetAnchors({0, 1}, {1, 1});
    content->Rect().SetPivot({0.5f, 1});
    auto* group = content->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({0, 0, 10, 10});
    group->SetSpacing(5);
    content->AddComponent<ContentSizeFitter>()->SetVerticalFit(FitMode::PreferredSize);
    for (int i = 0; i < 4; ++i)
        Box(content, "row", 0, 50);
    app->Step(1.0 / 60);
    EXPECT_FLOAT_EQ(content->Rect().Height(), 10 + 4 * 50 + 3 * 5 + 10);
    // The step has already laid everything out, so nothing is marked and Run reports no work.
    // Adding a row marks the tree again, and calling Run directly updates the height from 235 to
    // 290 without a frame.
    EXPECT_FALSE(LayoutSystem::Run(Root()));
    Box(content, "row", 0, 50);
    EXPECT_TRUE(LayoutSystem::Run(Root()));
    EXPECT_FLOAT_EQ(content->Rect().Height(), 10 + 5 * 50 + 4 * 5 + 10);
}

TEST_F(LayoutTest, AFrameWithNoChangeDrawsNothing) {
    Node* n = Root().CreateChild("N");
    n->Rect().SetSizeDelta({10, 10});
    // The new node makes this first frame draw, and the step uses up that pending redraw; without
    // it the idle check on the next frame would fail.
    app->Step(1.0 / 60);
    EXPECT_TRUE(app->LastFrameDrew());
    app->Step(1.0 / 60);
    EXPECT_FALSE(app->LastFrameDrew());
    n->Rect().SetAnchoredPosition({5, 0});
    app->Step(1.0 / 60);
    EXPECT_TRUE(app->LastFrameDrew());
}

TEST_F(LayoutTest, DelayedCallsOnUnscaledTimeRunWhileTimeScaleIsZero) {
    FrameTime::SetTimeScale(0.0f);
    bool unscaled = false, scaled = false;
    Timers::After(
        0.5, [&] { unscaled = true; }, TimeKind::Unscaled);
    Timers::After(
        0.5, [&] { scaled = true; }, TimeKind::Scaled);
    driver->Seconds(0.6);
    EXPECT_TRUE(unscaled);
    EXPECT_FALSE(scaled);
    // The time scale is static state shared beyond this test, so it has to be put back. The checks
    // above are EXPECTs, which carry on after a failure and still reach this line; an ASSERT would
    // return first.
    FrameTime::SetTimeScale(1.0f);
}

TEST_F(LayoutTest, EndOfFrameCallbacksRunAfterTheFrameIsDrawn) {
    // -1 means the callback never ran and 0 that it ran before the draw was counted, so the
    // expected 1 tells all three outcomes apart.
    int frameAtCall = -1;
    app->WaitForEndOfFrame([&] { frameAtCall = app->FramesDrawn(); });
    Root().CreateChild("N");
    app->Step(1.0 / 60);
    EXPECT_EQ(frameAtCall, 1);
}

}  // namespace
}  // namespace fog

namespace fog {
namespace {

TEST_F(LayoutTest, ScenesAreBuiltByNameAtTheStartOfTheNextFrame) {
    int built = 0;
    SceneRegistry::Register("TestScene", [&built](Node& root) {
        ++built;
        root.CreateChild("FromScene");
    });
    Root().CreateChild("Old");
    // A known name is accepted at once but only queued: the builder has not run until the step,
    // which also removes the old scene's nodes.
    EXPECT_TRUE(app->LoadScene("TestScene"));
    EXPECT_EQ(built, 0);
    app->Step(1.0 / 60);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(app->CurrentScene(), "TestScene");
    EXPECT_EQ(Root().Find("Old"), nullptr);
    EXPECT_NE(Root().Find("FromScene"), nullptr);
    LogCapture log;
    EXPECT_FALSE(app->LoadScene("NoSuchScene"));
    EXPECT_TRUE(log.Contains("SYSTEM: No scene named NoSuchScene"));
}

}  // namespace
}  // namespace fog
