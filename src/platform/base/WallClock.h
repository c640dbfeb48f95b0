#pragma once

#include "platform/base/DateTime.h"

namespace fog {

// The device's local wall clock. Every stored time and every schedule reads it here.
// An offset (the developer menu, the text player's "clock +S") moves it; tests switch it to a
// manual clock that only moves when told.
class WallClock {
public:
    static DateTime Now();

    static void SetOffsetSeconds(double seconds);
    static double OffsetSeconds();
    static void AddOffsetSeconds(double seconds);

    static void UseManual(DateTime start);
    static void AdvanceManual(double seconds);
    static void UseSystem();
    static bool IsManual();
};

}  // namespace fog
