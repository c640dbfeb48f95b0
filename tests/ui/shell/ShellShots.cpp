// Not a test: draws the shell's screens for docs/screens (shell_NAME.png in the folder given as
// the only argument): the splash, each tab as it looks before its screen fills it, the common
// windows. It runs on the shell's own templates, without the four interfaces.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ShellResources.h"
#include "core/CipherSettings.h"
#include "platform/base/DataFolder.h"
#include "platform/base/Resources.h"
#include "platform/runtime/App.h"
#include "platform/testing/UiTestDriver.h"
#include "rules/GameplayManager.h"
#include "rules/GuideDataManager.h"
#include "ui/UiComponents.h"
#include "ui/shell/CommonWindow.h"
#include "ui/shell/CommonWindowMgr.h"
#include "ui/shell/GuideWindow.h"
#include "ui/shell/NavWinView.h"
#include "ui/shell/PlayTipsWindow.h"
#include "ui/shell/ProducerListWindow.h"
#include "ui/shell/QuitWindow.h"
#include "ui/shell/SplashScreen.h"
#include "ui/shell/UIRoot.h"

// The steps depend on each other: the data folder, the mounted resources and the component types
// come first, since the screens are built from templates in the mounted root. The exit code is 2
// for a wrong argument count, 1 when the resources, the cipher settings or the main screen fail to
// load, and 0 otherwise.
int main(int argc, char** argv) {
    using namespace fog;
    if (argc != 2) {
        std::fprintf(stderr, "usage: shell_shots OUTDIR\n");
        return 2;
    }
    const std::string out = argv[1];
    // Declared before the app, so it is destroyed after it: the folder goes away once nothing
    // draws from it any more.
    const test::ShellResources resources(false);
    // The save folder lies inside the temporary root, so a run starts without saved data and its
    // files are removed with the root.
    const auto data = std::filesystem::path(resources.Root()) / "save";
    std::filesystem::create_directories(data);
    DataFolder::Set(data.string());
    if (!Resources::Mount(resources.Root()) || !CipherSettings::LoadFromResources(nullptr))
        return 1;
    RegisterUiComponents();
    GameplayManager::Create()->Init();
    AppOptions o;
    o.headless = true;
    o.width = 720;
    o.height = 1280;
    App app(o);
    UiTestDriver driver(app);
    auto shot = [&](const std::string& name) {
        app.SaveScreenshot(out + "/shell_" + name + ".png");
    };

    SplashScreen* splash = SplashScreen::Create(app.Root());
    // The advice gives way to the splash page at about 4 s and the main scene is due at 9.5 s; at
    // 6.5 s the cover text has finished fading in.
    driver.Seconds(6.5);
    shot("splash");
    Node::Destroy(&splash->GetNode());

    UIRoot* root = UIRoot::Create(app.Root());
    if (!root)
        return 1;
    root->Init();
    driver.Seconds(1);
    const std::pair<MainInterfaceType, const char*> tabs[] = {
        {MainInterfaceType::Chat, "tab_chat"},
        {MainInterfaceType::Collection, "tab_notebook"},
        {MainInterfaceType::Story, "tab_story"},
        {MainInterfaceType::Setting, "tab_settings"}};
    for (const auto& [type, name] : tabs) {
        root->NavWin()->ClickNavButtion(type);
        driver.Seconds(0.5);
        shot(name);
    }
    // Back to the chat tab, so that all the windows below are drawn over the same screen.
    root->NavWin()->ClickNavButtion(MainInterfaceType::Chat);

    CommonWindowMgr& windows = *CommonWindowMgr::Instance();
    // May be null; the guide picture then shows the bare chat tab.
    const GuideDataListItem* guide =
        GameplayManager::Instance()->GuideDataMgr->GetGuideDataById(15);
    // Each entry opens its window when its turn comes, not when the list is built. The quit window
    // comes from the back key, which opens it when nothing else is there to close.
    const std::vector<std::pair<const char*, std::function<void()>>> shots = {
        {"guide",
         [&] {
             if (guide)
                 windows.ShowGuideWin(*guide);
         }},
        {"message",
         [&] {
             windows.ShowCommonWin(
                 "只有将当前章节中的全部“<color=#D24A3F>明显线索</color>”"
                 "收集完成后，才能点击阅读完毕。",
                 nullptr);
         }},
        {"confirm",
         [&] {
             windows.ShowCommonWin("载入上一存档点会导致当前存档丢失，是否加载？", nullptr,
                                   nullptr);
         }},
        {"producers", [&] { windows.ShowProducerListWin(); }},
        {"playtips", [&] { windows.ShowPlayTipsWin(); }},
        {"quit", [&] { root->OnDeviceBackKey(); }},
    };
    for (const auto& [name, open] : shots) {
        open();
        driver.Seconds(0.5);
        shot(name);
        // One round of closing serves every entry: the getters give null for a window that is not
        // open. The half second after it lets the window go before the next one opens.
        if (CommonWindow* w = windows.OpenCommonWin())
            w->Dismiss();
        if (GuideWindow* w = windows.OpenGuideWin())
            w->Hide();
        if (ProducerListWindow* w = windows.OpenProducerListWin())
            w->Hide();
        if (PlayTipsWindow* w = windows.OpenPlayTipsWin())
            w->Hide();
        if (QuitWindow* w = windows.OpenQuitWin())
            w->Hide();
        driver.Seconds(0.5);
    }
    // The game state goes before the resources are unmounted.
    GameplayManager::Destroy();
    Resources::Unmount();
    return 0;
}
