// End-to-end play of the text player over the test resource root. Each scripts/*.cli file is
// one test: its commands run in the real fogtalk-cli, and its directives say what the output
// must show.
//
//   #run ARGS       a new run of fogtalk-cli (same data folder) with these arguments
//   #run! ARGS      the same, on an empty data folder
//   #> TEXT         a line containing TEXT follows the previous match of this run
//   #~> REGEX       a line matching REGEX follows the previous match of this run
//   #!> TEXT        no line of this run contains TEXT
//   #kill-after T   the run reads its commands from stdin and is killed (SIGKILL) once T shows
//   #exit N         the run's exit code (default 0)
// Other lines starting with '#' are comments; every other line is a command.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "CliProcess.h"
#include "ScratchFolder.h"

namespace fog {
namespace {

namespace fs = std::filesystem;

struct Expectation {
    enum class Kind { Contains, Matches, Absent } kind;
    std::string text;
    int line;
};

struct ScriptRun {
    std::vector<std::string> args;
    bool fresh = false;
    std::string commands;
    std::vector<Expectation> expectations;
    std::string killAfter;
    int exitCode = 0;
};

std::vector<std::string> SplitArgs(const std::string& text) {
    std::vector<std::string> args;
    std::string cur;
    bool quoted = false, any = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any)
                args.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    if (any)
        args.push_back(cur);
    return args;
}

std::string After(const std::string& line, std::size_t prefix) {
    std::string rest = line.substr(prefix);
    while (!rest.empty() && rest.front() == ' ')
        rest.erase(rest.begin());
    return rest;
}

std::vector<ScriptRun> ParseScript(const fs::path& path) {
    std::vector<ScriptRun> runs(1);
    std::ifstream in(path);
    std::string line;
    int no = 0;
    while (std::getline(in, line)) {
        ++no;
        if (line.rfind("#run!", 0) == 0 || line.rfind("#run", 0) == 0) {
            const bool fresh = line.rfind("#run!", 0) == 0;
            if (!runs.back().commands.empty() || !runs.back().args.empty() ||
                !runs.back().expectations.empty()) {
                runs.emplace_back();
            }
            runs.back().fresh = fresh;
            runs.back().args = SplitArgs(After(line, fresh ? 5 : 4));
        } else if (line.rfind("#>", 0) == 0) {
            runs.back().expectations.push_back({Expectation::Kind::Contains, After(line, 2), no});
        } else if (line.rfind("#~>", 0) == 0) {
            runs.back().expectations.push_back({Expectation::Kind::Matches, After(line, 3), no});
        } else if (line.rfind("#!>", 0) == 0) {
            runs.back().expectations.push_back({Expectation::Kind::Absent, After(line, 3), no});
        } else if (line.rfind("#kill-after", 0) == 0) {
            runs.back().killAfter = After(line, 11);
        } else if (line.rfind("#exit", 0) == 0) {
            runs.back().exitCode = std::stoi(After(line, 5));
        } else if (!line.empty() && line.front() != '#') {
            runs.back().commands += line + "\n";
        }
    }
    return runs;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Checks the run's expectations; returns the failures.
std::vector<std::string> Check(const ScriptRun& run, const std::string& output) {
    std::vector<std::string> failures;
    const auto lines = Lines(output);
    std::size_t next = 0;
    for (const auto& e : run.expectations) {
        if (e.kind == Expectation::Kind::Absent) {
            for (const auto& l : lines) {
                if (l.find(e.text) != std::string::npos) {
                    failures.push_back("line " + std::to_string(e.line) + ": unexpected \"" + l +
                                       "\"");
                }
            }
            continue;
        }
        const std::regex re(e.kind == Expectation::Kind::Matches ? e.text : std::string("x"));
        bool found = false;
        for (std::size_t i = next; i < lines.size(); ++i) {
            const bool hit = e.kind == Expectation::Kind::Contains
                                 ? lines[i].find(e.text) != std::string::npos
                                 : std::regex_search(lines[i], re);
            if (hit) {
                next = i + 1;
                found = true;
                break;
            }
        }
        if (!found) {
            failures.push_back("line " + std::to_string(e.line) + ": no line " +
                               (e.kind == Expectation::Kind::Matches ? "matching" : "with") +
                               " \"" + e.text + "\" after output line " + std::to_string(next));
        }
    }
    return failures;
}

std::vector<std::string> ScriptNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(FOGTALK_CLI_SCRIPTS_DIR)) {
        if (entry.path().extension() == ".cli")
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class CliScript : public ::testing::TestWithParam<std::string> {};

TEST_P(CliScript, Plays) {
    const fs::path script = fs::path(FOGTALK_CLI_SCRIPTS_DIR) / (GetParam() + ".cli");
    const fs::path work = testing::ScratchFolder("cli-" + GetParam());
    const fs::path data = work / "data";
    int n = 0;
    for (const ScriptRun& run : ParseScript(script)) {
        ++n;
        if (run.fresh)
            fs::remove_all(data);
        std::vector<std::string> args{"--res", FOGTALK_FIXTURE_RES, "--data-dir", data.string()};
        if (run.killAfter.empty()) {
            const fs::path commands = work / ("run" + std::to_string(n) + ".txt");
            std::ofstream(commands) << run.commands;
            args.push_back("--script");
            args.push_back(commands.string());
        }
        args.insert(args.end(), run.args.begin(), run.args.end());
        testing::CliProcess cli(args);
        ASSERT_TRUE(cli.Started());
        int exitCode = 0;
        if (run.killAfter.empty()) {
            exitCode = cli.Wait();
        } else {
            // The input stays open, so the player waits for more once it has run these.
            cli.Write(run.commands);
            ASSERT_TRUE(cli.ReadUntil(run.killAfter, 30000))
                << "run " << n << " never showed \"" << run.killAfter << "\":\n"
                << cli.Output();
            cli.Kill();
            exitCode = run.exitCode;
        }
        const auto failures = Check(run, cli.Output());
        std::string report;
        for (const auto& f : failures)
            report += "  " + f + "\n";
        EXPECT_EQ(exitCode, run.exitCode) << "run " << n << " output:\n" << cli.Output();
        EXPECT_TRUE(failures.empty()) << "run " << n << ":\n"
                                      << report << "output:\n"
                                      << cli.Output();
        if (::testing::Test::HasFailure())
            break;
    }
    fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Scripts, CliScript, ::testing::ValuesIn(ScriptNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace fog
