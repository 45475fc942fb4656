// Fuzzes the profile reader, a write of any key and the start-up reading with arbitrary kirandel.ini
// bytes, in memory (settings_writers_fuzz takes the writers' edits, settings_file_fuzz the real file).
//
// Checked on every input: parsing keeps the bytes; every field read is within its limit, holds no NUL
// and ends on a character boundary; a write of any key reads back, changes no other field and leaves a
// UTF-8 file UTF-8 (see CheckStaysUtf8); the start-up reading agrees with the plain one, asks the
// machine's zone only on a first start, and then stores exactly its two keys and changes no other field.
#include "cp932/cp932.h"
#include "settings/profile.h"
#include "settings/settings_format.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/settings_fuzz.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace kirandel;

using fuzz::Check;
using fuzz::Read;

// The first start's local city in a zone of `offset` minutes without summer time.
CityRecord ZoneCity(std::int16_t offset) {
    CityRecord city;
    city.GmtOffset = offset;
    return city;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const Profile profile(bytes);
    Check(profile.WithWrites({}) == bytes, "parsing keeps the bytes");

    const ClockSettings before = Read(profile);
    fuzz::CheckLimits(before);

    // Any key, any value: it reads back as its own line holds it.
    if (size >= 2) {
        const std::size_t cut = data[0] % size;
        const std::string_view rest(bytes);
        const ProfileWrite write{"ENV", data[1] % 2 ? "TopMost" : "Fuzz", std::string(rest.substr(cut))};
        const Profile edited(WithSettingsWrites(bytes, {&write, 1}));
        std::string line = write.value;
        for (char& c : line) {
            c = c == '\n' || c == '\r' || c == '\0' ? ' ' : c;
        }
        fuzz::CheckStaysUtf8(profile, edited);
        if (!profile.IsUtf8() && !edited.IsUtf8()) {
            Check(edited.ReadText("ENV", write.key, "", 127) == ProfileValueText(line, 127),
                  "a write reads back");
        }
        if (profile.IsUtf8() == edited.IsUtf8() || fuzz::IsAscii(edited.Bytes())) {
            ClockSettings oneChanged = before;
            oneChanged.TopMost = edited.ReadText("ENV", "TopMost", "YES", 127) == "YES";
            Check(write.key == "TopMost" || oneChanged.TopMost == before.TopMost, "another key untouched");
            Check(Read(edited) == oneChanged, "one key written, no other field changed");
        }
    }

    // The start-up reading, in a machine zone the input picks.
    const auto zone = static_cast<std::int16_t>(size >= 3 ? data[size - 3] * 8 - 1024 : 540);
    bool zoneAsked = false;
    ClockSettings loaded;
    const std::vector<ProfileWrite> firstStart = ReadStartSettings(
        bytes,
        [&zoneAsked, zone] {
            zoneAsked = true;
            return ZoneCity(zone);
        },
        loaded);
    if (before.TimeZone != kFirstStartTimeZone) {
        Check(!zoneAsked && firstStart.empty(), "no first start, no write");
        Check(loaded == before, "the start-up reading agrees with the reading");
        return 0;
    }
    Check(firstStart == FirstStartWrites(ZoneCity(zone)), "the first start writes its two keys");
    fuzz::CheckLimits(loaded);
    const Profile stored(WithSettingsWrites(bytes, firstStart));
    if (stored.IsUtf8() == profile.IsUtf8()) {
        ClockSettings two = before;
        two.TimeZone = zone;
        two.CityTable[0] = CityRecord{};
        two.CityTable[0].CityName = Cp932FromUtf8("標準時刻");
        two.CityTable[0].GmtOffset = zone;
        Check(loaded == two, "the first start changes its two keys only");
    } else {
        Check(loaded == Read(stored), "the first start's record is what the next start reads");
    }
    return 0;
}
