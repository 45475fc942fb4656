// The WAVE reader: the formats an audio output takes as they are, and files it must refuse.
#include "platform/sound/wave_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace kirandel::platform {
namespace {

// Writes the low byte first, as RIFF files store numbers: Le(1000, 4) gives E8 03 00 00. At most 4
// bytes may be asked for, since shifting a 32-bit value by 32 is undefined.
std::string Le(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    return out;
}

// The size field counts the body without its padding: "odd" is stored with size 3 and then a zero
// byte, so that the next chunk starts at an even offset. A reader that steps by the size alone
// would lose its place. The id must have 4 characters.
std::string Chunk(const std::string& id, const std::string& body) {
    std::string chunk = id + Le(static_cast<std::uint32_t>(body.size()), 4) + body;
    if (body.size() % 2 != 0) {
        chunk.push_back('\0');
    }
    return chunk;
}

std::string Format(std::uint32_t tag, std::uint32_t channels, std::uint32_t rate, std::uint32_t bits) {
    // Bytes in one frame across the channels: 16-bit stereo gives 2 * 16 / 8 = 4, and at 44100 Hz
    // the byte rate is 176400.
    const std::uint32_t align = channels * bits / 8;
    return Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * align, 4) + Le(align, 2) + Le(bits, 2);
}

// The extensible header: the plain tag comes back as the first two bytes of the sub-format GUID.
std::string Extensible(std::uint32_t subTag, std::uint32_t channels, std::uint32_t rate, std::uint32_t bits) {
    // 22 is the size of what follows: 2 bytes of valid bits, 4 of channel mask and 16 of GUID.
    std::string format = Format(0xFFFE, channels, rate, bits) + Le(22, 2) + Le(bits, 2) + Le(3, 4);
    return format + Le(subTag, 2) +
           std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
}

