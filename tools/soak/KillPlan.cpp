/*
 * Draws a repeatable list of kills from a seed and tells which plan steps suit a kill's moment.
 * Make gives each kill a step, a moment and either a delay or a fraction, then sorts by step so
 * the list can be followed along the plan.
 */
#include "KillPlan.h"

#include <algorithm>
#include <random>

namespace fog {

std::vector<Kill> KillPlan::Make(std::size_t count, std::size_t steps, std::uint64_t seed,
                                 bool quitWindow) {
    // Weights per moment, in the enum's order.
    const double weights[kMoments] = {22, 14, 14, 14, 12, quitWindow ? 10.0 : 0.0, 14};
    // The same seed repeats a plan only while the draws below keep their number and order; one
    // draw more shifts every later kill.
    std::mt19937_64 random(seed);
    // The weights are relative. They add up to 100 with the quit window and 90 without, so the
    // first moment's share is 22% or about 24.4%.
    std::discrete_distribution<int> moment(std::begin(weights), std::end(weights));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Kill> kills(count);
    // With 200 steps a draw of 0.5 gives step 90, and the highest possible is 179 because draws
    // stay below 1.
    for (Kill& k : kills) {
        // The last steps are left alone so that every kill finds its moment before the end.
        k.step = static_cast<std::size_t>(unit(random) * static_cast<double>(steps) * 0.9);
        k.moment = static_cast<KillMoment>(moment(random));
        switch (k.moment) {
            case KillMoment::Typing:
                k.delayMs = 400 * unit(random);
                break;
            case KillMoment::Scan:
                k.delayMs = 600 * unit(random);
                break;
            case KillMoment::Flight:
                k.delayMs = 300 * unit(random);
                break;
            case KillMoment::AfterSave:
                k.delayMs = 2 * unit(random);
                break;
            case KillMoment::BeforeSave:
                // A share instead of a delay, from 0.85 up to 1: a draw of 0.4 gives 0.91.
                k.fraction = 0.85 + 0.15 * unit(random);
                break;
            case KillMoment::QuitWindow:
                k.delayMs = 100 * unit(random);
                break;
            case KillMoment::Anywhere:
                k.delayMs = 2000 * unit(random);
                break;
        }
    }
    // Kills on the same step keep the order they were drawn in.
    std::stable_sort(kills.begin(), kills.end(),
                     [](const Kill& a, const Kill& b) { return a.step < b.step; });
    return kills;
}

const char* KillPlan::Name(KillMoment moment) {
    switch (moment) {
        case KillMoment::Typing:
            return "typing";
        case KillMoment::Scan:
            return "scan";
        case KillMoment::Flight:
            return "clue flight";
        case KillMoment::AfterSave:
            return "after a save";
        case KillMoment::BeforeSave:
            return "before the periodic save";
        case KillMoment::QuitWindow:
            return "quit window open";
        case KillMoment::Anywhere:
            break;
    }
    return "anywhere";
}

// `previous` counts only for a wait: one after "reply" suits Typing, one after "scan" does not.
bool KillPlan::StepMatches(KillMoment moment, const std::string& verb,
                           const std::string& previous) {
    switch (moment) {
        case KillMoment::Typing:
            // Waiting for a reply to show, or the wait while a character answers.
            return verb == "reply" || verb == "present" ||
                   (verb == "wait" &&
                    (previous == "reply" || previous == "present" || previous == "open"));
        case KillMoment::Scan:
            return verb == "scan";
        case KillMoment::Flight:
            return verb == "collect";
        case KillMoment::Anywhere:
            return true;
        default:
            return false;  // their moments are the progress file's save and window lines
    }
}

}  // namespace fog
