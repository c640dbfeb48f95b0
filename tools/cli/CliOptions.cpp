#include "CliOptions.h"

#include <cstdio>

namespace fog {

const char* const CLI_USAGE =
    "usage: fogtalk-cli [--res DIR] [--data-dir DIR] [--script FILE [--keep-going]]\n"
    "                   [--now \"YYYY-MM-DD HH:MM[:SS]\"] [--seed N] [--log]\n"
    "Plays the game's rules with a text interface; commands come from stdin or the script.\n"
    "Type 'help' for the commands.\n";

bool ParseCliArguments(const std::vector<std::string>& args, const std::string& defaultResDir,
                       CliOptions& options, std::string& error) {
    options.resDir = defaultResDir;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--res") {
            if (!value(options.resDir))
                return false;
        } else if (arg == "--data-dir") {
            if (!value(options.dataDir))
                return false;
        } else if (arg == "--script") {
            if (!value(options.scriptPath))
                return false;
        } else if (arg == "--now") {
            if (!value(v))
                return false;
            options.now = ParseLocalTime(v);
            if (!options.now) {
                error = "--now wants a local time like \"2040-01-01 21:30:00\", not \"" + v + "\"";
                return false;
            }
        } else if (arg == "--seed") {
            if (!value(v))
                return false;
            try {
                std::size_t used = 0;
                options.seed = std::stoull(v, &used);
                if (used != v.size())
                    throw std::invalid_argument(v);
            } catch (const std::exception&) {
                error = "--seed wants a whole number, not \"" + v + "\"";
                return false;
            }
        } else if (arg == "--keep-going") {
            options.keepGoing = true;
        } else if (arg == "--log") {
            options.log = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else {
            error = "unknown argument \"" + arg + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace fog
