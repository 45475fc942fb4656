// The voice's synthesizer checked in memory: pitch by zero crossings, note and sound lengths, fades.
#include "platform/sound/tone_synth.h"

#include "tests/support/recording_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

namespace kirandel::platform {
namespace {

using kirandel::testing::FindTones;

double Seconds(std::size_t samples, int rate) {
    return static_cast<double>(samples) / rate;
}

// Value 58 is the A of 440 Hz and each step multiplies the frequency by the twelfth root of 2.
// Value 70 is 12 steps up, so 880 Hz; value 49 is 9 steps down, so 440 * 2^(-9/12) = 261.626 Hz.
TEST(ToneSynth, EqualTemperamentFromA440) {
    EXPECT_DOUBLE_EQ(ToneFrequency(58), 440.0);
    EXPECT_DOUBLE_EQ(ToneFrequency(70), 880.0);
    EXPECT_NEAR(ToneFrequency(49), 261.626, 0.001); // middle C, the default octave's C
    EXPECT_NEAR(ToneFrequency(61), 523.251, 0.001); // the default melody's C5
    EXPECT_NEAR(ToneFrequency(1), 16.352, 0.001);
    EXPECT_NEAR(ToneFrequency(84), 1975.533, 0.001);
}

TEST(ToneSynth, RefusesValuesOutsideTheVoiceAndLengthZero) {
    // The values 0 and 85 lie just outside the playable range 1 to 84, whose two ends are played
    // in the melody test below. A length must be above zero, as it divides the note's time.
    const Tone refused[] = {{0, 16}, {85, 16}, {481, 16}, {-11, 16}, {61, 0}, {61, -4}};
    for (const Tone& tone : refused) {
        EXPECT_FALSE(IsPlayableTone(tone)) << tone.Value << "/" << tone.Length;
    }
    const Tone melody[] = {{0, 16}, {61, 24}, {481, 16}, {61, 0}, {62, 24}};
    const RenderedTones rendered = RenderTones(melody);
    ASSERT_EQ(rendered.Spans.size(), 2u); // refused notes take no time
    // The refused {481, 16} and {61, 0} stand between the two kept notes, so the second span must
    // begin right where the first one ends.
    EXPECT_EQ(rendered.Spans[1].Start, rendered.Spans[0].Total);
    EXPECT_TRUE(RenderTones(std::span(refused)).Samples.empty());
}

// A melody over the voice's range and lengths; each note measured as a test of recorded sound would.
TEST(ToneSynth, MelodyHasItsPitchesAndLengthsWithinOnePercent) {
    const std::vector<Tone> melody = {{61, 24}, {61, 24}, {1, 4},   {13, 8}, {37, 16}, {49, 2},
                                      {58, 4},  {70, 8},  {84, 32}, {75, 1}, {66, 12}, {40, 6}};
    // At 44100 Hz some notes are not a whole number of samples, such as 2 * 44100 / 32 = 2756.25,
    // so this rate exercises the rounding.
    for (const int rate : {kToneSampleRate, 44100}) {
        const RenderedTones rendered = RenderTones(melody, rate);
        ASSERT_EQ(rendered.Spans.size(), melody.size());
        // Silence between the notes keeps each one apart; the fades stay under the threshold.
        const auto tones = FindTones(rendered.Samples, rate, 200, 2);
        ASSERT_EQ(tones.size(), melody.size()) << rate;
        double noteStart = 0;
        for (std::size_t i = 0; i < melody.size(); ++i) {
            // A length divides a whole note of 2 seconds: 4 lasts half a second. The tone sounds
            // for 7/8 of that time and the rest is silence.
            const double seconds = 2.0 / melody[i].Length;
            const ToneSpan& span = rendered.Spans[i];
            // The start may be off by one sample at most, however many notes came before, so
            // rounding errors must not add up along the melody.
            EXPECT_NEAR(Seconds(span.Start, rate), noteStart, 1.0 / rate) << i;
            EXPECT_NEAR(Seconds(span.Total, rate), seconds, seconds * 0.01) << i;
            EXPECT_NEAR(Seconds(span.Sounding, rate), seconds * 7 / 8, seconds * 7 / 8 * 0.01) << i;
            EXPECT_NEAR(Seconds(tones[i].Length, rate), seconds * 7 / 8, seconds * 7 / 8 * 0.01) << i;
            const double expected = ToneFrequency(melody[i].Value);
            EXPECT_NEAR(tones[i].Frequency, expected, expected * 0.01) << i << " at " << rate;
            noteStart += seconds;
        }
        EXPECT_NEAR(Seconds(rendered.Samples.size(), rate), noteStart, noteStart * 0.01);
    }
}

TEST(ToneSynth, DefaultMelodyIsFiveSeparateTonesOf73Milliseconds) {
    const std::vector<Tone> melody(5, Tone{61, 24});
    const RenderedTones rendered = RenderTones(melody);
    for (const ToneSpan& span : rendered.Spans) {
        EXPECT_EQ(span.Total, 4000u);    // 83.3 ms
        EXPECT_EQ(span.Sounding, 3500u); // 72.9 ms, then 10.4 ms of silence
        // Spans count in samples from the start of the buffer, so Start serves directly as an
        // offset.
        const auto begin = rendered.Samples.begin() + static_cast<std::ptrdiff_t>(span.Start);
        EXPECT_TRUE(std::all_of(begin + 3500, begin + 4000, [](std::int16_t s) { return s == 0; }));
    }
}

TEST(ToneSynth, EdgesFadeInAndOutAgainstClicks) {
    const Tone tone[] = {{58, 4}};
    const RenderedTones rendered = RenderTones(tone);
    const auto& s = rendered.Samples;
    // The largest positive sample is the yardstick for the checks below, which take absolute
    // values because a sample may fall in either half of the wave.
    const int peak = *std::max_element(s.begin(), s.end());
    const std::size_t fade = static_cast<std::size_t>(kToneFadeSeconds * kToneSampleRate);
    const std::size_t end = rendered.Spans[0].Sounding;
    EXPECT_NEAR(peak, kToneAmplitude * 32767, 1);
    EXPECT_LT(std::abs(s[0]), peak / 50);
    EXPECT_LT(std::abs(s[end - 1]), peak / 50);
    EXPECT_NEAR(std::abs(s[fade / 2]), peak / 2, peak / 20);
    // One sample past the fade-in and one before the fade-out must be at exactly full level. This
    // relies on a wave that holds its magnitude between the fades and changes just its sign; with
    // a sine these positions could fall anywhere on the curve.
    EXPECT_EQ(std::abs(s[fade + 1]), peak);
    EXPECT_EQ(std::abs(s[end - fade - 2]), peak);
}

TEST(ToneSynth, ShortestLengthStillRenders) {
    // The largest 16-bit length gives 2 * 48000 / 32767 = 2.93 samples, which rounds to 3; the
    // sounding part must not round down to nothing.
    const Tone tone[] = {{61, 32767}};
    const RenderedTones rendered = RenderTones(tone);
    ASSERT_EQ(rendered.Spans.size(), 1u);
    EXPECT_EQ(rendered.Spans[0].Total, 3u); // 61 microseconds
    EXPECT_GT(rendered.Spans[0].Sounding, 0u);
}

} // namespace
} // namespace kirandel::platform
