/*
 * Checks how a list of arguments becomes a CliOptions, without starting a game. One test reads
 * good command lines and looks at the fields they fill; the other feeds in bad ones, each of which
 * must be refused with an error text. The default resource folder is passed apart from the
 * arguments and holds unless --res names another.
 */
#include "CliOptions.h"

#include <gtest/gtest.h>

namespace fog {
namespace {

TEST(CliOptions, ReadsTheCommandLine) {
    CliOptions o;
    std::string error;
    ASSERT_TRUE(ParseCliArguments({"--data-dir", "/tmp/d", "--now", "2040-01-02 03:04:05", "--seed",
                                   "42", "--script", "s.txt", "--keep-going", "--log"},
                                  "/res", o, error))
        << error;
    EXPECT_EQ(o.resDir, "/res");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(*o.now, DateTime::FromCivil(2040, 1, 2, 3, 4, 5));
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(o.scriptPath, "s.txt");
    EXPECT_TRUE(o.keepGoing);
    EXPECT_TRUE(o.log);
    // The time may also use a T and leave out the seconds, which then become 0.
    ASSERT_TRUE(ParseCliArguments({"--res", "r", "--now", "2040-01-02T03:04"}, "/res", o, error));
    EXPECT_EQ(o.resDir, "r");
    EXPECT_EQ(*o.now, DateTime::FromCivil(2040, 1, 2, 3, 4, 0));
    ASSERT_TRUE(ParseCliArguments({"--pace", "紧凑"}, "/res", o, error)) << error;
    EXPECT_EQ(o.pace, PaceMode::Compact);
}

TEST(CliOptions, RefusesABadCommandLineWithAReason) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frobnicate"},
        {"--res"},
        {"--now", "tomorrow"},
        {"--now", "2040-13-01 10:00"},
        {"--now", "2040-01-01 24:00"},
        {"--seed", "-1x"},
        {"--seed", "many"},
        {"--pace", "fast"},
        {"--state", "/nonexistent/state.json"},
    };
    for (const auto& args : bad) {
        // New objects for each case, so an error left by one cannot pass for the next one's.
        CliOptions o;
        std::string error;
        EXPECT_FALSE(ParseCliArguments(args, "/res", o, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

}  // namespace
}  // namespace fog
