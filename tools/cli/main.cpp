// fogtalk-cli: the game's rules with a text interface.
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "CliCommands.h"
#include "CliGame.h"
#include "CliOptions.h"
#include "CliOutput.h"

// Returns 0 when the run had no failures or only help was asked for, 1 when commands failed, and 2
// when the arguments, the script file or the game's start stopped it before any command ran.
int main(int argc, char** argv) {
    using namespace fog;
    std::ios::sync_with_stdio(false);
    CliOptions options;
    std::string error;
    if (!ParseCliArguments(std::vector<std::string>(argv + 1, argv + argc),
                           DefaultResourceRoot(argv[0]), options, error)) {
        std::cerr << "fogtalk-cli: " << error << "\n" << CLI_USAGE;
        return 2;
    }
    if (options.help) {
        std::cout << CLI_USAGE << "\n" << CliCommands::HELP;
        return 0;
    }
    // Opened before the game is built, so an unreadable script ends the program with nothing
    // started.
    std::ifstream script;
    if (!options.scriptPath.empty()) {
        script.open(options.scriptPath);
        if (!script) {
            std::cerr << "fogtalk-cli: cannot read the script \"" << options.scriptPath << "\"\n";
            return 2;
        }
    }

    CliOutput out(std::cout);
    CliGame game(out);
    if (!game.Start(options))
        return 2;
    CliCommands commands(game, out);
    int failures = 0;
    if (script.is_open()) {
        failures = commands.Run(script, true, options.keepGoing);
    } else {
        // Only a terminal gets the prompt. Standard input keeps going after a failure whatever
        // options.keepGoing says; that option counts for scripts alone.
        const bool interactive = isatty(STDIN_FILENO) != 0;
        out.SetFlushEachLine(isatty(STDOUT_FILENO) != 0);
        failures = commands.Run(std::cin, !interactive, true, interactive ? "fogtalk> " : "");
    }
    game.Stop();
    return failures == 0 ? 0 : 1;
}
