// The voice's tones as samples: square waves in equal temperament, computed in memory. No Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kirandel::platform {

// One queued note: value in semitones (58 is the A of 440 Hz), length the reciprocal of its
// duration in whole notes.
struct Tone {
    std::int16_t Value = 0;
    std::int16_t Length = 0;
};

inline constexpr int kToneSampleRate = 48000;
inline constexpr std::int16_t kLowestToneValue = 1;   // C of octave 0
inline constexpr std::int16_t kHighestToneValue = 84; // B of octave 6
inline constexpr double kToneFadeSeconds = 0.0015;    // against clicks at each edge
inline constexpr double kToneAmplitude = 0.3;         // of full scale; a square wave is loud

// Whether the voice plays it at all: a value in 1-84 and a positive length. Refused notes are not
// heard and take no time.
constexpr bool IsPlayableTone(Tone tone) {
    return tone.Value >= kLowestToneValue && tone.Value <= kHighestToneValue && tone.Length > 0;
}

double ToneFrequency(std::int16_t value);

// A whole note lasts 2 s (120 quarter notes a minute), so a note of length L lasts 2 / L s.
double ToneSeconds(std::int16_t length);

// Where one tone lies in the rendered samples.
struct ToneSpan {
    std::size_t Start = 0;    // first sample
    std::size_t Sounding = 0; // samples of sound: the first 7/8 of the note
    std::size_t Total = 0;    // samples up to the next note's start
};

struct RenderedTones {
    std::vector<std::int16_t> Samples; // mono
    std::vector<ToneSpan> Spans;       // one per playable tone, in order
};

// The tones one after another at `sampleRate` samples a second.
RenderedTones RenderTones(std::span<const Tone> tones, int sampleRate = kToneSampleRate);

} // namespace kirandel::platform
