// The machine zone: its standard offset, the rule at the end of a zone file, POSIX TZ strings as a
// city record holds them.
#include "core/machine_zone.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace kirandel {
namespace {

// TZ and TZDIR as the test found them, put back after it.
class MachineZone : public ::testing::Test {
protected:
    void SetUp() override {
        for (Saved& s : saved_) {
            if (const char* value = std::getenv(s.name)) {
                s.value = value;
            }
        }
    }
    void TearDown() override {
        for (const Saved& s : saved_) {
            if (s.value) {
                setenv(s.name, s.value->c_str(), 1);
            } else {
                unsetenv(s.name);
            }
        }
        tzset();
    }

private:
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    Saved saved_[2] = {{"TZ", std::nullopt}, {"TZDIR", std::nullopt}};
};

TEST_F(MachineZone, PosixZoneStrings) {
    struct {
        const char* tz;
        int offset;
    } const cases[] = {
        {"JST-9", 540},
        {"EST5EDT", -300},
        {"UTC0", 0},
        {"IST-5:30", 330},
        {"NST3:30NDT", -210},
        {"XXX-5:30:30", 330}, // truncated toward zero
        {"XXX+5:30:30", -330},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 60}, // standard, not daylight
        {"IST-1GMT0,M10.5.0,M3.5.0/1", 0},  // winter time named daylight saving: still the smaller
    };
    for (const auto& c : cases) {
        setenv("TZ", c.tz, 1);
        EXPECT_EQ(MachineZoneOffset(), c.offset) << c.tz;
    }
}

TEST_F(MachineZone, ZoneFilesGiveTheirStandardOffset) {
    struct {
        const char* tz;
        int offset;
    } const cases[] = {
        {"Asia/Tokyo", 540},   {"Europe/Berlin", 60}, {"America/New_York", -300}, {"Australia/Adelaide", 570},
        {"Asia/Kolkata", 330}, {"Europe/Dublin", 0}, // the database's standard time is Irish summer time
        {"Europe/London", 0}};
    for (const auto& c : cases) {
        setenv("TZ", c.tz, 1);
        EXPECT_EQ(MachineZoneOffset(), c.offset) << c.tz;
    }
}

TEST_F(MachineZone, NoZoneAtAllIsJapan) {
    unsetenv("TZ");
    EXPECT_EQ(MachineZoneOffset("/nonexistent/localtime"), 540);
    setenv("TZ", "", 1);
    EXPECT_EQ(MachineZoneOffset("/nonexistent/localtime"), 540);
    setenv("TZ", "EST5", 1);
    EXPECT_EQ(MachineZoneOffset("/nonexistent/localtime"), -300); // TZ alone is enough
}

TEST_F(MachineZone, EmptyTzIsTheSystemZoneAsAnUnsetOne) {
    const char* const berlin = "/usr/share/zoneinfo/Europe/Berlin";
    unsetenv("TZ");
    EXPECT_EQ(MachineZoneOffset(berlin), 60);
    EXPECT_EQ(std::getenv("TZ"), nullptr); // left as it was found
    setenv("TZ", "", 1);
    EXPECT_EQ(MachineZoneOffset(berlin), 60);
    ASSERT_NE(std::getenv("TZ"), nullptr);
    EXPECT_STREQ(std::getenv("TZ"), "");
}

// A TZif file of `version` ('\0' for 1) with one type and no transitions, and `footer` after it.
std::string Tzif(char version, std::string_view footer) {
    const auto header = [version] {
        std::string h = "TZif";
        h += version;
        h += std::string(15, '\0');
        // isutcnt, isstdcnt, leapcnt, timecnt, typecnt 1, charcnt 4
        for (const std::uint32_t count : {0u, 0u, 0u, 0u, 1u, 4u}) {
            for (int shift = 24; shift >= 0; shift -= 8) {
                h += static_cast<char>((count >> shift) & 0xFF);
            }
        }
        return h;
    };
    const std::string data = std::string("\0\0\x7E\x90\0\0", 6) + std::string("JST\0", 4);
    std::string file = header() + data;
    if (version != '\0') {
        file += header() + data + "\n" + std::string(footer) + "\n";
    }
    return file;
}

