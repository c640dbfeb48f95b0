/*
 * Pins down the calendar arithmetic of DateTime and the manual mode of WallClock. A tick is 100
 * ns, counted from the start of year 1.
 */
#include "platform/base/DateTime.h"

#include <gtest/gtest.h>

#include "platform/base/WallClock.h"

namespace fog {
namespace {

TEST(DateTimeTest, TicksCountFromYearOne) {
    EXPECT_EQ(DateTime::FromCivil(1, 1, 1).ticks, 0);
    // 2000-01-01 00:00:00 is 630822816000000000 ticks after 0001-01-01.
    EXPECT_EQ(DateTime::FromCivil(2000, 1, 1).ticks, 630822816000000000LL);
}

TEST(DateTimeTest, CivilRoundTripsToTheTick) {
    const DateTime t = DateTime::FromCivil(2026, 12, 23, 21, 30, 15).AddSeconds(0.1234567);
    const CivilTime c = t.ToCivil();
    EXPECT_EQ(DateTime::FromCivil(c), t);
    EXPECT_EQ(c.hour, 21);
    EXPECT_EQ(c.subsecondTicks, 1234567);
    EXPECT_EQ(t.ToString(), "2026-12-23 21:30:15");
    EXPECT_EQ(DateTime::FromCivil(2024, 2, 29).AddDays(1).ToString(), "2024-03-01 00:00:00");
}

TEST(DateTimeTest, ManualWallClockMovesOnlyWhenTold) {
    WallClock::UseManual(DateTime::FromCivil(2026, 1, 1, 8));
    const DateTime start = WallClock::Now();
    // 08:00:00 plus 30 seconds, then plus the 3600 second offset, gives 09:00:30, hence hour 9
    // below.
    WallClock::AdvanceManual(30);
    EXPECT_DOUBLE_EQ(WallClock::Now().SecondsSince(start), 30.0);
    WallClock::AddOffsetSeconds(3600);
    EXPECT_EQ(WallClock::Now().Hour(), 9);
    // The clock is shared by the process, so manual time must not reach later tests.
    WallClock::UseSystem();
}

}  // namespace
}  // namespace fog