std::string Riff(const std::string& chunks) {
    // The RIFF size leaves out its own 8-byte header but counts the 4 bytes of "WAVE".
    return "RIFF" + Le(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

struct Case {
    const char* name;
    std::string file;
    std::optional<WaveSound> expected;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class WaveFileTest : public ::testing::TestWithParam<Case> {};

TEST_P(WaveFileTest, Decodes) {
    const std::optional<WaveSound> sound = DecodeWave(GetParam().file);
    // This stops the test on a mismatch, so that expected surely holds a value when the fields
    // below are read.
    ASSERT_EQ(sound.has_value(), GetParam().expected.has_value());
    if (sound) {
        EXPECT_EQ(sound->SampleRate, GetParam().expected->SampleRate);
        EXPECT_EQ(sound->Channels, GetParam().expected->Channels);
        EXPECT_EQ(sound->Encoding, GetParam().expected->Encoding);
        EXPECT_EQ(sound->Bytes, GetParam().expected->Bytes);
    }
}

// Holds no zero byte, so the literal converts whole. It makes two frames of 16-bit mono or 8-bit
// stereo, or one 32-bit float.
const std::string kFour = "\x01\x02\x03\x04";

// Widening 24 bits puts a zero byte below the sample, so "abc" becomes "\0abc" and keeps its
// relative loudness. The data cut short claims 1000 bytes but has 3, which is one 2-byte frame,
// and the odd byte is dropped. The block size case says 7 where 16-bit mono needs 2. The cases
// without a value cover missing chunks, empty data and formats the decoder turns down.
INSTANTIATE_TEST_SUITE_P(
    Formats, WaveFileTest,
    ::testing::Values(
        Case{"16-bit mono", Riff(Chunk("fmt ", Format(1, 1, 22050, 16)) + Chunk("data", kFour)),
             WaveSound{22050, 1, SampleEncoding::Int16, kFour}},
        Case{"8-bit stereo", Riff(Chunk("fmt ", Format(1, 2, 11025, 8)) + Chunk("data", kFour)),
             WaveSound{11025, 2, SampleEncoding::UInt8, kFour}},
        Case{"24-bit widened to 32", Riff(Chunk("fmt ", Format(1, 1, 48000, 24)) + Chunk("data", "abcdef")),
             WaveSound{48000, 1, SampleEncoding::Int32, std::string("\0abc\0def", 8)}},
        Case{"32-bit float", Riff(Chunk("fmt ", Format(3, 1, 44100, 32)) + Chunk("data", kFour)),
             WaveSound{44100, 1, SampleEncoding::Float32, kFour}},
        Case{"extensible PCM", Riff(Chunk("fmt ", Extensible(1, 2, 44100, 16)) + Chunk("data", kFour)),
             WaveSound{44100, 2, SampleEncoding::Int16, kFour}},
        Case{"other chunks skipped, odd ones padded",
             Riff(Chunk("LIST", "odd") + Chunk("fmt ", Format(1, 1, 8000, 16)) + Chunk("fact", "1234") +
                  Chunk("data", kFour)),
             WaveSound{8000, 1, SampleEncoding::Int16, kFour}},
        Case{"data before fmt", Riff(Chunk("data", kFour) + Chunk("fmt ", Format(1, 1, 8000, 16))),
             WaveSound{8000, 1, SampleEncoding::Int16, kFour}},
        Case{"data cut short plays whole frames",
             Riff(Chunk("fmt ", Format(1, 1, 8000, 16)) + "data" + Le(1000, 4) + "\x01\x02\x03"),
             WaveSound{8000, 1, SampleEncoding::Int16, "\x01\x02"}},
        Case{"not RIFF", "RIFX" + Riff("").substr(4), std::nullopt}, Case{"too short", "RIFF", std::nullopt},
        Case{"no fmt", Riff(Chunk("data", kFour)), std::nullopt},
        Case{"no data", Riff(Chunk("fmt ", Format(1, 1, 8000, 16))), std::nullopt},
        Case{"no frames", Riff(Chunk("fmt ", Format(1, 1, 8000, 16)) + Chunk("data", "")), std::nullopt},
        Case{"ADPCM", Riff(Chunk("fmt ", Format(2, 1, 8000, 4)) + Chunk("data", kFour)), std::nullopt},
        Case{"12-bit PCM", Riff(Chunk("fmt ", Format(1, 1, 8000, 12)) + Chunk("data", kFour)), std::nullopt},
        Case{"no channels", Riff(Chunk("fmt ", Format(1, 0, 8000, 16)) + Chunk("data", kFour)), std::nullopt},
        Case{"rate 0", Riff(Chunk("fmt ", Format(1, 1, 0, 16)) + Chunk("data", kFour)), std::nullopt},
        Case{"block size that does not fit",
             Riff(Chunk("fmt ", Le(1, 2) + Le(1, 2) + Le(8000, 4) + Le(16000, 4) + Le(7, 2) + Le(16, 2)) +
                  Chunk("data", kFour)),
             std::nullopt}));

TEST(WaveFile, FrameCount) {
    // A frame is one sample for each channel: 12 / (2 * 2) = 3 here, then 12 / (1 * 4) = 3 and 12
    // / (3 * 1) = 4. The extra parentheses keep the macro from splitting its arguments at the
    // commas inside the braces.
    EXPECT_EQ((WaveSound{8000, 2, SampleEncoding::Int16, std::string(12, '\0')}.FrameCount()), 3u);
    EXPECT_EQ((WaveSound{8000, 1, SampleEncoding::Float32, std::string(12, '\0')}.FrameCount()), 3u);
    EXPECT_EQ((WaveSound{8000, 3, SampleEncoding::UInt8, std::string(12, '\0')}.FrameCount()), 4u);
}

// A file that cannot be opened gives an empty result, the same answer as for a refused format.
TEST(WaveFile, MissingFileIsNotDecoded) {
    EXPECT_FALSE(ReadWaveFile("/nonexistent/kirandel/sound.wav").has_value());
}

} // namespace
} // namespace kirandel::platform
