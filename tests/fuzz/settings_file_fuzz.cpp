// Fuzzes LoadSettings and the writers on a real file with arbitrary kirandel.ini bytes: one locked,
// flushed replacement per input, so this target is slow and small; settings_profile_fuzz explores the
// edits themselves in memory.
//
// Checked on every input: LoadSettings agrees with the start-up reading in memory and leaves the file
// as it was, or on a first start with exactly what the first start's edit makes of it; a writer then
// leaves the file byte for byte what its edit makes of the file it found.
#include "settings/posix_file.h"
#include "settings/settings_format.h"
#include "settings/settings_store.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/settings_fuzz.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace kirandel;

using fuzz::Check;

const std::filesystem::path& ScratchFile() {
    static const std::string folder = [] {
        std::string pattern =
            (std::filesystem::exists("/dev/shm") ? std::string("/dev/shm")
                                                 : std::filesystem::temp_directory_path().string()) +
            "/kirandel-fuzz-XXXXXX";
        Check(::mkdtemp(pattern.data()) != nullptr, "scratch folder");
        return pattern;
    }();
    static const std::filesystem::path file = [] {
        // Registered after `folder` is complete, so it runs while `folder` still exists.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return std::filesystem::path(folder) / "kirandel.ini";
    }();
    return file;
}

std::string Stored(const std::filesystem::path& file) {
    std::string bytes;
    Check(ReadRegularFile(file, bytes, kSettingsFileMaxBytes) == FileRead::Done, "the file reads");
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("TZ", "JST-9", 1); // the first start's zone, fixed
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path& file = ScratchFile();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ClockSettings loaded;
    Check(LoadSettings(file, loaded) == SettingsFileState::Usable, "the file is usable");
    ClockSettings expected;
    const std::vector<ProfileWrite> firstStart = ReadStartSettings(
        bytes,
        [] {
            CityRecord city;
            city.GmtOffset = 540; // the zone LLVMFuzzerInitialize sets, JST-9
            return city;
        },
        expected);
    const std::string stored = Stored(file);
    if (firstStart.empty()) {
        Check(stored == bytes, "no first start, no write");
    } else {
        Check(stored == WithSettingsWrites(bytes, firstStart), "the first start writes its two keys only");
    }
    Check(loaded == expected, "LoadSettings agrees with the reading");

    // One writer, chosen by the last byte, on the file the start left.
    const unsigned choice = size > 0 ? data[size - 1] : 0u;
    const SettingsGroup group = fuzz::kGroups[choice % fuzz::kGroupCount];
    const ClockSettings written = fuzz::Changed(loaded);
    Check(fuzz::WriteGroupToFile(group, file, written), "the writer writes");
    Check(Stored(file) == WithSettingsWrites(stored, GroupWrites(group, written)),
          "the file holds the writer's edit");
    return 0;
}
