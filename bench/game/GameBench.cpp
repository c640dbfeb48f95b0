// The game as a player starts it, on the shipped story and the software renderer:
//  - process start to the splash's first drawn frame (the real executable, spawned; and the
//    same sequence in-process without the process's own start);
//  - the main scene's frame time, idle (draws only what changed) and with a full redraw;
//  - the slowest frame of the splash and of the main scene's first 30 frames after it;
//  - the peak resident memory of the game after start-up, and of the widget gallery;
//  - presents over 5 idle seconds of the main scene in a real window (an X server: the
//    display of the environment, else an Xvfb started for the measurement).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/GameScenes.h"
#include "game/HeadlessGame.h"
#include "platform/runtime/App.h"
#include "platform/scene/Invalidation.h"
#include "platform/testing/UiTestDriver.h"

extern char** environ;

namespace fog {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path Scratch(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("fogtalk-bench-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

struct Child {
    int status = -1;
    double seconds = 0;      // to its end
    double markSeconds = 0;  // to the first output line that starts with `mark`
    double peakMb = 0;
};

// Runs a program to its end with the dummy video and audio drivers: its times and peak memory.
Child Run(std::vector<std::string> args, const std::string& mark = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string s = *e;
        if (s.rfind("SDL_VIDEODRIVER=", 0) != 0 && s.rfind("SDL_AUDIODRIVER=", 0) != 0)
            env.push_back(s);
    }
    env.push_back("SDL_VIDEODRIVER=dummy");
    env.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> argv, envp;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Child child;
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return child;
    }
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        out.append(buffer, static_cast<std::size_t>(n));
        if (!mark.empty() && child.markSeconds == 0 &&
            (out.rfind(mark, 0) == 0 || out.find("\n" + mark) != std::string::npos))
            child.markSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    close(pipeFds[0]);
    rusage usage{};
    wait4(pid, &child.status, 0, &usage);
    child.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    child.peakMb = usage.ru_maxrss / 1024.0;
    return child;
}

std::string WriteScript(const fs::path& dir, const char* text) {
    const fs::path file = dir / "bench.ui";
    std::ofstream(file) << text;
    return file.string();
}

// The whole process: start, mount, read the save, create the gameplay manager, build the
// splash and draw its first frame (one frame of the script). Timed to the state the script
// prints right after that frame; the process's end (it waits for the sound thread) is apart.
void BM_ProcessStartToSplashFirstFrame(benchmark::State& state) {
    const fs::path dir = Scratch("start");
    const std::string script = WriteScript(dir, "wait 0.016\nstate\n");
    double exit = 0;
    for (auto _ : state) {
        const Child c = Run({FOGTALK_EXE, "--ui-script", script, "--res", FOGTALK_RES_DIR,
                             "--data-dir", (dir / "data").string()},
                            "{\"Character\"");
        if (c.status != 0 || c.markSeconds == 0) {
            state.SkipWithError("fogtalk did not run the script");
            break;
        }
        state.SetIterationTime(c.markSeconds);
        exit += c.seconds;
    }
    state.counters["to_exit_ms"] =
        benchmark::Counter(exit * 1000, benchmark::Counter::kAvgIterations);
    fs::remove_all(dir);
}
BENCHMARK(BM_ProcessStartToSplashFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The same in-process: from constructing the app to the splash's first drawn frame.
void BM_StartSceneToFirstFrame(benchmark::State& state) {
    const fs::path dir = Scratch("scene");
    for (auto _ : state) {
        fs::remove_all(dir / "data");
        const auto start = Clock::now();
        HeadlessOptions options;
        options.resDir = FOGTALK_RES_DIR;
        options.dataDir = (dir / "data").string();
        HeadlessGame game(options);
        const int drawnBefore = game.GetApp().FramesDrawn();
        while (game.Ok() && game.GetApp().FramesDrawn() == drawnBefore)
            game.Driver().Frames(1);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        game.TakeOutput();
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_StartSceneToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// One frame of the main scene after it has settled; `redraw` forces the whole picture.
void BM_MainSceneFrame(benchmark::State& state) {
    const bool redraw = state.range(0) != 0;
    const fs::path dir = Scratch("frame");
    HeadlessOptions options;
    options.resDir = FOGTALK_RES_DIR;
    options.dataDir = (dir / "data").string();
    options.startAt = HeadlessOptions::StartAt::Main;
    HeadlessGame game(options);
    game.Wait(3);
    game.TakeOutput();
    const int drawn = game.GetApp().FramesDrawn();
    for (auto _ : state) {
        if (redraw)
            Invalidation::RedrawNeeded();
        game.Driver().Frames(1);
    }
    state.counters["drawn_per_frame"] =
        benchmark::Counter(game.GetApp().FramesDrawn() - drawn, benchmark::Counter::kAvgIterations);
    game.TakeOutput();
    fs::remove_all(dir);
}
BENCHMARK(BM_MainSceneFrame)->ArgName("redraw")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The start as a player sees it: the 9.5 s splash, then the main scene's first 30 frames.
// Timed: the slowest of them all; the slowest of each part apart.
void BM_SplashToMainSlowestFrame(benchmark::State& state) {
    const fs::path dir = Scratch("splash");
    double splashMs = 0, mainMs = 0;
    for (auto _ : state) {
        fs::remove_all(dir / "data");
        HeadlessOptions options;
        options.resDir = FOGTALK_RES_DIR;
        options.dataDir = (dir / "data").string();
        HeadlessGame game(options);
        double splash = 0, main = 0;
        for (int frame = 0, mainFrames = 0; game.Ok() && mainFrames < 30 && frame < 60 * 12;
             ++frame) {
            const auto start = Clock::now();
            game.Driver().Frames(1);
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (game.GetApp().CurrentScene() == GameScenes::kMain) {
                main = std::max(main, ms);
                ++mainFrames;
            } else {
                splash = std::max(splash, ms);
            }
        }
        state.SetIterationTime(std::max(splash, main) / 1000.0);
        splashMs += splash;
        mainMs += main;
        game.TakeOutput();
    }
    state.counters["splash_slowest_ms"] =
        benchmark::Counter(splashMs, benchmark::Counter::kAvgIterations);
    state.counters["main_first30_slowest_ms"] =
        benchmark::Counter(mainMs, benchmark::Counter::kAvgIterations);
    fs::remove_all(dir);
}
BENCHMARK(BM_SplashToMainSlowestFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Peak resident memory: the game through its start-up into the main scene, and the gallery.
void BM_PeakMemory(benchmark::State& state) {
    const bool gallery = state.range(0) != 0;
    const fs::path dir = Scratch("memory");
    const std::string script = WriteScript(dir, "wait 11\n");
    Child c;
    for (auto _ : state) {
        c = gallery ? Run({FOGTALK_EXE, "--gallery", "--res", FOGTALK_RES_DIR, "--screenshot",
                           (dir / "gallery.png").string(), "--frames", "30"})
                    : Run({FOGTALK_EXE, "--ui-script", script, "--res", FOGTALK_RES_DIR,
                           "--data-dir", (dir / "data").string()});
        state.SetIterationTime(c.seconds);
    }
    if (c.status != 0)
        state.SkipWithError("fogtalk did not run");
    state.counters["peak_MB"] = c.peakMb;
    fs::remove_all(dir);
}
BENCHMARK(BM_PeakMemory)
    ->ArgName("gallery")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// An X server for the window: the environment's, else an Xvfb of our own for as long as the
// benchmark runs.
class XServer {
public:
    XServer() {
        const char* display = std::getenv("DISPLAY");
        if (display && *display)
            return;
        for (int n = 90; n < 110 && m_pid == 0; ++n) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)))
                continue;
            const std::string name = ":" + std::to_string(n);
            std::vector<std::string> args = {"/usr/bin/Xvfb", name,        "-screen", "0",
                                             "720x1280x24",   "-nolisten", "tcp"};
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
            if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
                m_pid = 0;
            posix_spawn_file_actions_destroy(&actions);
            for (int i = 0; m_pid && i < 100 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(n));
                 ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (m_pid)
                setenv("DISPLAY", name.c_str(), 1);
        }
    }
    ~XServer() {
        if (m_pid) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            unsetenv("DISPLAY");
        }
    }
    bool Ok() const {
        const char* display = std::getenv("DISPLAY");
        return display && *display;
    }

private:
    pid_t m_pid = 0;
};

