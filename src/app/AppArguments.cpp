/*
 * Turns the words of a command line into an AppArguments. One loop walks the words, and each
 * option writes its own field, through two small helpers that fetch the following word and read
 * whole numbers. The first mistake fills the error text and ends the parse with false. Options may
 * come in any order, and a repeated one overwrites the earlier value.
 */
#include "AppArguments.h"

#include <cstdio>
#include <stdexcept>

namespace fog {

const char* const APP_USAGE =
    "usage: fogtalk [--res DIR] [--data-dir DIR] [--now \"YYYY-MM-DD HH:MM[:SS]\"] [--seed N]\n"
    "               [--pace 真实|紧凑|即时|real|compact|instant] [--scene Start|Main]\n"
    "               [--ui-script FILE|-] [--gallery] [--size WxH]\n"
    "               [--screenshot FILE.png [--frames N]]\n"
    "With no arguments the game opens its window. --ui-script runs a script of taps, waits\n"
    "and expectations against the game without a window; fogtalk-cli plays it in a terminal.\n";

// On false, the fields set by earlier options stay in the output, so a caller should use it only
// after true.
bool ParseAppArguments(const std::vector<std::string>& args, AppArguments& out,
                       std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string v;
        // Takes the following word whatever it looks like and moves the loop index past it, so
        // "--res --seed" makes "--seed" the directory.
        const auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        // A generic target, because the number is read as unsigned long long and then stored in
        // the caller's type.
        const auto whole = [&](const std::string& text, auto& into) {
            try {
                std::size_t used = 0;
                const unsigned long long n = std::stoull(text, &used);
                // stoull stops quietly at the first odd character, so "12ab" uses 2 of 4, and it
                // wraps "-5" to a huge value. Both are refused through the same catch that handles
                // empty and overflowing text.
                if (used != text.size() || text[0] == '-')
                    throw std::invalid_argument(text);
                into = n;
                return true;
            } catch (const std::exception&) {
                error = arg + " wants a whole number, not \"" + text + "\"";
                return false;
            }
        };
        if (arg == "--res") {
            if (!value(out.resDir))
                return false;
        } else if (arg == "--data-dir") {
            if (!value(out.dataDir))
                return false;
        } else if (arg == "--ui-script") {
            if (!value(out.uiScript))
                return false;
        } else if (arg == "--scene") {
            if (!value(out.scene))
                return false;
        } else if (arg == "--screenshot") {
            if (!value(out.screenshot))
                return false;
        } else if (arg == "--now") {
            if (!value(v))
                return false;
            out.now = ParseLocalTime(v);
            if (!out.now) {
                error = "--now wants a local time like \"2040-01-01 21:30:00\", not \"" + v + "\"";
                return false;
            }
        } else if (arg == "--seed") {
            std::uint64_t seed = 0;
            if (!value(v) || !whole(v, seed))
                return false;
            out.seed = seed;
        } else if (arg == "--frames") {
            std::uint64_t frames = 0;
            if (!value(v) || !whole(v, frames))
                return false;
            out.frames = static_cast<int>(frames);
        } else if (arg == "--pace") {
            PaceMode mode = PaceMode::Real;
            if (!value(v))
                return false;
            if (!Pace::Parse(v, mode)) {
                error =
                    "--pace wants 真实, 紧凑 or 即时 (real, compact, instant), not \"" + v + "\"";
                return false;
            }
            out.pace = mode;
        } else if (arg == "--size") {
            if (!value(v))
                return false;
            int w = 0, h = 0;
            char x = 0;
            // All three parts must be read: "450x800" gives 450, 'x' and 800, while "450*800"
            // fails on the separator.
            if (std::sscanf(v.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w <= 0 || h <= 0) {
                error = "--size wants WIDTHxHEIGHT, not \"" + v + "\"";
                return false;
            }
            out.width = w;
            out.height = h;
        } else if (arg == "--gallery") {
            out.gallery = true;
        } else if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            // Only noted here: parsing goes on, so a wrong word after --help is still an error.
            out.help = true;
        } else {
            error = "unknown argument \"" + arg + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace fog