TEST_F(MachineZone, TzifFooterIsTheRuleAfterTheTransitions) {
    struct {
        const char* name;
        std::string bytes;
        std::optional<std::string> footer;
    } const cases[] = {
        {"version 2", Tzif('2', "JST-9"), "JST-9"},
        {"version 3, a rule", Tzif('3', "CET-1CEST,M3.5.0,M10.5.0/3"), "CET-1CEST,M3.5.0,M10.5.0/3"},
        {"an empty footer", Tzif('2', ""), ""},
        {"version 1 has none", Tzif('\0', ""), ""},
        {"no closing line feed", Tzif('2', "JST-9").substr(0, Tzif('2', "JST-9").size() - 1), std::nullopt},
        {"cut in the second header", Tzif('2', "JST-9").substr(0, 70), std::nullopt},
        {"cut in the first data", Tzif('\0', "").substr(0, 46), std::nullopt},
        {"no TZif", "TZjf" + Tzif('2', "JST-9").substr(4), std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TzifFooter(c.bytes), c.footer);
    }
}

// The rule fields of a record, "offset daylight start(month day week weekday) end(...)".
std::string Fields(const CityRecord& c) {
    return std::to_string(c.GmtOffset) + " " + std::to_string(c.DaylightSaving) + " " +
           std::to_string(c.StartMonth) + "." + std::to_string(c.StartDay) + "." +
           std::to_string(c.StartWeek) + "." + std::to_string(c.StartWeekday) + " " +
           std::to_string(c.EndMonth) + "." + std::to_string(c.EndDay) + "." + std::to_string(c.EndWeek) +
           "." + std::to_string(c.EndWeekday);
}

