#pragma once

#include <string_view>

namespace fog {

// How fast the story runs. Real keeps every wait as written; Compact shortens the typing,
// caps a character's own waits and opens hour windows at once; Instant waits for nothing.
enum class PaceMode { Real, Compact, Instant };

// The one place the rules ask how long to wait. Set once at start-up (--pace) and from the
// settings page; read on the main thread only.
class Pace {
public:
    static void Set(PaceMode mode);
    static PaceMode Get();

    // Accepts 真实/紧凑/即时 and real/compact/instant (any letter case); leaves `mode` alone
    // and returns false otherwise.
    static bool Parse(std::string_view text, PaceMode& mode);
    // The Chinese name the settings page and the logs show.
    static const char* Name(PaceMode mode);

    // A character typing a sentence that takes `seconds` as written.
    static float TypingDelay(float seconds);
    // A character's own wait before writing (a sheet's delay after its conditions hold).
    static double CharacterWait(double seconds);
    // The retry after a start was refused because a window or the character was busy.
    static double BlockedWait(double seconds);
    // Hour windows hold nothing back: a sheet is due, or on offer, as soon as its conditions
    // hold, whatever the hour.
    static bool WindowsOpenAtOnce();

    static constexpr double CompactWaitCap = 60.0;
    static constexpr double InstantRetry = 1.0;
};

}  // namespace fog
