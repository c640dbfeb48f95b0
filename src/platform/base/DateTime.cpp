/*
 * Converts between tick counts and calendar fields by way of a whole-day number. FromCivil turns
 * the date into days since 1970, moves that to the 0001 epoch and adds the time of day; ToCivil
 * undoes these steps, and Hour and ToString read its result. Field ranges are not checked, so
 * second 75 lands in the next minute.
 */
#include "platform/base/DateTime.h"

#include <cmath>

namespace fog {

namespace {

// Days from 1970-01-01 to the civil date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years start in March here, which puts the leap day last and keeps the month offsets fixed.
    y -= m <= 2;
    // Division truncates toward zero, so the shift by 399 makes it round down: year -1 gives era
    // -1, year of era 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365: the era's last day, 146096, becomes 145999
    // and gives year 399, not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

// 0001-01-01 is this many days before 1970-01-01.
constexpr int64_t kEpochDays = 719162;

}  // namespace

DateTime DateTime::FromCivil(const CivilTime& c) {
    const int64_t days = DaysFromCivil(c.year, static_cast<unsigned>(c.month),
                                       static_cast<unsigned>(c.day)) +
                         kEpochDays;
    const int64_t seconds = int64_t{c.hour} * 3600 + int64_t{c.minute} * 60 + c.second;
    return DateTime{days * kTicksPerDay + seconds * kTicksPerSecond + c.subsecondTicks};
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    return FromCivil(CivilTime{year, month, day, hour, minute, second, 0});
}

CivilTime DateTime::ToCivil() const {
    CivilTime c;
    int64_t days = ticks / kTicksPerDay;
    int64_t rest = ticks % kTicksPerDay;
    // Ticks before year 1 leave a negative remainder; borrowing a day keeps the time of day
    // positive.
    if (rest < 0) {
        rest += kTicksPerDay;
        --days;
    }
    CivilFromDays(days - kEpochDays, c.year, c.month, c.day);
    const int64_t secs = rest / kTicksPerSecond;
    c.hour = static_cast<int>(secs / 3600);
    c.minute = static_cast<int>(secs / 60 % 60);
    c.second = static_cast<int>(secs % 60);
    c.subsecondTicks = rest % kTicksPerSecond;
    return c;
}

int DateTime::Hour() const { return ToCivil().hour; }

DateTime DateTime::AddSeconds(double seconds) const {
    return DateTime{ticks + static_cast<int64_t>(std::llround(seconds * kTicksPerSecond))};
}

double DateTime::SecondsSince(DateTime other) const {
    // Subtracts as integers first, since present-day tick counts exceed what a double holds
    // exactly.
    return static_cast<double>(ticks - other.ticks) / kTicksPerSecond;
}

std::string DateTime::ToString() const {
    const CivilTime c = ToCivil();
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", c.year, c.month, c.day, c.hour,
                       c.minute, c.second);
}

}  // namespace fog
