/*
 * Checks the plain logic behind a soak run: reading progress lines, comparing saved counts,
 * planning seeded kills and adding nights to a script. Each test hands literal input to a static
 * function and compares what comes back, so the tests share no state and can run in any order.
 * Where a test walks a table, SCOPED_TRACE names the failing row. Seeds and start times are fixed,
 * which keeps the results repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "KillPlan.h"
#include "ProgressLine.h"
#include "WayScript.h"

namespace fog {
namespace {

TEST(SoakProgress, ReadsEveryKindOfLine) {
    struct Case {
        const char* line;
        ProgressLine::Kind kind;
        std::size_t step;
        const char* verb;
        long items;  // -1: no counts
    };
    using K = ProgressLine::Kind;
    const Case cases[] = {
        {"begin 8 {\"sheets\":1,\"items\":2,\"dead\":0}", K::Begin, 8, "", 2},
        {"resumed 10 {\"items\":3}", K::Resumed, 10, "", 3},
        {"step 12 collect start", K::StepStart, 12, "collect", -1},
        {"step 12 done", K::StepDone, 12, "", -1},
        {"saved 14 {\"sheets\":1,\"items\":5}", K::Saved, 14, "", 5},
        {"quit-window 3 open", K::QuitOpen, 3, "", -1},
        {"quit-window 3 closed", K::QuitClosed, 3, "", -1},
        {"saved 14 {\"items\":", K::Saved, 14, "", -1},  // torn by the kill
        {"playbot: resumed at step 4", K::Other, 0, "", -1},
        {"", K::Other, 0, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ProgressLine p = ProgressLine::Parse(c.line);
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.step, c.step);
        EXPECT_EQ(p.verb, c.verb);
        // A row with -1 demands that the key be absent, not zero. The torn line must still yield
        // its kind and step 14, while its cut-off JSON gives no counts.
        if (c.items < 0)
            EXPECT_EQ(p.counts.count("items"), 0u);
        else
            EXPECT_EQ(p.counts.at("items"), c.items);
    }
}

TEST(SoakProgress, NamesTheCountsARestartWentBackOn) {
    using Counts = ProgressLine::Counts;
    // Behind names the counts that are lower now than in this record. A missing count is behind
    // too: the last row lacks items and reports it, yet it also lacks dead, which is not reported.
    // Names come back in alphabetical order, so finished precedes sheets.
    const Counts saved = {{"sheets", 4}, {"items", 6}, {"finished", 2}, {"dead", 1}};
    struct Case {
        Counts now;
        std::vector<std::string> behind;
    };
    const Case cases[] = {
        {saved, {}},
        {{{"sheets", 5}, {"items", 9}, {"finished", 2}, {"dead", 1}}, {}},
        // A death undone by the resurrection is no progress lost.
        {{{"sheets", 4}, {"items", 6}, {"finished", 2}, {"dead", 0}}, {}},
        {{{"sheets", 3}, {"items", 6}, {"finished", 1}, {"dead", 1}}, {"finished", "sheets"}},
        {{{"sheets", 4}, {"finished", 2}}, {"items"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ProgressLine::Format(c.now));
        EXPECT_EQ(ProgressLine::Behind(saved, c.now), c.behind);
    }
}

TEST(SoakKillPlan, SpreadsSeededKillsOverThePlanAndItsMoments) {
    const auto plan = KillPlan::Make(400, 500, 7, true);
    ASSERT_EQ(plan.size(), 400u);
    // The comparison is by step alone, so several kills on one step still pass as sorted.
    EXPECT_TRUE(std::is_sorted(plan.begin(), plan.end(),
                               [](const Kill& a, const Kill& b) { return a.step < b.step; }));
    EXPECT_LT(plan.back().step, 450u);  // the last steps keep clear, so every kill comes
    EXPECT_LT(plan.front().step, 25u);
    std::set<KillMoment> moments;
    // With kills kept below step 450, 225 is the middle, and an even spread puts about 200 of the
    // 400 below it. The bounds of 150 and 250 leave room for chance.
    std::size_t firstHalf = 0;
    for (const Kill& k : plan) {
        moments.insert(k.moment);
        firstHalf += k.step < 225;
    }
    EXPECT_EQ(moments.size(), static_cast<std::size_t>(KillPlan::kMoments));
    EXPECT_GT(firstHalf, 150u);
    EXPECT_LT(firstHalf, 250u);

    // The same four arguments must give the same plan down to the delay, so a run can be repeated
    // from its seed.
    const auto again = KillPlan::Make(400, 500, 7, true);
    EXPECT_TRUE(std::equal(plan.begin(), plan.end(), again.begin(), [](auto& a, auto& b) {
        return a.step == b.step && a.moment == b.moment && a.delayMs == b.delayMs;
    }));
    for (const Kill& k : KillPlan::Make(400, 500, 7, false))
        EXPECT_NE(k.moment, KillMoment::QuitWindow);
}

TEST(SoakKillPlan, MatchesTheStepsOfEachMoment) {
    struct Case {
        KillMoment moment;
        const char* verb;
        const char* previous;
        bool matches;
    };
    // Typing looks at both verbs: a wait matches after a reply but not after a close. Scan goes by
    // the current verb, so a collect that follows a scan does not match it, though it does match
    // Flight.
    const Case cases[] = {
        {KillMoment::Typing, "reply", "wait", true},
        {KillMoment::Typing, "wait", "reply", true},
        {KillMoment::Typing, "wait", "close", false},
        {KillMoment::Scan, "scan", "read", true},
        {KillMoment::Scan, "collect", "scan", false},
        {KillMoment::Flight, "collect", "scan", true},
        {KillMoment::AfterSave, "reply", "wait", false},
        {KillMoment::Anywhere, "close", "reply", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(KillPlan::Name(c.moment)) + " " + c.verb);
        EXPECT_EQ(KillPlan::StepMatches(c.moment, c.verb, c.previous), c.matches);
    }
}

TEST(SoakWay, PutsANightAfterTheFirstCloseAtBedtime) {
    const std::string script =
        "wait 3600\n"  // 23:00
        "close\n"      // before bedtime: played on
        "wait 1800\n"  // 23:30
        "open N\n"     // a chat open: no night yet
        "close\n"      // bedtime: the phone is put away until 19:30
        "wait 120\n"
        "close\n"       // 19:32, the evening goes on
        "wait 25200\n"  // 02:32
        "close\n";      // a late one: until the same day's 19:30
    int nights = 0;
    const std::string way =
        WayScript::WithNights(script, DateTime::FromCivil(2030, 3, 1, 22, 0, 0), {}, nights);
    EXPECT_EQ(nights, 2);
    std::vector<std::string> clocks;
    std::istringstream in(way);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("clock ", 0) == 0)
            clocks.push_back(line);
    // The script's clock must include the inserted jumps. From 23:30 to 19:30 the next day is 20
    // hours, hence 72000 seconds; from 02:32 to 19:30 the same day is 16 hours 58 minutes, hence
    // 61080.
    EXPECT_EQ(clocks, (std::vector<std::string>{"clock +72000", "clock +61080"}));
    EXPECT_NE(way.find("close\n# night 1"), std::string::npos);
    // The close at 23:00 must have no night comment inserted behind it.
    EXPECT_EQ(way.find("wait 3600\nclose\n#"), std::string::npos);
}

}  // namespace
}  // namespace fog
