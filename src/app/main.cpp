// fogtalk: the game in its window, the headless driver (--ui-script), the widget gallery and
// screenshots.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "AppArguments.h"
#include "GalleryScene.h"
#include "game/GameScenes.h"
#include "game/HeadlessGame.h"
#include "game/UiScript.h"
#include "platform/base/Logger.h"
#include "platform/runtime/App.h"
#include "platform/runtime/SceneRegistry.h"
#include "services/PlayerSettings.h"
#include "ui/shell/QuitWindow.h"

namespace {

bool VideoDriverIsHeadless() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // getenv gives null for an unset variable, which must be tested before a string is made from
    // it.
    return driver && (std::string(driver) == "dummy" || std::string(driver) == "offscreen");
}

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (wayland && *wayland);
}

constexpr const char* kNoDisplay =
    "fogtalk: no display to open the game's window on; without one, run a script with "
    "`fogtalk --ui-script FILE` or play in the terminal with `fogtalk-cli`\n";

fog::SessionOptions SessionOf(const fog::AppArguments& a, bool manualClock) {
    fog::SessionOptions s;
    s.resDir = a.resDir;
    s.dataDir = a.dataDir;
    s.now = a.now;
    s.seed = a.seed;
    s.manualClock = manualClock;
    return s;
}

// Plays a script without a window and gives the exit code: 2 when the script cannot be read, is
// wrong or the game does not start, otherwise the code of the script run.
int RunScript(const fog::AppArguments& a) {
    std::string script;
    if (a.uiScript == "-") {
        // Reads standard input to its end, so nothing runs until the whole script has arrived.
        script.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else {
        std::ifstream in(a.uiScript);
        if (!in) {
            std::cerr << "fogtalk: cannot read the script \"" << a.uiScript << "\"\n";
            return 2;
        }
        script.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A wrong script is told before the game spends any time on it.
    if (const auto errors = fog::UiScript::Check(script); !errors.empty()) {
        for (const std::string& e : errors)
            std::cout << e << "\n";
        return 2;
    }
    fog::HeadlessOptions options;
    options.resDir = a.resDir;
    options.dataDir = a.dataDir;
    options.now = a.now;
    // Copied only when given, so that without --seed the options keep their own default.
    if (a.seed)
        options.seed = *a.seed;
    // The player's settings are not loaded on this path, so the pace is Real unless --pace says
    // otherwise.
    options.pace = a.pace.value_or(fog::PaceMode::Real);
    // Any scene other than Main, an empty one included, begins at the start scene.
    options.startAt = a.scene == fog::GameScenes::kMain ? fog::HeadlessOptions::StartAt::Main
                                                        : fog::HeadlessOptions::StartAt::Start;
    options.out = &std::cout;
    fog::HeadlessGame game(options);
    if (!game.Ok()) {
        // Flushed first, so what the game already printed comes before the error in a terminal.
        std::cout.flush();
        std::cerr << "fogtalk: " << game.Error() << "\n";
        return 2;
    }
    return game.RunScript(script).first;
}

}  // namespace

// Exit codes: 2 for a wrong command line, script or scene name, 1 when the display, the app, the
// game's start or the screenshot fails.
int main(int argc, char** argv) {
    fog::AppArguments args;
    std::string error;
    if (!fog::ParseAppArguments(std::vector<std::string>(argv + 1, argv + argc), args, error)) {
        std::cerr << "fogtalk: " << error << "\n" << fog::APP_USAGE;
        return 2;
    }
    if (args.help) {
        std::cout << fog::APP_USAGE;
        return 0;
    }
    if (args.resDir.empty())
        args.resDir = fog::DefaultResourceRoot(argv[0]);
    // A script wins over --gallery and --screenshot and needs neither the display check nor the
    // settings below.
    if (!args.uiScript.empty())
        return RunScript(args);

#ifdef FOGTALK_RELEASE
    // A release build logs nothing; every log call stays where it is.
    fog::Logger::SetEnabled(false);
#endif
    const bool offscreen = args.headless || !args.screenshot.empty() || VideoDriverIsHeadless();
    if (!offscreen && !HasDisplay()) {
        std::cerr << kNoDisplay;
        return 1;
    }
    // The player's own settings choose the pace; --pace overrides them for this run only.
    fog::PlayerSettings::Instance().Load();
    // Has to follow the loading of the settings, which would otherwise replace the pace asked for.
    if (args.pace)
        fog::Pace::Set(*args.pace);
    // Both registrations must precede LoadSceneNow, which finds a scene by its name.
    fog::GalleryScene::Register();
    fog::GameScenes::Register(SessionOf(args, false));
    std::string scene = args.scene.empty() ? fog::GameScenes::kStart : args.scene;
    // --gallery wins over --scene when both are given.
    if (args.gallery)
        scene = fog::GalleryScene::kName;

    fog::AppOptions options;
    options.resDir = args.resDir;
    options.headless = args.headless;
    options.width = args.width;
    options.height = args.height;
    // The lambda bounds the app's life: on every return, early ones too, the app is destroyed
    // before the session is shut down and SDL quits.
    const int status = [&] {
        fog::App app(options);
        if (!app.Ok())
            return 1;
        // A display variable can be set while no window can be opened on it. The app then comes up
        // headless, and the player is told instead of waiting for a window.
        if (!offscreen && app.IsHeadless()) {
            std::cerr << kNoDisplay;
            return 1;
        }
        if (!app.LoadSceneNow(scene)) {
            std::cerr << "fogtalk: no scene \"" << scene << "\" (Start, Main or --gallery)\n";
            return 2;
        }
        // The scene can load although the game behind it failed to start, so this is asked
        // separately.
        if (!fog::GameScenes::StartError().empty()) {
            std::cerr << "fogtalk: " << fog::GameScenes::StartError() << "\n";
            return 1;
        }
        int code = 0;
        if (!args.screenshot.empty()) {
            // Fixed frame times, so the picture depends only on the frame count.
            for (int f = 0; f < args.frames; ++f)
                app.Step(1.0 / 60.0);
            // The last stepped frame is the one saved; with the default of one frame, that is the
            // scene's first.
            code = app.SaveScreenshot(args.screenshot) ? 0 : 1;
        } else {
            app.Run();
            // Closing the window leaves the game as its quit window does: the state and the
            // time of leaving are saved (nothing when a save-point restore switched saving off).
            if (fog::GameScenes::Session().IsRunning())
                fog::QuitWindow::SaveAndQuit();
        }
        // Done while the app still exists, and after the save above.
        fog::GameScenes::Session().UnplugSeams();
        return code;
    }();
    fog::GameScenes::Shutdown();
    SDL_Quit();
    return status;
}
