#pragma once

#include <unordered_set>

#include "StoryModel.h"

namespace fog::content {

// What an optimistic play reaches: everything that can happen at some point happens. What
// stays out of reach in it can never be reached by a player.
struct OptimisticPlay {
    std::unordered_set<int> characters, sheets, articles, items;

    // `pending`: a sheet that has started and not ended — its lines unlock their clues, but
    // nothing that waits for its end happens.
    // `never`: sheets known never to start (their character is dead by then).
    static OptimisticPlay Run(const StoryModel& model, int pending = 0,
                              const std::unordered_set<int>& never = {});
};

}  // namespace fog::content
