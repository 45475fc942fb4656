// City time, rule moments and daylight-saving boundaries.
#include "core/cities.h"

#include "tests/support/fake_time_source.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace kirandel {
namespace {

using kirandel::testing::FakeTimeSource;

// Hour, minute and second of a broken-down time, for compact expectations.
std::string Clock(const BrokenDownTime& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.Year + 1900, t.Month + 1, t.Day,
                  t.Hour, t.Minute, t.Second);
    return text;
}

CityRecord City(std::int16_t offset) {
    CityRecord c;
    c.CityName = "City";
    c.GmtOffset = offset;
    return c;
}

// First Sunday of April to the last Sunday of October, as the US rule of the 1990s.
CityRecord NorthernCity(std::int16_t offset) {
    CityRecord c = City(offset);
    c.DaylightSaving = 1;
    c.StartMonth = 4;
    c.StartWeek = 0;
    c.StartWeekday = 0;
    c.EndMonth = 10;
    c.EndWeek = kLastWeek;
    c.EndWeekday = 0;
    return c;
}

// First Sunday of October to the first Sunday of March: the period runs over the new year.
CityRecord SouthernCity(std::int16_t offset) {
    CityRecord c = City(offset);
    c.DaylightSaving = 1;
    c.StartMonth = 10;
    c.StartWeek = 0;
    c.EndMonth = 3;
    c.EndWeek = 0;
    return c;
}

// The UTC instant at which a city with `offset` shows `standard` as its standard time.
TimeValue UtcOf(TimeValue standard, std::int16_t offset) {
    return standard - 60 * static_cast<TimeValue>(offset);
}

TEST(CityTime, OffsetIsAddedToUtc) {
    const TimeValue now = ClockFromDate(1994, 3, 7, 0, 15, 40);
    struct {
        std::int16_t offset;
        const char* shown;
    } const cases[] = {
        {0, "1994-03-07 00:15:40"},     {540, "1994-03-07 09:15:40"},  {-300, "1994-03-06 19:15:40"},
        {330, "1994-03-07 05:45:40"},   {-720, "1994-03-06 12:15:40"}, {840, "1994-03-07 14:15:40"},
        {32767, "1994-03-29 18:22:40"}, // a hand-edited offset is still just minutes
    };
    for (const auto& c : cases) {
        const CityTime t = CityTimeAt(City(c.offset), now);
        EXPECT_EQ(Clock(t.Time), c.shown) << c.offset;
        EXPECT_FALSE(t.DaylightSaving);
    }
    FakeTimeSource clock(now);
    EXPECT_EQ(Clock(CityTimeNow(City(540), clock).Time), "1994-03-07 09:15:40");
}

