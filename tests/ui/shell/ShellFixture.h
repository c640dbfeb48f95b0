#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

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

// The four interfaces' templates in a shell test: their real classes on an empty node each, so
// the shell is tested on its own, whatever the screens' own templates hold.
inline const char* const kInterfaceStubs[][2] = {
    {"prefabs/UI/Chat/ChatInterface.json", "ChatInterface"},
    {"prefabs/UI/Collection/CollectionInterface.json", "CollectionInterface"},
    {"prefabs/UI/Story/StoryInterface.json", "StoryInterface"},
    {"prefabs/UI/Setting/SettingInterface.json", "SettingInterface"},
};

// A resource root of the shipped story, the shell's templates and the sprites, in a temporary
// folder that a test may add files to.
class ShellResources {
public:
    explicit ShellResources(bool withInterfaces) {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "fogtalk-shell-XXXXXX").string();
        m_root = mkdtemp(pattern.data());
        const fs::path res = FOGTALK_RES_DIR;
        for (const char* sub : {"config", "data", "sprites", "prefabs/UI/Main", "prefabs/UI/Common",
                                "prefabs/UI/Start"}) {
            fs::create_directories(fs::path(m_root) / sub);
            fs::copy(res / sub, fs::path(m_root) / sub, fs::copy_options::recursive);
        }
        if (withInterfaces) {
            for (const auto& stub : kInterfaceStubs)
                Write(stub[0],
                      std::string(R"({ "components": [ { "type": ")") + stub[1] + R"(" } ] })");
        }
    }
    ~ShellResources() {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    void Write(const std::string& path, const std::string& text) const {
        const auto file = std::filesystem::path(m_root) / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    const std::string& Root() const { return m_root; }

private:
    std::string m_root;
};

// A headless 720 × 1280 app on that root with a gameplay manager on the shipped story and a
// fresh save folder.
class ShellFixture : public ::testing::Test {
protected:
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
        driver.reset();
        app.reset();
        ScreenSeams::Reset();
        GameplayManager::Destroy();
        data.reset();
        Reset();
        Resources::Unmount();
    }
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