// The main scene in a real window, in real time: frames drawn over 5 idle seconds after 2 s to
// settle. An idle screen should draw nothing.
void BM_IdleWindowPresents(benchmark::State& state) {
    XServer x;
    if (!x.Ok()) {
        state.SkipWithError("no X server (install xvfb)");
        return;
    }
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const fs::path dir = Scratch("window");
    SessionOptions session;
    session.resDir = FOGTALK_RES_DIR;
    session.dataDir = (dir / "data").string();
    GameScenes::Register(session);
    int presents = 0;
    {
        AppOptions options;
        options.width = 450;
        options.height = 800;
        App app(options);
        if (app.IsHeadless()) {
            state.SkipWithError("no window could be opened");
        } else if (app.LoadSceneNow(GameScenes::kMain)) {
            const auto runFor = [&](double seconds) {
                const auto end = Clock::now() + std::chrono::duration<double>(seconds);
                auto last = Clock::now();
                while (Clock::now() < end) {
                    const auto now = Clock::now();
                    app.Step(std::chrono::duration<double>(now - last).count());
                    last = now;
                    std::this_thread::sleep_for(std::chrono::milliseconds(16));
                }
            };
            for (auto _ : state) {
                runFor(2.0);
                const int before = app.FramesDrawn();
                runFor(5.0);
                presents = app.FramesDrawn() - before;
            }
        }
        GameScenes::Session().UnplugSeams();
    }
    GameScenes::Shutdown();
    SDL_Quit();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    state.counters["presents_in_5s"] = presents;
    fs::remove_all(dir);
}
BENCHMARK(BM_IdleWindowPresents)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace fog