TEST_F(MachineZone, PosixRulesAsTheCityRecordHoldsThem) {
    struct {
        const char* tz;
        const char* fields; // nullptr: no TZ string
    } const cases[] = {
        // Summer time an hour ahead, by weekdays of weeks: the record holds it, week 5 as the last.
        {"CET-1CEST,M3.5.0,M10.5.0/3", "60 1 3.0.4.0 10.0.4.0"},
        {"GMT0BST,M3.5.0/1,M10.5.0", "0 1 3.0.4.0 10.0.4.0"},
        {"EST5EDT,M3.2.0,M11.1.0", "-300 1 3.0.1.0 11.0.0.0"},
        {"<-04>4<-03>,M9.1.6/24,M4.1.6/24", "-240 1 9.0.0.6 4.0.0.6"}, // the hour is dropped
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", "600 1 10.0.0.0 4.0.0.0"},
        {"NZST-12NZDT,M9.5.0,M4.1.0/3", "720 1 9.0.4.0 4.0.0.0"},
        {"<+0330>-3:30<+0430>,M3.3.3/-1,M9.3.5/25", "210 1 3.0.2.3 9.0.2.5"},
        {"XXX3YYY2,M3.2.0,M11.1.0", "-180 1 3.0.1.0 11.0.0.0"}, // the summer offset given
        {"XXX5YYY", "-300 1 3.0.1.0 11.0.0.0"},                 // no rule: the US one
        // Irish: standard time in summer, winter an hour behind; the record's standard is winter.
        {"IST-1GMT0,M10.5.0,M3.5.0/1", "0 1 3.0.4.0 10.0.4.0"},
        // No summer time.
        {"JST-9", "540 0 0.0.0.0 0.0.0.0"},
        {"UTC0", "0 0 0.0.0.0 0.0.0.0"},
        {"<+0545>-5:45", "345 0 0.0.0.0 0.0.0.0"},
        // Summer time the record cannot hold: the standard offset alone.
        {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", "630 0 0.0.0.0 0.0.0.0"}, // half an hour
        {"<+00>0<+02>-2,M3.5.0/1,M10.5.0/3", "0 0 0.0.0.0 0.0.0.0"},       // two hours
        {"XXX3YYY,J60/2,J300/2", "-180 0 0.0.0.0 0.0.0.0"},                // days of the year
        {"XXX3YYY,59,299", "-180 0 0.0.0.0 0.0.0.0"},
        {"EST5EDT,0/0,J365/25", "-300 0 0.0.0.0 0.0.0.0"}, // summer time all year
        // No TZ string.
        {"", nullptr},
        {"Europe/Berlin", nullptr},
        {"AB-1", nullptr},
        {"CET", nullptr},
        {"CET-1CEST,M3.5.0", nullptr},
        {"CET-1CEST,M13.5.0,M10.5.0", nullptr},
        {"CET-1CEST,M3.6.0,M10.5.0", nullptr},
        {"CET-1CEST,M3.5.7,M10.5.0", nullptr},
        {"CET-1CEST,M3.5.0,M10.5.0/3x", nullptr},
        {"CET-1CEST,M3.5.0,M10.5.0/168", nullptr},
        {"CET-25", nullptr},
        {"<CET-1", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        const std::optional<CityRecord> city = CityOfPosixZone(c.tz);
        if (c.fields == nullptr) {
            EXPECT_FALSE(city.has_value());
            continue;
        }
        ASSERT_TRUE(city.has_value());
        EXPECT_EQ(Fields(*city), c.fields);
        EXPECT_TRUE(city->CityName.empty());
        EXPECT_TRUE(city->Abbreviation.empty());
    }
}

TEST_F(MachineZone, RuleTextFromTzOrTheSystemZone) {
    const char* const berlinFile = "/usr/share/zoneinfo/Europe/Berlin";
    const std::string berlin = "CET-1CEST,M3.5.0,M10.5.0/3";
    struct {
        const char* tz; // nullptr: unset
        const char* zoneFile;
        std::string rule;
    } const cases[] = {
        {"Europe/Berlin", "/nonexistent", berlin},
        {":Europe/Berlin", "/nonexistent", berlin},
        {"/usr/share/zoneinfo/Europe/Berlin", "/nonexistent", berlin},
        {":/usr/share/zoneinfo/Europe/Berlin", "/nonexistent", berlin},
        {"Asia/Tokyo", berlinFile, "JST-9"},
        {"UTC", berlinFile, "UTC0"},
        {"NZST-12NZDT,M9.5.0,M4.1.0/3", berlinFile, "NZST-12NZDT,M9.5.0,M4.1.0/3"}, // given directly
        {":NZST-12NZDT", berlinFile, "NZST-12NZDT"},
        {"Nowhere/Zone", berlinFile, "Nowhere/Zone"}, // no file: read as a TZ string, which it is not
        {":", berlinFile, ""},                        // UTC
        {nullptr, berlinFile, berlin},                // the system's zone
        {"", berlinFile, berlin},                     // as unset
        {nullptr, "/nonexistent", ""},
        {nullptr, "/etc/hostname", ""}, // no zone file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz == nullptr ? "unset" : c.tz);
        if (c.tz != nullptr) {
            setenv("TZ", c.tz, 1);
        } else {
            unsetenv("TZ");
        }
        EXPECT_EQ(MachineZoneRuleText(c.zoneFile), c.rule);
    }
    setenv("TZDIR", "/usr/share/zoneinfo/America", 1);
    setenv("TZ", "New_York", 1);
    EXPECT_EQ(MachineZoneRuleText("/nonexistent"), "EST5EDT,M3.2.0,M11.1.0");
}

TEST_F(MachineZone, FirstStartCityHasTheZonesRuleWhereTheRecordHoldsIt) {
    struct {
        const char* tz;
        const char* fields;
    } const cases[] = {
        {"Europe/Berlin", "60 1 3.0.4.0 10.0.4.0"},
        {"Europe/Dublin", "0 1 3.0.4.0 10.0.4.0"},
        {"Australia/Sydney", "600 1 10.0.0.0 4.0.0.0"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", "60 1 3.0.4.0 10.0.4.0"},
        {"Asia/Tokyo", "540 0 0.0.0.0 0.0.0.0"},
        {"Australia/Lord_Howe", "630 0 0.0.0.0 0.0.0.0"},
        {"XXX3YYY,J60/2,J300/2", "-180 0 0.0.0.0 0.0.0.0"},
        // All year an hour ahead: the C library's offset, the summer one, and no rule.
        {"EST5EDT,0/0,J365/25", "-240 0 0.0.0.0 0.0.0.0"},
        {"Nowhere/Zone", "0 0 0.0.0.0 0.0.0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        setenv("TZ", c.tz, 1);
        const CityRecord city = MachineZoneCity("/nonexistent");
        EXPECT_EQ(Fields(city), c.fields);
        EXPECT_EQ(city.GmtOffset, MachineZoneOffset("/nonexistent"));
    }
}

} // namespace
} // namespace kirandel
