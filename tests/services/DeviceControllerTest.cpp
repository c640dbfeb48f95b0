/*
 * Feeds SDL events and acceleration values to the platform input and checks what the controller
 * makes of them: back or quit calls for the Escape key, and a shake event for a sudden rise or a
 * desktop gesture. Screens are stood in for by function hooks on the controller, while shakes
 * arrive through the Messenger and collect in a list.
 */
#include "services/DeviceController.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventNames.h"
#include "platform/base/Messenger.h"
#include "platform/input/Input.h"
#include "platform/scene/Node.h"

namespace fog {
namespace {

// Frames fed straight to the platform input, as the frame loop does.
class DeviceControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Messenger::Clear();
        Input::OverrideAcceleration(Vector3{});
        // Runs before the controller exists, hence the null check in Frame(), so the input already
        // holds zero acceleration when the controller is made.
        Frame();
        node = std::make_unique<Node>("Device");
        device = node->AddComponent<DeviceController>();
        Messenger::AddListener(EventNames::MSG_SHAKE_EVENT,
                               [this](bool value) { shakes.push_back(value); });
    }
    void TearDown() override {
        node.reset();
        Input::OverrideAcceleration(std::nullopt);
        // Drops the listener, which captures this fixture.
        Messenger::Clear();
    }
    void Frame(const std::vector<SDL_Event>& events = {}) {
        Input::BeginFrame();
        for (const SDL_Event& e : events)
            Input::HandleEvent(e);
        Input::EndEvents();
        // The update comes after EndEvents, so the controller sees the whole frame's input.
        if (device)
            device->Update();
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        return e;
    }
    void Accelerate(float x, float y) {
        Input::OverrideAcceleration(Vector3{x, y, 0.0f});
        Frame();
    }

    std::unique_ptr<Node> node;
    DeviceController* device = nullptr;
    std::vector<bool> shakes;
};

TEST_F(DeviceControllerTest, BackKeyGoesBackFromASubViewAndAsksToQuitOtherwise) {
    struct Case {
        bool hooked;
        bool subView;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {true, true, {"back"}},
        {true, false, {"quit"}},
        {false, true, {}},  // the screens are not there yet
    };
    for (const Case& c : cases) {
        std::vector<std::string> calls;
        // Hooks outlive an iteration, so the deciding one is reset here; in the third case it
        // stays null and Escape must call nothing.
        device->isSubViewShowing = nullptr;
        if (c.hooked) {
            device->isSubViewShowing = [&] { return c.subView; };
            device->goBack = [&] { calls.push_back("back"); };
            device->requestQuit = [&] { calls.push_back("quit"); };
        }
        Frame();
        EXPECT_TRUE(calls.empty());
        Frame({Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYUP, SDLK_ESCAPE)});
        // A further frame shows that one key press is not reported twice.
        Frame();
        EXPECT_EQ(calls, c.expected);
    }
}

TEST_F(DeviceControllerTest, ARiseOfMoreThanOneGravityIsAShakeWhileOneIsAwaited) {
    bool awaited = true;
    device->isCanShake = [&] { return awaited; };
    struct Step {
        float x, y;
        bool shake;
    };
    // The steps build on each other, each compared with the acceleration of the step before: 1.0
    // to 2.01 counts, 2.01 to 0 does not.
    const Step steps[] = {
        {1.0f, 0.0f, false},                       // exactly 1.0 is not enough
        {2.01f, 0.0f, true},                       // x rose by 1.01
        {0.0f, 0.0f, false},                       // falling back never counts
        {0.0f, -1.5f, false}, {0.0f, 0.0f, true},  // y rose by 1.5
    };
    for (const Step& s : steps) {
        shakes.clear();
        Accelerate(s.x, s.y);
        EXPECT_EQ(shakes.empty(), !s.shake) << s.x << " " << s.y;
    }

    awaited = false;
    shakes.clear();
    // Back to zero first, so that the next step is a clear rise of 3 on both axes and only the
    // hook can silence it.
    Accelerate(0.0f, 0.0f);
    Accelerate(3.0f, 3.0f);
    EXPECT_TRUE(shakes.empty());
}

TEST_F(DeviceControllerTest, DesktopShakeIsSHeldWithAFastMouseMove) {
    device->isCanShake = [] { return true; };
    // Removing the override lets the desktop gesture stand in for the sensor.
    Input::OverrideAcceleration(std::nullopt);
    Frame();
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.xrel = 80;
    Frame({Key(SDL_KEYDOWN, SDLK_s), move});
    Frame({Key(SDL_KEYUP, SDLK_s)});
    EXPECT_EQ(shakes, std::vector<bool>{true});
}

}  // namespace
}  // namespace fog
