// fogtalk's command line.
#include "AppArguments.h"

#include <gtest/gtest.h>

namespace fog {
namespace {

TEST(AppArguments, ReadsEveryOption) {
    AppArguments a;
    std::string error;
    // The list holds the arguments without the program's name, each option followed by its value.
    ASSERT_TRUE(ParseAppArguments(
        {"--res",    "r",    "--data-dir", "d",        "--now",        "2040-01-02 03:04",
         "--seed",   "7",    "--pace",     "即时",     "--ui-script",  "-",
         "--scene",  "Main", "--size",     "720x1280", "--screenshot", "s.png",
         "--frames", "30"},
        a, error))
        << error;
    EXPECT_EQ(a.resDir, "r");
    EXPECT_EQ(a.dataDir, "d");
    // A time given without seconds starts at second 0.
    EXPECT_EQ(*a.now, DateTime::FromCivil(2040, 1, 2, 3, 4, 0));
    EXPECT_EQ(*a.seed, 7u);
    EXPECT_EQ(a.pace, PaceMode::Instant);
    EXPECT_EQ(a.uiScript, "-");
    EXPECT_EQ(a.scene, "Main");
    EXPECT_EQ(a.width, 720);
    EXPECT_EQ(a.height, 1280);
    EXPECT_EQ(a.screenshot, "s.png");
    EXPECT_EQ(a.frames, 30);
    AppArguments none;
    // An empty command line is valid and leaves these options unset.
    EXPECT_TRUE(ParseAppArguments({}, none, error));
    EXPECT_TRUE(none.uiScript.empty() && !none.gallery && !none.pace);
}

TEST(AppArguments, RefusesAWrongCommandLineWithAReason) {
    // Covers a missing value as in "--res", numbers that must be read to their last character as
    // in "7x", and a size such as "0x5", whose width would be 0.
    const std::vector<std::vector<std::string>> bad = {
        {"--window"},      {"--res"},         {"--now", "tonight"},
        {"--seed", "-3"},  {"--seed", "7x"},  {"--pace", "slow"},
        {"--size", "720"}, {"--size", "0x5"}, {"--frames", "many"},
    };
    for (const auto& args : bad) {
        AppArguments a;
        std::string error;
        EXPECT_FALSE(ParseAppArguments(args, a, error)) << args[0];
        // The reason must name the option, so that the player can see which one to correct.
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace fog
