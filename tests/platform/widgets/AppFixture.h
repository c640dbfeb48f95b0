/*
 * Builds a fresh headless App and its input driver for each test, after resetting the shared clock
 * and timers.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/base/FrameTime.h"
#include "platform/base/Timers.h"
#include "platform/runtime/App.h"
#include "platform/scene/Node.h"
#include "platform/testing/UiTestDriver.h"

namespace fog {

// A headless app whose 720×1280 surface maps one canvas unit to one pixel.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        FrameTime::Reset();
        Timers::Clear();
        AppOptions o;
        o.headless = true;
        o.width = 720;
        o.height = 1280;
        app = std::make_unique<App>(o);
        // A fatal failure here makes gtest skip the test body, so no test runs with a null driver.
        ASSERT_TRUE(app->Ok());
        driver = std::make_unique<UiTestDriver>(*app);
    }
    void TearDown() override {
        // The driver was built on a reference to the app, so it goes first.
        driver.reset();
        app.reset();
        Timers::Clear();
    }
    Node& Root() { return app->Root(); }

    std::unique_ptr<App> app;
    std::unique_ptr<UiTestDriver> driver;
};

}  // namespace fog