TEST(CityTime, RuleMoments) {
    struct {
        const char* what;
        int month, day, week, weekday, year;
        const char* moment;
    } const cases[] = {
        {"month begins on the weekday", 4, 0, 0, 0, 1990, "1990-04-01 02:00:00"},
        {"first Sunday, month begins Saturday", 4, 0, 0, 0, 1995, "1995-04-02 02:00:00"},
        {"last Sunday of a 28-day February", 2, 0, kLastWeek, 0, 1998, "1998-02-22 02:00:00"},
        {"last Sunday with a fifth one", 10, 0, kLastWeek, 0, 1995, "1995-10-29 02:00:00"},
        {"second Sunday of March", 3, 0, 1, 0, 2007, "2007-03-11 02:00:00"},
        {"fourth Thursday", 11, 0, 3, 4, 1994, "1994-11-24 02:00:00"},
        {"last Sunday of a leap February", 2, 0, kLastWeek, 0, 2004, "2004-02-29 02:00:00"},
        {"fixed day", 3, 20, 0, 0, 1994, "1994-03-20 02:00:00"},
        {"fixed 31 in a 30-day month", 4, 31, 0, 0, 1994, "1994-05-01 02:00:00"},
        {"weekday 7 is Sunday again", 4, 0, 0, 7, 1995, "1995-04-02 02:00:00"},
        {"weekday -1 is Saturday", 4, 0, 0, -1, 1995, "1995-04-01 02:00:00"},
        {"week 5: the one correction brings it back", 10, 0, 5, 0, 1995, "1995-10-29 02:00:00"},
        {"week 6: one correction, then carried on", 10, 0, 6, 0, 1995, "1995-11-05 02:00:00"},
        {"month 13 is January of the next year", 13, 0, 0, 0, 1994, "1995-01-01 02:00:00"},
        {"month 0 is December of the year before", 0, 0, kLastWeek, 0, 1994, "1993-12-26 02:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Clock(BreakDownClock(RuleMoment(c.month, c.day, c.week, c.weekday, c.year))), c.moment)
            << c.what;
    }
}

TEST(CityTime, PeriodInsideTheYear) {
    const std::int16_t offset = -300;
    const CityRecord city = NorthernCity(offset);
    const TimeValue start = ClockFromDate(1995, 4, 2, 2, 0, 0);
    const TimeValue end = ClockFromDate(1995, 10, 29, 2, 0, 0);
    struct {
        TimeValue standard;
        const char* shown;
        bool daylight;
    } const cases[] = {
        {start - 1, "1995-04-02 01:59:59", false},
        {start, "1995-04-02 02:00:00", false}, // at the start moment the city still shows standard time
        {start + 1, "1995-04-02 03:00:01", true},
        {ClockFromDate(1995, 7, 1, 12, 0, 0), "1995-07-01 13:00:00", true},
        {end - 3601, "1995-10-29 01:59:59", true},
        {end - 1, "1995-10-29 02:59:59", true},
        {end, "1995-10-29 02:00:00", false}, // and the hour from two to three is shown twice
        {end + 1, "1995-10-29 02:00:01", false},
        {ClockFromDate(1995, 1, 1, 0, 0, 0), "1995-01-01 00:00:00", false},
        {ClockFromDate(1995, 12, 31, 23, 59, 59), "1995-12-31 23:59:59", false},
    };
    for (const auto& c : cases) {
        const CityTime t = CityTimeAt(city, UtcOf(c.standard, offset));
        EXPECT_EQ(Clock(t.Time), c.shown);
        EXPECT_EQ(t.DaylightSaving, c.daylight) << c.shown;
        EXPECT_EQ(t.Time.Daylight, 0);
    }
}

TEST(CityTime, PeriodOverTheNewYear) {
    const std::int16_t offset = 570;
    const CityRecord city = SouthernCity(offset);
    const TimeValue start = ClockFromDate(1995, 10, 1, 2, 0, 0);
    const TimeValue end = ClockFromDate(1995, 3, 5, 2, 0, 0);
    struct {
        TimeValue standard;
        const char* shown;
        bool daylight;
    } const cases[] = {
        {ClockFromDate(1995, 1, 1, 0, 0, 0), "1995-01-01 01:00:00", true},
        {end - 1, "1995-03-05 02:59:59", true},
        {end, "1995-03-05 03:00:00", true}, // still in force at the end moment
        {end + 1, "1995-03-05 02:00:01", false},
        {ClockFromDate(1995, 7, 1, 12, 0, 0), "1995-07-01 12:00:00", false},
        {start - 1, "1995-10-01 01:59:59", false},
        {start, "1995-10-01 03:00:00", true}, // already in force at the start moment
        {ClockFromDate(1995, 12, 31, 23, 30, 0), "1996-01-01 00:30:00", true}, // over the new year
    };
    for (const auto& c : cases) {
        const CityTime t = CityTimeAt(city, UtcOf(c.standard, offset));
        EXPECT_EQ(Clock(t.Time), c.shown);
        EXPECT_EQ(t.DaylightSaving, c.daylight) << c.shown;
    }
}

TEST(CityTime, EqualMomentsMeanAlwaysAndFlagZeroMeansNever) {
    CityRecord always = City(0);
    always.DaylightSaving = 1;
    always.StartMonth = always.EndMonth = 6;
    always.StartDay = always.EndDay = 1;
    CityRecord never = NorthernCity(0);
    never.DaylightSaving = 0;
    CityRecord anyNonZero = NorthernCity(0);
    anyNonZero.DaylightSaving = -7;
    for (int month = 1; month <= 12; ++month) {
        const TimeValue t = ClockFromDate(1995, month, 1, 2, 0, 0);
        EXPECT_TRUE(DaylightSavingInForce(always, t)) << month;
        EXPECT_FALSE(DaylightSavingInForce(never, t)) << month;
        EXPECT_EQ(DaylightSavingInForce(anyNonZero, t), month >= 5 && month <= 10) << month;
    }
}

TEST(CityTime, DaylightSavingNowUsesTheCitysStandardTime) {
    // 07:30 UTC on the start day is 02:30 standard in New York but still the night before in Honolulu.
    FakeTimeSource clock(ClockFromDate(1995, 4, 2, 7, 30, 0));
    EXPECT_TRUE(CityDaylightSavingNow(NorthernCity(-300), clock));
    EXPECT_FALSE(CityDaylightSavingNow(NorthernCity(-600), clock));
    EXPECT_FALSE(CityDaylightSavingNow(City(-300), clock));
}

TEST(CityTime, BeyondThe32BitRange) {
    const TimeValue now = ClockFromDate(2100, 7, 1, 12, 0, 0);
    EXPECT_EQ(Clock(CityTimeAt(NorthernCity(540), now).Time), "2100-07-01 22:00:00");
    // Absurd instants are clamped, not overflowed.
    const CityTime far = CityTimeAt(City(32767), std::numeric_limits<TimeValue>::max());
    EXPECT_EQ(far.Time.Year, std::numeric_limits<std::int16_t>::max());
}

TEST(CityTable, EntriesInUseEndAtTheFirstFreeOne) {
    CityTable table;
    EXPECT_EQ(CitiesInUse(table), 0u);
    table[0].CityName = "a";
    table[1].CityName = "b";
    table[3].CityName = "d"; // after a free entry: neither listed nor shown
    EXPECT_EQ(CitiesInUse(table), 2u);
    for (auto& c : table) {
        c.CityName = "x";
    }
    EXPECT_EQ(CitiesInUse(table), kCityCount);
    table[5].GmtOffset = 60;
    EXPECT_EQ(&ShownCity(table, 5), &table[5]);
    EXPECT_EQ(&ShownCity(table, 19), &table[19]);
    EXPECT_EQ(&ShownCity(table, 20), &table[0]);
    EXPECT_EQ(&ShownCity(table, -1), &table[0]);
}

TEST(CityTable, AnEntryNotInUseShowsTheLocalCity) {
    CityTable table;
    table[0].CityName = "a";
    table[1].CityName = "b";
    table[2].GmtOffset = 600; // free, with the offset of a deleted city
    table[3].CityName = "d";  // after the free entry
    EXPECT_EQ(&ShownCity(table, 1), &table[1]);
    EXPECT_EQ(&ShownCity(table, 2), &table[0]);
    EXPECT_EQ(&ShownCity(table, 3), &table[0]);
    table[0].CityName.clear(); // no city at all: entry 0 is still what is shown
    EXPECT_EQ(&ShownCity(table, 1), &table[0]);
}

// A table of `used` cities named c0, c1, ...; every entry, free ones too, carries its index as offset.
CityTable TableOf(std::size_t used) {
    CityTable table;
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i].GmtOffset = static_cast<std::int16_t>(i);
        if (i < used) {
            table[i].CityName = "c" + std::to_string(i);
        }
    }
    return table;
}

