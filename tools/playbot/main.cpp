// fogtalk-playbot: plays the story through the real screens, headless, on the way a text
// player's transcript describes; prints what it played and its frame and memory figures.
//
//     fogtalk-cli --res R --data-dir D1 --now T --pace 即时 < story.cli > way.txt
//     fogtalk-playbot --res R --data-dir D2 --now T --pace 即时 --plan way.txt [--shots DIR]
//                     [--steps N]   (only the plan's first N steps)
//                     [--until VERB] (stop before the plan's first VERB, e.g. shake)
//                     [--from N]     (begin at step N, 0-based, on what the data folder holds)
//                     [--resync K]   (at the first step, look up to K steps further for
//                                     one whose target shows: a restart after a kill)
//                     [--chapters SCRIPT] (the script's "# ---- Chapter 1: …" marks name the
//                                     story's parts for the screenshot tour)
//                     [--trace]      (every tap, swipe and closed tip to stderr)
//                     [--slow MS]    (every frame slower than MS to stderr, with the scene
//                                     and the step it played in)
//                     [--quit-window-at N] (at the first step from N on that begins on a
//                                     main view, ask to leave, hold the quit window open a
//                                     while, then stay)
//                     [--progress FILE] (append "begin N {counts}", "step N VERB start",
//                                     "step N done", "saved N {counts}", "quit-window N
//                                     open|closed", flushed at once)
//
// Exit 0 when the whole plan was played, 1 at a fault (printed with the plan's line and what
// the screen showed), 2 for wrong arguments.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "BotPlan.h"
#include "PlayBot.h"
#include "game/HeadlessGame.h"
#include "platform/base/ResidentMemory.h"
#include "platform/runtime/App.h"

int main(int argc, char** argv) {
    using namespace fog;
    HeadlessOptions options;
    options.startAt = HeadlessOptions::StartAt::Main;
    std::string planFile, chaptersFile;
    std::size_t steps = 0;  // 0: the whole plan
    std::string until;      // stop before the first command of this verb
    std::size_t from = 0;
    PlayBotOptions botOptions;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "fogtalk-playbot: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--res") {
            options.resDir = value();
        } else if (a == "--data-dir") {
            options.dataDir = value();
        } else if (a == "--plan") {
            planFile = value();
        } else if (a == "--shots") {
            botOptions.shotsDir = value();
        } else if (a == "--progress") {
            botOptions.progressFile = value();
        } else if (a == "--from") {
            from = std::stoul(value());
        } else if (a == "--resync") {
            botOptions.resync = std::stoul(value());
        } else if (a == "--seed") {
            options.seed = std::stoull(value());
        } else if (a == "--now") {
            const std::string v = value();
            int y, mo, d, h, mi, s = 0;
            if (std::sscanf(v.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) < 5) {
                std::cerr << "fogtalk-playbot: --now wants \"YYYY-MM-DD HH:MM[:SS]\"\n";
                return 2;
            }
            options.now = DateTime::FromCivil(y, mo, d, h, mi, s);
        } else if (a == "--pace") {
            if (!Pace::Parse(value(), options.pace)) {
                std::cerr << "fogtalk-playbot: unknown pace\n";
                return 2;
            }
        } else if (a == "--until") {
            until = value();
        } else if (a == "--steps") {
            steps = std::stoul(value());
        } else if (a == "--chapters") {
            chaptersFile = value();
        } else if (a == "--slow") {
            botOptions.slowMs = std::stod(value());
        } else if (a == "--quit-window-at") {
            botOptions.quitWindowAt = std::stoul(value());
        } else if (a == "--trace") {
            botOptions.trace = true;
        } else if (a == "--splash") {
            options.startAt = HeadlessOptions::StartAt::Start;
        } else {
            std::cerr << "fogtalk-playbot: unknown argument " << a << "\n";
            return 2;
        }
    }
    std::ifstream in(planFile);
    if (planFile.empty() || !in) {
        std::cerr << "fogtalk-playbot: --plan FILE (a text player's transcript) is needed\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::vector<BotStep> plan = ReadBotPlan(text.str(), error);
    if (!chaptersFile.empty()) {
        std::ifstream script(chaptersFile);
        std::stringstream words;
        words << script.rdbuf();
        if (!script) {
            std::cerr << "fogtalk-playbot: cannot read " << chaptersFile << "\n";
            return 2;
        }
        // Each part begins at the first step the plan keeps from its commands on.
        for (const auto& [ordinal, name] : ReadChapterMarks(words.str()))
            for (BotStep& step : plan)
                if (step.ordinal >= ordinal) {
                    step.chapter = name;
                    break;
                }
    }
    const std::size_t whole = plan.size();
    if (steps && steps < plan.size())
        plan.resize(steps);
    for (std::size_t i = 0; !until.empty() && i < plan.size(); ++i)
        if (plan[i].command.rfind(until, 0) == 0) {
            plan.resize(i);
            break;
        }
    if (!error.empty()) {
        std::cerr << "fogtalk-playbot: the plan cannot be followed: " << error << "\n";
        return 2;
    }
    botOptions.ending = plan.size() == whole;
    // At the instant pace nothing the transcript shows is still on its way after a wait.
    botOptions.keepPace = options.pace != PaceMode::Instant;
    if (from > plan.size()) {
        std::cerr << "fogtalk-playbot: --from " << from << " lies past the plan's " << plan.size()
                  << " steps\n";
        return 2;
    }

    const auto machineStart = std::chrono::steady_clock::now();
    const long rssBefore = ResidentMemory::OfThisProcess();
    HeadlessGame game(options);
    if (!game.Ok()) {
        std::cerr << "fogtalk-playbot: " << game.Error() << "\n";
        return 1;
    }
    PlayBot bot(game, botOptions);
    const bool ok = bot.Play(plan, from);
    PlayBotFigures& f = bot.Figures();
    if (!f.rssEndKb) {
        f.rssEndKb = ResidentMemory::OfThisProcess();
        f.fileEndKb = ResidentMemory::FileBackedOfThisProcess();
    }
    const double machine =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - machineStart).count();
    std::vector<double> ms = f.frameMs;
    std::sort(ms.begin(), ms.end());
    const double slowest = ms.empty() ? 0 : ms.back();
    const double p99 = ms.empty() ? 0 : ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    std::printf("playbot: %zu of %zu steps played (from step %zu)\n", bot.StepsDone(), plan.size(),
                bot.ResumedAt());
    std::printf("playbot: game time %.0f s, machine time %.1f s, %zu frames (%d drawn)\n",
                f.gameSeconds, machine, ms.size(), game.GetApp().FramesDrawn());
    std::printf("playbot: slowest frame %.2f ms, 99th percentile %.2f ms\n", slowest, p99);
    std::printf("playbot: resident memory before the game %ld kB, at start %ld kB, at end %ld kB\n",
                rssBefore, f.rssStartKb, f.rssEndKb);
    std::printf(
        "playbot: of that, pages of files mapped in (program, libraries, fonts): at start "
        "%ld kB, at end %ld kB\n",
        f.fileStartKb, f.fileEndKb);
    if (!ok) {
        std::printf("playbot: FAULT at %s", bot.Fault().c_str());
        return 1;
    }
    std::printf("playbot: the whole plan was played on screen\n");
    return 0;
}
