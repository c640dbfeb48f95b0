/*
 * Sets up and takes down a headless app for shell tests, with resources, a save folder, a gameplay
 * manager and a driver for input and time. The order matters: resources are mounted before
 * anything loads from them, and the save folder exists before the gameplay manager starts.
 * TearDown() runs roughly backwards, and Reset() clears process-wide state at both ends.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ShellResources.h"
#include "core/CipherSettings.h"
#include "fixtures/FixtureEnvironment.h"
#include "platform/base/FrameTime.h"
#include "platform/base/Messenger.h"
#include "platform/base/Resources.h"
#include "platform/base/Timers.h"
#include "platform/pool/ViewPools.h"
#include "platform/prefab/TemplateLibrary.h"
#include "platform/runtime/App.h"
#include "platform/testing/UiTestDriver.h"
#include "platform/tween/Tweens.h"
#include "rules/GameplayManager.h"
#include "rules/ScreenSeams.h"
#include "ui/UiComponents.h"

namespace fog::test {

// A headless 720 × 1280 app on that root with a gameplay manager on the shipped story and a
// fresh save folder.
class ShellFixture : public ::testing::Test {
protected:
    // Read from SetUp(), not the constructor, so an override in a derived fixture takes effect.
    virtual bool WithInterfaces() const { return true; }

    void SetUp() override {
        resources = std::make_unique<ShellResources>(WithInterfaces());
        Reset();
        ASSERT_TRUE(Resources::Mount(resources->Root()));
        std::string error;
        ASSERT_TRUE(CipherSettings::LoadFromResources(&error)) << error;
        RegisterUiComponents();
        data = std::make_unique<ScopedDataFolder>();
        GameplayManager::Create()->Init();
        AppOptions o;
        o.headless = true;
        o.width = 720;
        o.height = 1280;
        app = std::make_unique<App>(o);
        ASSERT_TRUE(app->Ok());
        driver = std::make_unique<UiTestDriver>(*app);
    }
    void TearDown() override {
        // The driver holds on to the app, so it has to go first.
        driver.reset();
        app.reset();
        ScreenSeams::Reset();
        GameplayManager::Destroy();
        data.reset();
        Reset();
        Resources::Unmount();
    }
    // Timers, tweens, pooled views and cached templates are static and would otherwise leak from
    // one test into the next.
    static void Reset() {
        FrameTime::Reset();
        Timers::Clear();
        Tweens::Clear();
        ViewPools::Clear();
        TemplateLibrary::ClearCache();
    }
    Node& Root() { return app->Root(); }
    GameplayManager& Gm() { return *GameplayManager::Instance(); }

    std::unique_ptr<ShellResources> resources;
    std::unique_ptr<ScopedDataFolder> data;
    std::unique_ptr<App> app;
    std::unique_ptr<UiTestDriver> driver;
};

}  // namespace fog::test
