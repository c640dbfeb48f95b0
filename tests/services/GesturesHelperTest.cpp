#include "services/GesturesHelper.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventNames.h"
#include "platform/base/FrameTime.h"
#include "platform/base/Messenger.h"
#include "platform/runtime/App.h"
#include "platform/scene/Node.h"

namespace fog {
namespace {

using Names = std::vector<std::string>;

// A headless app of the given window size with a GesturesHelper on the canvas; swipes are
// pressed, moved and released in separate frames, in window pixels.
class GesturesHelperTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        Messenger::Clear();
        FrameTime::Reset();
        AppOptions o;
        o.headless = true;
        o.width = GetParam();
        o.height = GetParam() * 16 / 9;
        app = std::make_unique<App>(o);
        ASSERT_TRUE(app->Ok());
        gestures = app->Root().CreateChild("Gestures")->AddComponent<GesturesHelper>();
        for (const char* name :
             {EventNames::MSG_GESTURE_EVENT_LEFT, EventNames::MSG_GESTURE_EVENT_RIGHT,
              EventNames::MSG_GESTURE_EVENT_UP, EventNames::MSG_GESTURE_EVENT_DOWN}) {
            Messenger::AddListener(name, [this, name] { events.push_back(name); });
        }
        app->Step(1.0 / 60);
    }
    void TearDown() override {
        app.reset();
        Messenger::Clear();
    }
    void Push(Uint32 type, Vector2 pixel) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(pixel.x);
            e.motion.y = static_cast<Sint32>(pixel.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(pixel.x);
            e.button.y = static_cast<Sint32>(pixel.y);
        }
        SDL_PushEvent(&e);
        app->Step(1.0 / 60);
    }
    // A swipe of (dx, dy) canvas units, y up, from the middle of the window.
    Names Swipe(float dx, float dy) {
        events.clear();
        const float scale = static_cast<float>(GetParam()) / 720.0f;
        const Vector2 from{GetParam() / 2.0f, GetParam() * 8.0f / 9.0f};
        const Vector2 to{from.x + dx * scale, from.y - dy * scale};
        Push(SDL_MOUSEBUTTONDOWN, from);
        Push(SDL_MOUSEMOTION, (from + to) * 0.5f);
        Push(SDL_MOUSEMOTION, to);
        Push(SDL_MOUSEBUTTONUP, to);
        return events;
    }

    std::unique_ptr<App> app;
    GesturesHelper* gestures = nullptr;
    Names events;
};

TEST_P(GesturesHelperTest, SwipesAreMeasuredInCanvasUnitsInTheDirectionsAPlayerMeans) {
    const std::string left = EventNames::MSG_GESTURE_EVENT_LEFT;
    const std::string right = EventNames::MSG_GESTURE_EVENT_RIGHT;
    const std::string up = EventNames::MSG_GESTURE_EVENT_UP;
    const std::string down = EventNames::MSG_GESTURE_EVENT_DOWN;
    struct Case {
        float dx, dy;
        Names expected;
    };
    const Case cases[] = {
        {250, 0, {right}},
        {250, 100, {right}},  // a little drift is still a swipe to the right
        {250, 350, {up}},     // too steep for right; the finger went up the screen
        {250, -350, {down}},
        {-250, 0, {left}},
        {-250, 250, {left, up}},  // a diagonal reports both
        {0, 250, {up}},
        {0, -250, {down}},
        {180, 0, {}},  // under the 200-unit threshold
        {-180, -180, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Swipe(c.dx, c.dy), c.expected) << c.dx << ", " << c.dy;
}

TEST_P(GesturesHelperTest, NothingIsReportedWhileSwitchedOff) {
    gestures->SetGesturesOn(false);
    EXPECT_EQ(Swipe(300, 0), Names{});
    gestures->SetGesturesOn(true);
    EXPECT_EQ(Swipe(300, 0), Names{EventNames::MSG_GESTURE_EVENT_RIGHT});
}

// The reference width and a phone-sized window at 0.625 of it.
INSTANTIATE_TEST_SUITE_P(WindowWidths, GesturesHelperTest, ::testing::Values(720, 450));

}  // namespace
}  // namespace fog
