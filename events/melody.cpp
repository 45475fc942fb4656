// The melody interpreter: one command per byte, octave/length/transposition as running state.
#include "events/melody.h"

namespace kirandel {
namespace {

// Semitone of each note letter within its octave, 0 for a byte that is no note letter.
constexpr int NoteStep(unsigned char byte) {
    switch (byte | 0x20) { // lower case; no other command byte maps onto a letter
    case 'c':
        return 1;
    case 'd':
        return 3;
    case 'e':
        return 5;
    case 'f':
        return 6;
    case 'g':
        return 8;
    case 'a':
        return 10;
    case 'b':
        return 12;
    default:
        return 0;
    }
}

static_assert(NoteStep('C') == 1 && NoteStep('b') == 12 && NoteStep('H') == 0 && NoteStep('#') == 0);

// The state is 16-bit as the voice takes it; sums wrap rather than overflow.
constexpr std::int16_t Wrap16(int value) {
    return static_cast<std::int16_t>(value);
}

} // namespace

MelodyNoteList ParseMelody(std::string_view text) {
    if (const auto zero = text.find('\0'); zero != std::string_view::npos) {
        text = text.substr(0, zero);
    }
    MelodyNoteList list;
    std::int16_t octave = 4;
    std::int16_t length = 16;
    std::int16_t transposition = 0;
    std::size_t i = 0;
    while (i < text.size() && list.Count < kMelodyNoteLimit) {
        const auto byte = static_cast<unsigned char>(text[i++]);
        if (const int step = NoteStep(byte); step != 0) {
            list.Notes[list.Count++] = {Wrap16(octave * 12 + transposition + step), length};
            continue;
        }
        switch (byte) {
        case '+':
        case '-':
            if (list.Count > 0) {
                MelodyNote& last = list.Notes[list.Count - 1];
                last.Value = Wrap16(last.Value + (byte == '+' ? 1 : -1));
                last.Length = length;
            }
            break;
        case 'O':
        case 'o':
            // The next byte is the octave whatever it is, but never the end of the text.
            if (i < text.size()) {
                octave = Wrap16(static_cast<unsigned char>(text[i++]) - '0');
            }
            break;
        case 'T':
        case 't': {
            std::uint16_t number = 0;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
                number = static_cast<std::uint16_t>(number * 10u + static_cast<unsigned>(text[i++] - '0'));
            }
            length = static_cast<std::int16_t>(number);
            break;
        }
        case '<':
            transposition = Wrap16(transposition - 12);
            break;
        case '>':
            transposition = Wrap16(transposition + 12);
            break;
        default: // blanks, punctuation, stray digits, other letters, every byte of 0x80 and above
            break;
        }
    }
    return list;
}

} // namespace kirandel
