/*
 * Drives a whole headless app with synthetic taps, drags and swipes and checks which component
 * reacts. The tests build small node trees under the fixture's root, let the driver send input to
 * nodes or positions, and read click counters or recorded changes. Toggle groups and view pools
 * are checked on the same kind of tree. The last tests read Input from inside a component's
 * Update, because some of its state holds for a single frame.
 */
#include <gtest/gtest.h>

#include <optional>

#include "AppFixture.h"
#include "platform/input/Input.h"
#include "platform/pool/ViewPools.h"
#include "platform/prefab/TemplateLibrary.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputMask.h"
#include "platform/widgets/RectMask.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/ToggleGroup.h"

namespace fog {
namespace {

class InputTest : public AppFixture {
protected:
    // The counter is held by reference and must outlive the button. No position is set, so buttons
    // made under the same parent lie on top of each other until a test moves them.
    Button* MakeButton(Node* parent, const char* name, int& clicks) {
        Node* n = parent->CreateChild(name);
        n->Rect().SetSizeDelta({200, 100});
        n->AddComponent<Image>();
        auto* b = n->AddComponent<Button>();
        b->OnClick().Add([&clicks] { ++clicks; });
        return b;
    }
};

TEST_F(InputTest, TheLastSiblingIsHitFirstAndBlocksWhatLiesBelow) {
    int under = 0, over = 0;
    Button* a = MakeButton(&Root(), "Under", under);
    MakeButton(&Root(), "Over", over);
    EXPECT_TRUE(driver->Tap("Over"));
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    // Only the sibling order changes; both buttons keep their place, so the order alone decides
    // the second tap.
    a->GetNode().SetAsLastSibling();
    EXPECT_TRUE(driver->Tap("Under"));
    EXPECT_EQ(under, 1);
}

TEST_F(InputTest, CanvasGroupsAndMasksDecideWhatCanBePressed) {
    int clicks = 0;
    Node* group = Root().CreateChild("Group");
    group->Rect().SetSizeDelta({720, 1280});
    Button* b = MakeButton(group, "B", clicks);
    auto* cg = group->AddComponent<CanvasGroup>();

    cg->SetInteractable(false);  // still hit, but not pressable
    // Tap reports whether the node was hit, not whether a click followed, so it is true while the
    // count stays at zero.
    EXPECT_TRUE(driver->Tap("Group/B"));
    EXPECT_EQ(clicks, 0);
    cg->SetInteractable(true);

    cg->SetBlocksRaycasts(false);  // hits pass through the subtree
    EXPECT_FALSE(driver->Tap("Group/B"));
    cg->SetBlocksRaycasts(true);

    Node* mask = Root().CreateChild("Mask");
    // Anchors in opposite corners with no extra size stretch the mask over the whole root, and as
    // the later sibling it lies above the group.
    mask->Rect().SetAnchors({0, 0}, {1, 1});
    mask->Rect().SetSizeDelta({0, 0});
    mask->AddComponent<InputMask>();
    EXPECT_FALSE(driver->Tap("Group/B"));
    mask->SetActive(false);
    EXPECT_TRUE(driver->Tap("Group/B"));
    // One click in total, so none of the earlier taps got through.
    EXPECT_EQ(clicks, 1);

    // A rect mask hides the part of its subtree outside it from the pointer.
    group->AddComponent<RectMask>();
    group->Rect().SetSizeDelta({50, 50});
    // The button moves by 100 units while the mask measures only 50, so the button's middle falls
    // outside it.
    b->GetNode().Rect().SetAnchoredPosition({100, 0});
    EXPECT_FALSE(driver->Tap("Group/B"));
}

TEST_F(InputTest, APressThatBecomesAScrollDragIsNoClick) {
    Node* view = Root().CreateChild("View");
    view->Rect().SetSizeDelta({400, 400});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    Node* content = view->CreateChild("Content");
    content->Rect().SetSizeDelta({400, 1000});
    scroll->SetContent(content);
    int clicks = 0;
    MakeButton(content, "B", clicks);
    // The press lands on the button, but the content is taller than its view and can scroll, so
    // the movement turns the press into a drag and the button loses it.
    driver->Drag(*content->Find("B"), {0, 100}, 5);
    EXPECT_EQ(clicks, 0);
    // Shows that the button still works after the drag, so the zero above was due to the movement.
    EXPECT_TRUE(driver->Tap(*content->Find("B")));
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, ExclusiveTogglesNotifyOnlyOnChange) {
    Node* tabs = Root().CreateChild("Tabs");
    auto* group = tabs->AddComponent<ToggleGroup>();
    std::vector<std::pair<int, bool>> changes;
    Toggle* t[3];
    for (int i = 0; i < 3; ++i) {
        Node* n = tabs->CreateChild("T" + std::to_string(i));
        // Spaced 200 units apart so that a tap reaches just the toggle it names.
        n->Rect().SetAnchoredPosition({0, -200.0f * i});
        n->AddComponent<Image>();
        t[i] = n->AddComponent<Toggle>();
        t[i]->SetGroup(group);
        t[i]->OnValueChanged().Add([&changes, i](bool on) { changes.push_back({i, on}); });
    }
    t[0]->SetIsOn(true);
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, true}}));
    changes.clear();
    t[0]->SetIsOn(true);  // already on: nobody hears
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(driver->Tap("Tabs/T2"));
    // The toggle that gives way reports before the one that takes over, so a listener never hears
    // of two being on at once.
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, false}, {2, true}}));
    changes.clear();
    EXPECT_TRUE(driver->Tap("Tabs/T2"));  // an on toggle is not switched off by a click
    EXPECT_TRUE(t[2]->IsOn());
    t[1]->SetIsOnWithoutNotify(true);  // restored from state: silent, still exclusive
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(t[2]->IsOn());
    EXPECT_EQ(group->ActiveToggle(), t[1]);
}

