#include <gtest/gtest.h>

#include "AppFixture.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectMask.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Scrollbar.h"

namespace fog {
namespace {

// A 400-unit-high view over a content anchored and pivoted at its top.
class ScrollRectTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        view = Root().CreateChild("View");
        view->Rect().SetSizeDelta({300, 400});
        view->AddComponent<Image>();
        view->AddComponent<RectMask>();
        scroll = view->AddComponent<ScrollRect>();
        content = view->CreateChild("Content");
        content->Rect().SetAnchors({0, 1}, {1, 1});
        content->Rect().SetPivot({0.5f, 1});
        content->Rect().SetSizeDelta({0, 1000});
        scroll->SetContent(content);
        Node* barNode = Root().CreateChild("Bar");
        bar = barNode->AddComponent<Scrollbar>();
        scroll->SetVerticalScrollbar(bar);
    }
    Node* view = nullptr;
    Node* content = nullptr;
    ScrollRect* scroll = nullptr;
    Scrollbar* bar = nullptr;
};

TEST_F(ScrollRectTest, NormalisedPositionIsOneAtTheTopAndZeroAtTheBottom) {
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
    scroll->SetNormalizedPosition({0, 0});
    // Scrolled down by the hidden part: the content's anchored y is the distance from the top.
    EXPECT_FLOAT_EQ(content->Rect().AnchoredPosition().y, 600);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.0f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.0f);
    content->Rect().SetAnchoredY(150);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.75f);
    scroll->SetNormalizedPosition({0, 1});
    EXPECT_FLOAT_EQ(content->Rect().AnchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(bar->Value(), 1.0f);
}

TEST_F(ScrollRectTest, DragMovesTheContentAndPullingPastTheTopSpringsBack) {
    int begins = 0, ends = 0;
    scroll->OnBeginDragSignal().Add([&] { ++begins; });
    scroll->OnEndDragSignal().Add([&] { ++ends; });
    driver->Drag(*view, {0, 200}, 10);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_GT(content->Rect().AnchoredPosition().y, 150);

    scroll->SetNormalizedPosition({0, 1});
    scroll->StopMovement();
    driver->Drag(*view, {0, -200}, 10);
    const float pulled = content->Rect().AnchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -200);  // elastic: pulled less far than the pointer moved
    driver->Seconds(2.0);
    EXPECT_NEAR(content->Rect().AnchoredPosition().y, 0, 0.5f);
}

TEST_F(ScrollRectTest, ReleasedDragKeepsMovingWithInertiaThenStops) {
    driver->Drag(*view, {0, 150}, 5);
    const float released = content->Rect().AnchoredPosition().y;
    driver->Frames(10);
    EXPECT_GT(content->Rect().AnchoredPosition().y, released);
    driver->Seconds(5);
    EXPECT_EQ(scroll->Velocity().y, 0.0f);
    EXPECT_LE(content->Rect().AnchoredPosition().y, 600.5f);
}

}  // namespace
}  // namespace fog

namespace fog {
namespace {

TEST_F(ScrollRectTest, HorizontalPositionsAndTheScrollbarDriveEachOther) {
    // A horizontal strip: 900 units of content in the 300-unit view, anchored at its left.
    Node* strip = Root().CreateChild("Strip");
    strip->Rect().SetSizeDelta({300, 100});
    strip->AddComponent<Image>();
    auto* h = strip->AddComponent<ScrollRect>();
    h->SetHorizontal(true);
    h->SetVertical(false);
    Node* cards = strip->CreateChild("Cards");
    cards->Rect().SetAnchors({0, 0}, {0, 1});
    cards->Rect().SetPivot({0, 0.5f});
    cards->Rect().SetSizeDelta({900, 0});
    h->SetContent(cards);
    EXPECT_FLOAT_EQ(h->HorizontalNormalizedPosition(), 0.0f);
    h->SetNormalizedPosition({1, 0});
    EXPECT_FLOAT_EQ(cards->Rect().AnchoredPosition().x, -600);
    EXPECT_FLOAT_EQ(cards->Rect().AnchoredPosition().y, 0);  // the fixed axis does not move

    // Setting the vertical bar scrolls the vertical view, and the value follows scrolling.
    bar->SetValue(0.5f);
    EXPECT_FLOAT_EQ(content->Rect().AnchoredPosition().y, 300);
    EXPECT_FLOAT_EQ(bar->Size(), 0.4f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.25f);
}

}  // namespace
}  // namespace fog
