/*
 * Turns the command line into a CliOptions in one pass from left to right. Options with a value
 * fetch it through a small helper that moves the index on, and values with a format of their own
 * are parsed and checked on the spot. The first bad argument ends the pass with a message in
 * `error`, and what was read before it stays in `options`. When an option is repeated, the last
 * one wins.
 */
#include "CliOptions.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace fog {

const char* const CLI_USAGE =
    "usage: fogtalk-cli [--res DIR] [--data-dir DIR] [--script FILE [--keep-going]]\n"
    "                   [--now \"YYYY-MM-DD HH:MM[:SS]\"] [--seed N] [--log]\n"
    "                   [--state FILE] [--pace 真实|紧凑|即时|real|compact|instant]\n"
    "Plays the game's rules with a text interface; commands come from stdin or the script.\n"
    "Type 'help' for the commands.\n";

bool ParseCliArguments(const std::vector<std::string>& args, const std::string& defaultResDir,
                       CliOptions& options, std::string& error) {
    // Set before the loop, so that --res simply overwrites it.
    options.resDir = defaultResDir;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the following argument as it stands and steps `i` past it, so the loop does not
        // read the value as an option. As the last argument, an option has no value and fails
        // here.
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
                // stoull stops at the first character it cannot use: for "12x" it reads 2 of 3
                // characters, and the throw sends this to the same error as text without a number
                // or a number too large for it.
                if (used != v.size())
                    throw std::invalid_argument(v);
            } catch (const std::exception&) {
                error = "--seed wants a whole number, not \"" + v + "\"";
                return false;
            }
        } else if (arg == "--pace") {
            if (!value(v))
                return false;
            PaceMode mode = PaceMode::Real;
            if (!Pace::Parse(v, mode)) {
                error =
                    "--pace wants 真实, 紧凑 or 即时 (real, compact, instant), not \"" + v + "\"";
                return false;
            }
            options.pace = mode;
        } else if (arg == "--state") {
            if (!value(v))
                return false;
            // A state the writer keeps: plain JSON as `state` prints it. It is only read; the
            // game goes on saving into the data folder.
            std::ifstream in(v);
            if (!in) {
                error = "cannot read the state file \"" + v + "\"";
                return false;
            }
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            // Parsed into a local first, so `options.preset` is set only from a state that was
            // read in full.
            GameState state;
            if (GameState::Parse(text, state) != GameState::ParseResult::Ok) {
                error = "\"" + v + "\" holds no game state (plain JSON, as `state` prints it)";
                return false;
            }
            options.preset = std::move(state);
        } else if (arg == "--keep-going") {
            options.keepGoing = true;
        } else if (arg == "--log") {
            options.log = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after --help, so a bad argument behind it still makes the call fail.
            options.help = true;
        } else {
            error = "unknown argument \"" + arg + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace fog
