/*
 * Reports local time as a base plus an offset in seconds, where the base is either the system
 * clock or a stored manual time. Switching to either base resets the offset to zero.
 */
#include "platform/base/WallClock.h"

#include <ctime>

namespace fog {

namespace {

bool g_manual = false;
DateTime g_manualNow;
double g_offsetSeconds = 0.0;

DateTime SystemLocalNow() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    localtime_r(&ts.tv_sec, &local);
    // tm counts years from 1900 and months from 0. Nanoseconds are divided by 100, so 1,500 ns
    // become 15.
    CivilTime c{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                local.tm_min,        local.tm_sec,      ts.tv_nsec / 100};
    return DateTime::FromCivil(c);
}

}  // namespace

DateTime WallClock::Now() {
    const DateTime base = g_manual ? g_manualNow : SystemLocalNow();
    return base.AddSeconds(g_offsetSeconds);
}

void WallClock::SetOffsetSeconds(double seconds) { g_offsetSeconds = seconds; }
double WallClock::OffsetSeconds() { return g_offsetSeconds; }
void WallClock::AddOffsetSeconds(double seconds) { g_offsetSeconds += seconds; }

void WallClock::UseManual(DateTime start) {
    g_manual = true;
    g_manualNow = start;
    g_offsetSeconds = 0.0;
}

// Moves only the stored time, so Now() shows it only while the manual clock is in use.
void WallClock::AdvanceManual(double seconds) { g_manualNow = g_manualNow.AddSeconds(seconds); }

void WallClock::UseSystem() {
    g_manual = false;
    g_offsetSeconds = 0.0;
}

bool WallClock::IsManual() { return g_manual; }

}  // namespace fog
