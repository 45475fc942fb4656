// Where a WAVE name is found: as an absolute path, in the settings folder, then in the sounds folder.
#include "platform/sound/wave_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace kirandel::platform {
namespace {

namespace fs = std::filesystem;

class WavePathTest : public ::testing::Test {
protected:
    WavePathTest() {
        // The name tada.wav exists in both folders to show which is searched first, and folder.wav
        // is a directory to show that existing is not enough.
        fs::create_directories(settings / "sub");
        fs::create_directories(sounds);
        fs::create_directories(settings / "folder.wav");
        Touch(settings / "mine.wav");
        Touch(settings / "tada.wav");
        Touch(settings / "sub" / "deep.wav");
        Touch(sounds / "tada.wav");
        Touch(sounds / "default.wav");
    }
    ~WavePathTest() override { fs::remove_all(root); }

    static void Touch(const fs::path& file) { std::ofstream(file) << "RIFF"; }

    static fs::path MakeRoot() {
        std::string pattern = (fs::temp_directory_path() / "kirandel-wave-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer; the returned pointer
        // is turned into a path before the string goes away.
        return mkdtemp(pattern.data());
    }

    // The order matters: members are initialized as declared, so root must come before the two
    // folders built from it.
    fs::path root = MakeRoot();
    fs::path settings = root / "config";
    fs::path sounds = root / "share";
};

TEST_F(WavePathTest, SearchOrder) {
    struct Case {
        fs::path name;
        fs::path found;
    };
    // An absolute name is looked up as it stands, while a name with a drive letter is just a
    // relative name here that matches no file.
    const Case cases[] = {
        {"tada.wav", settings / "tada.wav"}, // the user's own copy wins
        {"default.wav", sounds / "default.wav"},
        {"mine.wav", settings / "mine.wav"},
        {"sub/deep.wav", settings / "sub" / "deep.wav"},
        {settings / "mine.wav", settings / "mine.wav"},
        {"missing.wav", {}},
        {root / "missing.wav", {}},
        {"folder.wav", {}}, // not a file
        {"", {}},
        {"C:\\WINDOWS\\TADA.WAV", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindWaveFile(c.name, settings, sounds), c.found) << c.name;
    }
}

TEST_F(WavePathTest, MissingFoldersAreSkipped) {
    // Joining an empty folder with the name would give a path relative to the working directory,
    // so an empty folder must be skipped.
    EXPECT_EQ(FindWaveFile("tada.wav", {}, sounds), sounds / "tada.wav");
    EXPECT_EQ(FindWaveFile("tada.wav", root / "none", {}), fs::path{});
}

} // namespace
} // namespace kirandel::platform
