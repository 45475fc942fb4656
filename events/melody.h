// The melody language of BeepForm: text in, the list of notes for the voice out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kirandel {

// Notes a melody holds at most; the rest of its text is ignored.
inline constexpr std::size_t kMelodyNoteLimit = 64;

// Value counts semitones (C of octave o is 12 * o + 1); Length is the reciprocal of the duration in
// whole notes. Neither is checked here: the device refuses what it cannot play.
struct MelodyNote {
    std::int16_t Value = 0;
    std::int16_t Length = 0;

    bool operator==(const MelodyNote&) const = default;
};

struct MelodyNoteList {
    std::array<MelodyNote, kMelodyNoteLimit> Notes{};
    std::size_t Count = 0;

    const MelodyNote* begin() const { return Notes.data(); }
    const MelodyNote* end() const { return Notes.data() + Count; }
};

// Reads the text up to its end or its first zero byte. A `+` or `-` before the first note does
// nothing; an `O` as the last byte leaves the octave as it was.
MelodyNoteList ParseMelody(std::string_view text);

} // namespace kirandel