TEST_F(InputTest, PoolsHandOutActiveInstancesAndKeepDespawnedOnes) {
    Node* container = Root().CreateChild("Pool");
    // The pools outlive a single test, so they are emptied here and again at the end, while the
    // container node still exists.
    ViewPools::Clear();
    ViewPools::CreatePool("ChatContent", container);
    auto tpl = TemplateLibrary::Parse(
        "Test/Bubble", R"({ "name": "Bubble", "children": [ { "name": "Text" } ] })");
    ASSERT_TRUE(tpl);
    ASSERT_TRUE(ViewPools::AddPrefab("ChatContent", "ChatBubble", tpl));
    Node* a = ViewPools::Spawn("ChatContent", "ChatBubble");
    Node* b = ViewPools::Spawn("ChatContent", "ChatBubble");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_EQ(a->Parent(), container);
    EXPECT_NE(a->Find("Text"), nullptr);
    EXPECT_TRUE(ViewPools::Despawn("ChatContent", a));
    EXPECT_FALSE(a->ActiveSelf());
    // b is still out, so the despawned a is the one free instance and is handed out again instead
    // of a new copy.
    EXPECT_EQ(ViewPools::Spawn("ChatContent", "ChatBubble"), a);
    // Instances in use count too: a and b are both out at this point.
    EXPECT_EQ(ViewPools::KeptCount("ChatContent"), 2);
    EXPECT_EQ(ViewPools::Spawn("ChatContent", "Nope"), nullptr);
    EXPECT_EQ(ViewPools::Spawn("NoPool", "ChatBubble"), nullptr);
    // Destroying a node directly also takes it off the pool's books, so the pool does not go on
    // counting a node that is gone.
    Node::Destroy(b);
    EXPECT_EQ(ViewPools::KeptCount("ChatContent"), 1);
    ViewPools::Clear();
}

}  // namespace
}  // namespace fog

namespace fog {
namespace {

// What the screens' per-frame services read: the back key, the simulated accelerometer and
// the pointer for swipes.
TEST_F(InputTest, DeviceInputIsReadDuringTheFrameItArrivesIn) {
    // Copies the input state during Update, since a flag that lasts one frame may be cleared by
    // the time the test looks.
    struct Probe : Component {
        bool back = false;
        Vector3 acceleration{};
        bool up = false;
        Vector2 position{};
        void Update() override {
            back = Input::BackPressed();
            acceleration = Input::Acceleration();
            up = Input::PointerUp();
            position = Input::PointerPosition();
        }
    };
    auto* probe = Root().CreateChild("P")->AddComponent<Probe>();
    // Puts a key event in SDL's queue, where it waits for the next Step to read it.
    auto key = [](Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    };
    driver->PressBack();
    EXPECT_TRUE(probe->back);
    app->Step(1.0 / 60);
    EXPECT_FALSE(probe->back);

    // The simulation stands in for a missing sensor, so this part runs only on a machine without
    // one.
    if (!Input::HasAccelerometer()) {
        key(SDL_KEYDOWN, SDLK_s);
        SDL_Event m{};
        m.type = SDL_MOUSEMOTION;
        m.motion.x = 300;
        m.motion.y = 300;
        m.motion.xrel = 60;
        m.motion.yrel = -20;
        SDL_PushEvent(&m);
        app->Step(1.0 / 60);
        // Holding S turns mouse movement into tilt: 60 / 40 = 1.5 across, and −20 upwards becomes
        // 20 / 40 = 0.5, with the sign turned because screen y grows downwards.
        EXPECT_FLOAT_EQ(probe->acceleration.x, 1.5f);
        EXPECT_FLOAT_EQ(probe->acceleration.y, 0.5f);
        key(SDL_KEYUP, SDLK_s);
        app->Step(1.0 / 60);
        EXPECT_FLOAT_EQ(probe->acceleration.x, 0.0f);
    }

    driver->SetAcceleration(Vector3{1.01f, 0, 0});
    driver->Frames(1);
    EXPECT_FLOAT_EQ(probe->acceleration.x, 1.01f);
    // Passing no value withdraws the acceleration set above.
    driver->SetAcceleration(std::nullopt);

    driver->Swipe({100, 120}, {450, 120});
    EXPECT_TRUE(probe->up);  // the release frame
    EXPECT_FLOAT_EQ(probe->position.x, 450);
}

// A press and the first move often arrive in one frame: the drag's length still runs from
// where the finger came down.
TEST_F(InputTest, ASwipesLengthRunsFromWhereThePressBegan) {
    // The optional tells a press that was never seen from one at the origin. Both positions are
    // copied on the release frame, when the press position must still be available.
    struct Probe : Component {
        std::optional<Vector2> downAt;
        Vector2 upPointer{}, upPress{};
        void Update() override {
            if (Input::PointerDown())
                downAt = Input::PressPosition();
            if (Input::PointerUp()) {
                upPointer = Input::PointerPosition();
                upPress = Input::PressPosition();
            }
        }
    };
    auto* probe = Root().CreateChild("P")->AddComponent<Probe>();
    driver->Swipe({100, 120}, {400, 180}, 6);
    ASSERT_TRUE(probe->downAt);
    EXPECT_EQ(*probe->downAt, (Vector2{100, 120}));
    // The press position stays put while the pointer moves on, so the swipe measures 400 − 100 =
    // 300 across and 180 − 120 = 60 down. Taken from the first move instead, it would come out
    // shorter.
    EXPECT_EQ(probe->upPress, (Vector2{100, 120}));
    EXPECT_EQ(probe->upPointer, (Vector2{400, 180}));
}

}  // namespace
}  // namespace fog
