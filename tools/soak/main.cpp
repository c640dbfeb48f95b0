// fogtalk-soak: the story played on screen by the player bot at a pace, killed (SIGKILL) at
// random moments and restarted on the same data folder, until the bot reaches the end.
//
//     fogtalk-soak --work DIR [--story tests/story/story.cli] [--kills N] [--seed N]
//                  [--pace 真实|紧凑|即时] [--now "YYYY-MM-DD HH:MM[:SS]"] [--resync K]
//                  [--until VERB | --steps N] [--day 19:30-23:30 | --no-nights]
//                  [--no-baseline] [--keep-going]
//                  [--res DIR] [--cli P] [--bot P] [--save-tool P]
//
// --day: the player plays from the first time to the second each evening and leaves the phone
// alone overnight. --keep-going: a fault of the bot is counted, and the game is started again
// from its last save (up to three times at one step). SOAK_KILLS and SOAK_SEED set the kills and
// the seed when no option does. The programs and the resource root default to the ones beside this
// program. Exit 0 when every kill was survived without a lost save and the bot finished, 1
// otherwise, 2 for wrong arguments.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "SoakRun.h"

int main(int argc, char** argv) {
    using namespace fog;
    namespace fs = std::filesystem;
    const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    SoakOptions o;
    o.cli = (bin / "fogtalk-cli").string();
    o.bot = (bin / "fogtalk-playbot").string();
    o.saveTool = (bin / "fogtalk-save").string();
    o.res = (bin.parent_path() / "res").string();
    if (const char* k = std::getenv("SOAK_KILLS"); k && *k)
        o.kills = std::stoul(k);
    if (const char* s = std::getenv("SOAK_SEED"); s && *s)
        o.seed = std::stoull(s);
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "fogtalk-soak: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--work")
            o.work = value();
        else if (a == "--story")
            o.story = value();
        else if (a == "--kills")
            o.kills = std::stoul(value());
        else if (a == "--seed")
            o.seed = std::stoull(value());
        else if (a == "--pace")
            o.pace = value();
        else if (a == "--now")
            o.now = value();
        else if (a == "--resync")
            o.resync = std::stoul(value());
        else if (a == "--until")
            o.until = value();
        else if (a == "--steps")
            o.steps = std::stoul(value());
        else if (a == "--day") {
            int h1, m1, h2, m2;
            if (std::sscanf(value().c_str(), "%d:%d-%d:%d", &h1, &m1, &h2, &m2) != 4 ||
                h1 * 60 + m1 >= h2 * 60 + m2) {
                std::fprintf(stderr, "fogtalk-soak: --day wants the evening's play, HH:MM-HH:MM\n");
                return 2;
            }
            o.day = {h1 * 60 + m1, h2 * 60 + m2};
        } else if (a == "--no-nights")
            o.nights = false;
        else if (a == "--keep-going")
            o.keepGoing = true;
        else if (a == "--no-baseline")
            o.baseline = false;
        else if (a == "--res")
            o.res = value();
        else if (a == "--cli")
            o.cli = value();
        else if (a == "--bot")
            o.bot = value();
        else if (a == "--save-tool")
            o.saveTool = value();
        else {
            std::fprintf(stderr, "fogtalk-soak: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    if (o.work.empty()) {
        std::fprintf(stderr, "fogtalk-soak: --work DIR (emptied, then written) is needed\n");
        return 2;
    }
    if (o.story.empty())
        o.story = FOGTALK_SOURCE_DIR "/tests/story/story.cli";
    // The bot draws headless, without a sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    return SoakRun(o).Run() ? 0 : 1;
}
