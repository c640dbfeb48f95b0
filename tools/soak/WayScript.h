#pragma once

// WayScript: the text player's script of the way through the story, with a player's nights
// put in. A player plays in the evening and puts the phone away at bedtime: after the first
// `close` once the device clock is past bedtime, the script moves the clock on to the next
// evening (`clock +S`), as the phone lying untouched overnight.

#include <string>

#include "platform/base/DateTime.h"

namespace fog {

struct PlayerDay {
    int wakeMinute = 19 * 60 + 30;  // the evening's first minute of play
    int bedMinute = 23 * 60 + 30;   // bedtime, minutes after midnight (after wakeMinute)
};

class WayScript {
public:
    // `script` as the text player reads it, starting at `start`; returns it with the nights
    // put in and counts them in `nights`.
    static std::string WithNights(const std::string& script, DateTime start, PlayerDay day,
                                  int& nights);
};

}  // namespace fog
