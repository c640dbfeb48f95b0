#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "GalleryScene.h"
#include "GameScenes.h"
#include "platform/base/Logger.h"
#include "platform/runtime/App.h"
#include "platform/runtime/SceneRegistry.h"

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: fogtalk [--gallery | --scene NAME] [--res DIR] [--headless]\n"
                 "               [--size WxH] [--screenshot FILE.png --frames N]\n");
}

std::string DefaultResDir(const char* argv0) {
    char* base = SDL_GetBasePath();
    std::filesystem::path dir =
        base ? std::filesystem::path(base) : std::filesystem::path(argv0).parent_path();
    if (base)
        SDL_free(base);
    return (dir / ".." / "res").lexically_normal().string();
}

}  // namespace

int main(int argc, char** argv) {
#ifdef FOGTALK_RELEASE
    // A release build logs nothing; every log call stays where it is.
    fog::Logger::SetEnabled(false);
#endif
    fog::AppOptions options;
    std::string scene;
    std::string screenshot;
    int frames = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                Usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--gallery") {
            scene = fog::GalleryScene::kName;
        } else if (a == "--scene") {
            scene = next();
        } else if (a == "--res") {
            options.resDir = next();
        } else if (a == "--headless") {
            options.headless = true;
        } else if (a == "--size") {
            const std::string s = next();
            const auto x = s.find('x');
            if (x == std::string::npos) {
                Usage();
                return 2;
            }
            options.width = std::atoi(s.substr(0, x).c_str());
            options.height = std::atoi(s.substr(x + 1).c_str());
        } else if (a == "--screenshot") {
            screenshot = next();
        } else if (a == "--frames") {
            frames = std::atoi(next().c_str());
        } else {
            Usage();
            return 2;
        }
    }
    if (options.resDir.empty())
        options.resDir = DefaultResDir(argv[0]);

    fog::GalleryScene::Register();
    fog::GameScenes::Register();
    if (scene.empty()) {
        scene = fog::SceneRegistry::Has(fog::GameScenes::kStart) ? fog::GameScenes::kStart
                                                                 : fog::GalleryScene::kName;
    }
    const int status = [&] {
        fog::App app(options);
        if (!app.Ok())
            return 1;
        if (!app.LoadSceneNow(scene))
            return 1;
        if (!screenshot.empty()) {
            // Fixed frame times, so the picture depends only on the frame count.
            for (int f = 0; f < frames; ++f)
                app.Step(1.0 / 60.0);
            return app.SaveScreenshot(screenshot) ? 0 : 1;
        }
        app.Run();
        return 0;
    }();
    SDL_Quit();
    return status;
}
