// Fuzzes the melody interpreter and PlayBeepMelody with arbitrary melody text.
//
// Checked on every input: the text is never read past its end (the sanitizers watch the exact
// buffer); at most 64 notes, no more than the note letters before the first zero byte; every note
// goes to the voice between its opening and its start, and the voice is always closed.
#include "events/melody.h"
#include "events/sound_player.h"
#include "tests/fuzz/fuzz_check.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace kirandel;

using fuzz::Check;

class CountingDevice final : public SoundDevice {
public:
    std::vector<char> calls; // o, n, s, w, p, c
    void OpenSound() override { calls.push_back('o'); }
    void SetVoiceNote(std::int16_t, std::int16_t) override { calls.push_back('n'); }
    void StartSound() override { calls.push_back('s'); }
    void WaitSoundState() override { calls.push_back('w'); }
    void StopSound() override { calls.push_back('p'); }
    void CloseSound() override { calls.push_back('c'); }
    void PlayWave(const std::string&) override { calls.push_back('x'); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const MelodyNoteList list = ParseMelody(text);
    const std::string_view played = text.substr(0, text.find('\0'));
    const auto letters = static_cast<std::size_t>(std::count_if(played.begin(), played.end(), [](char c) {
        return std::string_view("CDEFGABcdefgab").find(c) != std::string_view::npos;
    }));
    Check(list.Count <= kMelodyNoteLimit, "at most 64 notes");
    Check(list.Count <= letters, "no more notes than note letters");
    Check(list.Count == std::min(letters, kMelodyNoteLimit) || played.find_first_of("Oo") != played.npos,
          "every note letter is a note unless an octave letter consumed one");

    CountingDevice device;
    PlayBeepMelody(device, text);
    std::vector<char> expected = {'o'};
    expected.insert(expected.end(), list.Count, 'n');
    expected.insert(expected.end(), {'s', 'w', 'p', 'c'});
    Check(device.calls == expected, "open, the notes, start, wait, stop, close");
    return 0;
}
