// WAVE files decoded in memory: the PCM and float kinds that sound cards play as they are. No Qt.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kirandel::platform {

enum class SampleEncoding { UInt8, Int16, Int32, Float32 };

// Interleaved frames, little-endian, ready for an audio output.
struct WaveSound {
    int SampleRate = 0;
    int Channels = 0;
    SampleEncoding Encoding = SampleEncoding::Int16;
    std::string Bytes;

    std::size_t FrameCount() const;
};

// Files larger than this are not loaded; a system sound is never that long.
inline constexpr std::size_t kMaxWaveFileBytes = 64u << 20;

// PCM of 8, 16, 24 (widened to 32) or 32 bits and 32-bit float, plain or in the extensible header, any
// chunk order; a data chunk cut short plays what is there. Empty for anything else or no frames.
std::optional<WaveSound> DecodeWave(std::string_view file);

std::optional<WaveSound> ReadWaveFile(const std::filesystem::path& path);

} // namespace kirandel::platform
