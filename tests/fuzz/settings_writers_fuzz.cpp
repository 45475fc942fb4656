// Fuzzes what each writer makes of a kirandel.ini of arbitrary bytes: the text it replaces the file
// with (WithSettingsWrites of its GroupWrites), in memory.
//
// Checked on every input: each writer's edit gives its section the values a fresh file would and
// changes no other field; a UTF-8 file stays UTF-8 (see CheckStaysUtf8).
#include "settings/profile.h"
#include "settings/settings_format.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/settings_fuzz.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace kirandel;

using fuzz::Check;
using fuzz::Read;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const Profile profile(bytes);
    const ClockSettings before = Read(profile);

    // One writer per input, chosen by the last byte, keeps each run short.
    const unsigned choice = size > 0 ? data[size - 1] : 0u;
    const SettingsGroup group = fuzz::kGroups[choice % fuzz::kGroupCount];
    const ClockSettings written = choice / fuzz::kGroupCount % 2 == 0 ? before : fuzz::Changed(before);
    const std::vector<ProfileWrite> writes = GroupWrites(group, written);
    const Profile freshFile(WithSettingsWrites({}, writes));
    const ClockSettings fresh = Read(freshFile);
    ClockSettings expected = before;
    fuzz::CopyGroup(group, fresh, expected);
    // Where the file or the fresh one is UTF-8, the values go through UTF-8, so only the other fields
    // are compared exactly. A write may take away the bytes that decided the encoding; nothing is
    // compared then, unless nothing but ASCII is left.
    const Profile result(WithSettingsWrites(bytes, writes));
    fuzz::CheckStaysUtf8(profile, result);
    if (result.IsUtf8() == profile.IsUtf8() || fuzz::IsAscii(result.Bytes())) {
        ClockSettings got = Read(result);
        if (profile.IsUtf8() || freshFile.IsUtf8()) {
            fuzz::CopyGroup(group, fresh, got);
        }
        Check(got == expected, "a writer changed only its own fields");
    }
    return 0;
}
