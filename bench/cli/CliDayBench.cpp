// One simulated day in the text player: 86,400 s of `wait` at 60 frames a second (5.18 M
// frames), every frame ticking the timers and the rules and moving the wall clock, with the
// periodic save every 5 s of frame time. The game is the test content a few minutes into a new
// game, with conversations scheduled, waiting for replies and timing out during the day.
//
// Variants: the data folder on disk (each save is fsync'd: the device's cost), in memory
// (/dev/shm: the frame loop and the save's CPU), and the frame loop with the periodic save
// switched off (what the frames alone cost).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "CliCommands.h"
#include "CliGame.h"
#include "rules/GameplayManager.h"

namespace fog {
namespace {

namespace fs = std::filesystem;

enum class Folder { Disk, Memory, NoPeriodicSave };

void SimulatedDay(benchmark::State& state, Folder folder) {
    const fs::path base = folder == Folder::Disk ? fs::temp_directory_path() : fs::path("/dev/shm");
    if (!fs::is_directory(base)) {
        state.SkipWithError("no /dev/shm on this machine");
        return;
    }
    const fs::path dir = base / ("fogtalk-cli-day-" + std::to_string(getpid()));
    int saves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        std::ostringstream text;
        CliOutput out(text);
        CliGame game(out);
        CliOptions options;
        options.resDir = FOGTALK_FIXTURE_RES;
        options.dataDir = dir.string();
        options.now = DateTime::FromCivil(2040, 1, 1, 19, 0, 0);
        options.seed = 1;
        if (!game.Start(options)) {
            state.SkipWithError("the test resource root did not load");
            return;
        }
        CliCommands commands(game, out);
        for (const char* line : {"wait 31", "open 3", "wait 10", "reply 1", "wait 5", "close",
                                 "read 1001", "finish 1001", "open 1", "reply 1", "close"}) {
            commands.Execute(line);
        }
        game.Gm().IsAutoSaveData = folder != Folder::NoPeriodicSave;
        const int savesBefore = game.Gm().SaveCount();
        state.ResumeTiming();

        commands.Execute("wait 86400");

        state.PauseTiming();
        saves = game.Gm().SaveCount() - savesBefore;
        game.Stop();
        fs::remove_all(dir);
        state.ResumeTiming();
    }
    state.counters["frames"] = 86400.0 * CliGame::FRAMES_PER_SECOND;
    state.counters["saves"] = saves;
    state.counters["ns_per_frame"] =
        benchmark::Counter(86400.0 * CliGame::FRAMES_PER_SECOND * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(SimulatedDay, disk, Folder::Disk)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(SimulatedDay, memory, Folder::Memory)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(SimulatedDay, frames_only, Folder::NoPeriodicSave)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace fog
