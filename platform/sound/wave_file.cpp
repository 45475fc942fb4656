// The RIFF WAVE reader: walks the chunks, takes "fmt " and "data", refuses what it cannot play.
#include "platform/sound/wave_file.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <system_error>

namespace kirandel::platform {
namespace {

// Turns the bytes of a WAVE file into a sound ready for an output. Reading from disk checks the
// size, loads the file whole and hands it to the decoder, which works on memory alone. The decoder
// first gathers views of the format and sample chunks, then validates the header fields, and only
// then copies or widens the samples. Failure at any step gives an empty optional.
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Builds the value from the highest byte down, so 44 AC 00 00 (hex) gives 0xAC44, 44100. There is
// no bounds check of its own: callers make sure that `at + count` lies within `bytes`.
std::uint32_t Le(std::string_view bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// 24-bit samples become 32-bit ones with the low byte zero, which every output takes.
std::string Widen24(std::string_view data) {
    std::string out;
    out.reserve(data.size() / 3 * 4);
    for (std::size_t i = 0; i + 3 <= data.size(); i += 3) {
        // The zero goes first because the low byte comes first: 01 02 03 becomes 00 01 02 03, the
        // sample times 256, sign kept.
        out.push_back('\0');
        out.append(data.substr(i, 3));
    }
    return out;
}

} // namespace

std::size_t WaveSound::FrameCount() const {
    const std::size_t frame = static_cast<std::size_t>(Channels) * (Encoding == SampleEncoding::UInt8   ? 1
                                                                    : Encoding == SampleEncoding::Int16 ? 2
                                                                                                        : 4);
    return frame == 0 ? 0 : Bytes.size() / frame;
}

std::optional<WaveSound> DecodeWave(std::string_view file) {
    if (file.size() < 12 || file.substr(0, 4) != "RIFF" || file.substr(8, 4) != "WAVE") {
        return std::nullopt;
    }
    std::string_view format;
    std::string_view data;
    bool haveData = false;
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const std::string_view id = file.substr(at, 4);
        // The loop condition leaves room for the 8 header bytes, so this subtraction cannot wrap;
        // a declared size beyond the file is cut to what remains.
        const std::size_t size = std::min<std::size_t>(Le(file, at + 4, 4), file.size() - at - 8);
        const std::string_view body = file.substr(at + 8, size);
        // The first non-empty format chunk counts, but the first data chunk counts even when
        // empty, hence the separate flag.
        if (id == "fmt " && format.empty()) {
            format = body;
        } else if (id == "data" && !haveData) {
            data = body;
            haveData = true;
        }
        at += 8 + size + (size & 1); // chunks are padded to an even length
    }
    if (format.size() < 16 || !haveData) {
        return std::nullopt;
    }
    std::uint32_t tag = Le(format, 0, 2);
    const auto channels = Le(format, 2, 2);
    const auto rate = Le(format, 4, 4);
    const auto blockAlign = Le(format, 12, 2);
    const auto bits = Le(format, 14, 2);
    if (tag == kFormatExtensible && format.size() >= 40) {
        tag = Le(format, 24, 2); // the sub-format GUID starts with the plain tag
    }
    // With at least one channel and 8 bits, a matching `blockAlign` cannot be zero, which the
    // modulo below relies on.
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000 || bits == 0 || bits % 8 != 0 ||
        blockAlign != channels * bits / 8) {
        return std::nullopt;
    }
    WaveSound sound;
    sound.SampleRate = static_cast<int>(rate);
    sound.Channels = static_cast<int>(channels);
    // Drops a trailing partial frame: 10 bytes in frames of 4 keep 8.
    data = data.substr(0, data.size() - data.size() % blockAlign);
    if (tag == kFormatPcm && bits == 8) {
        sound.Encoding = SampleEncoding::UInt8;
    } else if (tag == kFormatPcm && bits == 16) {
        sound.Encoding = SampleEncoding::Int16;
    } else if (tag == kFormatPcm && bits == 24) {
        sound.Encoding = SampleEncoding::Int32;
        sound.Bytes = Widen24(data);
    } else if (tag == kFormatPcm && bits == 32) {
        sound.Encoding = SampleEncoding::Int32;
    } else if (tag == kFormatFloat && bits == 32) {
        sound.Encoding = SampleEncoding::Float32;
    } else {
        return std::nullopt;
    }
    if (bits != 24) {
        sound.Bytes.assign(data);
    }
    if (sound.Bytes.empty()) {
        return std::nullopt;
    }
    return sound;
}

std::optional<WaveSound> ReadWaveFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (error || size > kMaxWaveFileBytes) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        return std::nullopt;
    }
    return DecodeWave(bytes);
}

} // namespace kirandel::platform
