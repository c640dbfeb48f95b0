#pragma once

#include <fmt/format.h>

#include <compare>
#include <cstdint>
#include <string>

namespace fog {

struct CivilTime {
    int year = 1;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
    int64_t subsecondTicks = 0;  // 0..9'999'999
};

// A local wall-clock time as 100-ns ticks since 0001-01-01 00:00:00 (proleptic Gregorian).
// No time zone is stored: the value is what the device's local clock read.
struct DateTime {
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

    int64_t ticks = 0;

    static DateTime FromTicks(int64_t t) { return DateTime{t}; }
    static DateTime FromCivil(const CivilTime& c);
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0);
    CivilTime ToCivil() const;

    int Hour() const;
    DateTime Date() const { return DateTime{ticks - ticks % kTicksPerDay}; }
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(int days) const { return DateTime{ticks + days * kTicksPerDay}; }
    // this - other, in seconds.
    double SecondsSince(DateTime other) const;

    // "2026-12-23 09:52:00"
    std::string ToString() const;

    friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

}  // namespace fog

template <>
struct fmt::formatter<fog::DateTime> : fmt::formatter<std::string> {
    template <typename Ctx>
    auto format(const fog::DateTime& t, Ctx& ctx) const {
        return fmt::formatter<std::string>::format(t.ToString(), ctx);
    }
};
