/*
 * Pins down the arithmetic that turns anchors, pivot, anchored position and size delta into a
 * rectangle, and local placement into world placement. Expected numbers are worked out by hand
 * from a parent of known size or from the 720 by 1280 canvas. The later tests cover the tree
 * underneath: moving a node to another parent, sibling order, lookup by path, and how the active
 * state passes from parent to child.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"

namespace fog {
namespace {

class RectTransformTest : public AppFixture {};

// Size is the anchor span times the parent's size, plus the size delta. Local position is the
// anchored position plus a reference point, found by taking the pivot's fraction of the anchor
// area. For the top-left case that point is (-200, 100), and adding (5, -5) gives (-195, 95).
struct AnchorCase {
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Vector2 size, localPos;  // expected, parent 400×200 with pivot (0.5, 0.5)
};

TEST_F(RectTransformTest, AnchorsPivotsAndAnchoredPositionGiveSizeAndPlace) {
    const AnchorCase cases[] = {
        // centre anchors: the pivot sits at the parent's centre plus the anchored position
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {100, 50}, {10, 20}},
        // stretched: size is the parent's plus the size delta
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {380, 190}, {0, 0}},
        // top-left anchor, top-left pivot
        {{0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 50}, {50, 50}, {-195, 95}},
        // top-stretch with the pivot at the top: anchored y is the offset from the top edge
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {0, 60}, {400, 60}, {0, 70}},
        // the reference point follows the pivot inside the anchor area
        {{0, 0}, {1, 0}, {1, 0}, {0, 0}, {0, 40}, {400, 40}, {200, -100}},
    };
    Node* parent = Root().CreateChild("Parent");
    parent->Rect().SetSizeDelta({400, 200});
    for (const auto& c : cases) {
        // A new node for each case, so no setting carries over from the one before.
        Node* n = parent->CreateChild("N");
        RectTransform& r = n->Rect();
        r.SetAnchors(c.anchorMin, c.anchorMax);
        r.SetPivot(c.pivot);
        r.SetAnchoredPosition(c.anchored);
        r.SetSizeDelta(c.sizeDelta);
        EXPECT_FLOAT_EQ(r.Width(), c.size.x);
        EXPECT_FLOAT_EQ(r.Height(), c.size.y);
        EXPECT_FLOAT_EQ(r.LocalPosition().x, c.localPos.x);
        EXPECT_FLOAT_EQ(r.LocalPosition().y, c.localPos.y);
        Node::Destroy(n);
    }
}

TEST_F(RectTransformTest, WorldIsCanvasUnitsOverHundredFromTheCentre) {
    Node* n = Root().CreateChild("N");
    n->Rect().SetAnchors({0, 1}, {0, 1});
    n->Rect().SetPivot({0, 1});
    n->Rect().SetSizeDelta({100, 100});
    const auto corners = n->Rect().WorldCorners();  // bl, tl, tr, br
    // The canvas's top-left corner is (-360, 640) in canvas units, hence (-3.6, 6.4) in the world.
    // The opposite corner of the 100 unit square lies 1.0 further right and down.
    EXPECT_NEAR(corners[1].x, -3.6f, 1e-5f);
    EXPECT_NEAR(corners[1].y, 6.4f, 1e-5f);
    EXPECT_NEAR(corners[3].x, -2.6f, 1e-5f);
    EXPECT_NEAR(corners[3].y, 5.4f, 1e-5f);

    // The node is anchored to a corner, so the setter has to work back to an anchored position
    // measured from there; reading the same point again proves the round trip.
    n->Rect().SetWorldPosition({-2.14f, 3.3f, 0});
    EXPECT_NEAR(n->Rect().WorldPosition().x, -2.14f, 1e-5f);
    EXPECT_NEAR(n->Rect().WorldPosition().y, 3.3f, 1e-5f);
    const Vector3 local = Root().Rect().InverseTransformPoint({-2.14f, 3.3f, 0});
    // The tolerance is wider here because local values are a hundred times larger than world ones.
    EXPECT_NEAR(local.x, -214.0f, 1e-3f);
    EXPECT_NEAR(local.y, 330.0f, 1e-3f);
}

TEST_F(RectTransformTest, RotationScaleAndReparentingKeepWorldPlacement) {
    Node* a = Root().CreateChild("A");
    a->Rect().SetAnchoredPosition({100, 0});
    a->Rect().SetLocalRotationZ(90);
    a->Rect().SetLocalScale(2.0f);
    Node* b = a->CreateChild("B");
    b->Rect().SetAnchoredPosition({10, 0});
    // (10, 0) scaled by 2 and turned a quarter counter-clockwise: (0, 20) from A.
    EXPECT_NEAR(b->Rect().WorldPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(b->Rect().WorldPosition().y, 0.2f, 1e-5f);
    const Vector3 before = b->Rect().WorldPosition();
    // Passing true keeps the world placement, so the local values must be recomputed: B takes over
    // the scale of 2 it used to get from A.
    b->SetParent(&Root(), true);
    EXPECT_NEAR(b->Rect().WorldPosition().x, before.x, 1e-4f);
    EXPECT_NEAR(b->Rect().WorldPosition().y, before.y, 1e-4f);
    EXPECT_NEAR(b->Rect().LocalScale().x, 2.0f, 1e-4f);
}

TEST_F(RectTransformTest, SiblingIndexOrdersChildrenAndClampsPastTheEnd) {
    Node* p = Root().CreateChild("P");
    Node* a = p->CreateChild("a");
    Node* b = p->CreateChild("b");
    Node* c = p->CreateChild("c");
    // An index past the end means last, giving b, c, a. Moving c to 0 then gives c, b, a, so b
    // ends at index 1.
    a->SetSiblingIndex(99);
    EXPECT_EQ(p->Child(0), b);
    EXPECT_EQ(p->Child(2), a);
    c->SetSiblingIndex(0);
    EXPECT_EQ(c->SiblingIndex(), 0);
    EXPECT_EQ(b->SiblingIndex(), 1);
    EXPECT_EQ(p->Find("c"), c);
    EXPECT_EQ(Root().Find("P/a"), a);
    // Slashes step down through child names, and a missing step gives null rather than the nearest
    // match.
    EXPECT_EQ(Root().Find("P/x"), nullptr);
}

TEST_F(RectTransformTest, ActiveInHierarchyFollowsParentsAndEnablesComponents) {
    struct Probe : Component {
        int enables = 0, disables = 0;
        void OnEnable() override { ++enables; }
        void OnDisable() override { ++disables; }
    };
    Node* p = Root().CreateChild("P");
    Node* c = p->CreateChild("C");
    auto* probe = c->AddComponent<Probe>();
    // Adding a component to a node that is already active enables it at once.
    EXPECT_EQ(probe->enables, 1);
    p->SetActive(false);
    EXPECT_FALSE(c->ActiveInHierarchy());
    EXPECT_TRUE(c->ActiveSelf());
    EXPECT_EQ(probe->disables, 1);
    // Switched off while its parent is off, the child stays inactive when the parent returns, so
    // the enable count holds at 1. It rises to 2 only when both are active again.
    c->SetActive(false);
    p->SetActive(true);
    EXPECT_EQ(probe->enables, 1);
    c->SetActive(true);
    EXPECT_EQ(probe->enables, 2);
}

}  // namespace
}  // namespace fog
