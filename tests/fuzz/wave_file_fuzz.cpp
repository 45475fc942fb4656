// Fuzzes the WAVE reader (DecodeWave) with arbitrary file bytes: a WAVE file is whatever the user names.
//
// Checked on every input: the file is never read past its end (the sanitizers watch the exact buffer);
// a sound has a rate, channels and whole frames an output takes, and no more bytes than the file (a
// third more where 24-bit samples were widened, their low bytes zero); an unknown chunk put first
// changes nothing; the sound written as a plain WAVE file reads back the same.
#include "platform/sound/wave_file.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace kirandel::platform;

using kirandel::fuzz::Check;

std::string Le(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
    }
    return out;
}

std::uint32_t SampleBytes(SampleEncoding encoding) {
    switch (encoding) {
    case SampleEncoding::UInt8:
        return 1;
    case SampleEncoding::Int16:
        return 2;
    case SampleEncoding::Int32:
    case SampleEncoding::Float32:
        return 4;
    }
    return 0;
}

// The plain file of a sound: the "fmt " chunk of 16 bytes and the data chunk.
std::string PlainFile(const WaveSound& sound) {
    const std::uint32_t bits = SampleBytes(sound.Encoding) * 8;
    const auto channels = static_cast<std::uint32_t>(sound.Channels);
    const auto rate = static_cast<std::uint32_t>(sound.SampleRate);
    const std::uint32_t align = channels * bits / 8;
    const std::string format = Le(sound.Encoding == SampleEncoding::Float32 ? 3 : 1, 2) + Le(channels, 2) +
                               Le(rate, 4) + Le(rate * align, 4) + Le(align, 2) + Le(bits, 2);
    std::string chunks = "fmt " + Le(16, 4) + format;
    chunks += "data" + Le(static_cast<std::uint32_t>(sound.Bytes.size()), 4) + sound.Bytes;
    if (sound.Bytes.size() % 2 != 0) {
        chunks.push_back('\0');
    }
    return "RIFF" + Le(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

bool Same(const std::optional<WaveSound>& a, const std::optional<WaveSound>& b) {
    if (!a || !b) {
        return a.has_value() == b.has_value();
    }
    return a->SampleRate == b->SampleRate && a->Channels == b->Channels && a->Encoding == b->Encoding &&
           a->Bytes == b->Bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const std::optional<WaveSound> sound = DecodeWave(file);

    if (size >= 12) {
        std::string withJunk(file);
        withJunk.insert(12, std::string("JUNK\x03\0\0\0abc\0", 12));
        Check(Same(DecodeWave(withJunk), sound), "an unknown chunk first changes nothing");
    }
    if (!sound) {
        return 0;
    }
    Check(file.substr(0, 4) == "RIFF" && file.substr(8, 4) == "WAVE", "a RIFF WAVE file");
    Check(sound->SampleRate >= 1000 && sound->SampleRate <= 384000, "a rate an output takes");
    Check(sound->Channels >= 1 && sound->Channels <= 8, "one to eight channels");
    const std::size_t frame = static_cast<std::size_t>(sound->Channels) * SampleBytes(sound->Encoding);
    Check(!sound->Bytes.empty() && sound->Bytes.size() % frame == 0, "whole frames, at least one");
    Check(sound->FrameCount() == sound->Bytes.size() / frame, "FrameCount");
    // Only Int32 may come from widened 24-bit samples; those are the only bytes not taken as they are.
    if (sound->Bytes.size() > size) {
        Check(sound->Encoding == SampleEncoding::Int32 && sound->Bytes.size() / 4 * 3 <= size,
              "no more samples than the file holds");
        for (std::size_t i = 0; i < sound->Bytes.size(); i += 4) {
            Check(sound->Bytes[i] == '\0', "a widened sample's low byte is zero");
        }
    }
    Check(Same(DecodeWave(PlainFile(*sound)), sound), "the sound as a plain file reads back");
    return 0;
}