// Names and offsets of the first `count` entries, free ones as "-".
std::string Describe(const CityTable& table, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        const CityRecord& city = table[i];
        text += (city.CityName.empty() ? "-" : city.CityName) + ":" + std::to_string(city.GmtOffset) + " ";
    }
    return text;
}

struct DeleteCase {
    const char* name;
    std::size_t used;
    std::size_t deleted;
    std::size_t selected; // after the delete
};

void PrintTo(const DeleteCase& c, std::ostream* out) {
    *out << c.name;
}

class DeleteCityTest : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteCityTest, LeavesTheOtherCitiesInOrderAndOnceEach) {
    const DeleteCase& c = GetParam();
    CityTable table = TableOf(c.used);
    EXPECT_EQ(DeleteCity(table, c.deleted), c.selected);
    std::string expected;
    for (std::size_t i = 0; i < c.used; ++i) {
        if (i != c.deleted) {
            expected += "c" + std::to_string(i) + ":" + std::to_string(i) + " ";
        }
    }
    EXPECT_EQ(Describe(table, c.used - 1), expected);
    EXPECT_EQ(CitiesInUse(table), c.used - 1);
}

const DeleteCase kDeleteCases[] = {
    {"LastOfThreeSelectsTheOneBefore", 3, 2, 1},
    {"MiddleOfThreeKeepsThePosition", 3, 1, 1},
    {"SecondOfTwo", 2, 1, 0},
    {"FirstAfterTheLocalCityOfAFullTable", 20, 1, 1},
    {"MiddleOfAFullTable", 20, 10, 10},
    {"LastOfAFullTable", 20, 19, 18},
};

INSTANTIATE_TEST_SUITE_P(CityTable, DeleteCityTest, ::testing::ValuesIn(kDeleteCases),
                         [](const ::testing::TestParamInfo<DeleteCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(CityTable, DeleteMovesRecordsUpToTheFirstFreeOneAndNoFurther) {
    CityTable table = TableOf(3);
    table[4].CityName = "hidden"; // after the first free entry: not moved
    DeleteCity(table, 1);
    // The free entry 3 moved down whole (its offset with it) and stays where it was too.
    EXPECT_EQ(Describe(table, 5), "c0:0 c2:2 -:3 -:3 hidden:4 ");

    CityTable full = TableOf(20);
    DeleteCity(full, 5);
    // The last entry is freed and keeps its other fields, as every free record does.
    EXPECT_EQ(Describe(full, 20).substr(Describe(full, 18).size()), "c19:19 -:19 ");
}

} // namespace
} // namespace kirandel
