// CP932 conversions through iconv's CP932 (Microsoft's table), and character-boundary cuts.
#include "cp932/cp932.h"

#include <cerrno>
#include <iconv.h>

namespace kirandel {

std::size_t Cp932FitLength(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text.size();
    }
    std::size_t fit = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const bool pair = IsCp932LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
        const std::size_t width = pair ? 2 : 1;
        if (i + width > maxBytes) {
            break;
        }
        i += width;
        fit = i;
    }
    return fit;
}

void CutCp932(std::string& text, std::size_t maxBytes) {
    text.resize(Cp932FitLength(text, maxBytes));
}

namespace {

enum class From { Utf8, Cp932 };

// Bytes of the one broken character at the start of `input`, as the cuts count characters: a CP932
// lead byte takes the byte after it along; a UTF-8 lead byte its continuation bytes.
std::size_t BrokenCharacterLength(From from, const char* input, std::size_t left) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(input[i]); };
    if (from == From::Cp932) {
        return IsCp932LeadByte(byte(0)) && left > 1 ? 2 : 1;
    }
    std::size_t length = 1;
    while (length < left && (byte(length) & 0xC0) == 0x80) {
        ++length;
    }
    return length;
}

// iconv drops the tag characters U+E0000-U+E007F without a word (F3 A0 80 80 to F3 A0 81 BF); they
// have no CP932 form, so they must be refused like any other such character.
std::size_t BytesBeforeTagCharacter(const char* input, std::size_t left) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(input[i]); };
    for (std::size_t i = 0; i + 3 < left; ++i) {
        if (byte(i) == 0xF3 && byte(i + 1) == 0xA0 && (byte(i + 2) == 0x80 || byte(i + 2) == 0x81) &&
            (byte(i + 3) & 0xC0) == 0x80) {
            return i;
        }
    }
    return left;
}

// The descriptor of a direction, kept per thread and reset to its initial state: opening one costs more
// than converting a clock line (which the clock does every second); descriptors carry shift state and
// are not thread-safe.
iconv_t Descriptor(From from) {
    struct Kept {
        iconv_t cd = reinterpret_cast<iconv_t>(-1);
        ~Kept() {
            if (cd != reinterpret_cast<iconv_t>(-1)) {
                iconv_close(cd);
            }
        }
    };
    thread_local Kept toCp932;
    thread_local Kept fromCp932;
    Kept& kept = from == From::Utf8 ? toCp932 : fromCp932;
    if (kept.cd == reinterpret_cast<iconv_t>(-1)) {
        kept.cd = from == From::Utf8 ? iconv_open("CP932", "UTF-8") : iconv_open("UTF-8", "CP932");
    } else {
        iconv(kept.cd, nullptr, nullptr, nullptr, nullptr);
    }
    return kept.cd;
}

// One conversion. `onInvalid` decides what a character without a form in the target becomes;
// returning false aborts.
template <typename OnInvalid>
bool Convert(From from, std::string_view input, std::string& output, OnInvalid onInvalid) {
    iconv_t cd = Descriptor(from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    output.clear();
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char chunk[256];
    bool ok = true;
    while (inLeft > 0) {
        std::size_t runLeft = from == From::Utf8 ? BytesBeforeTagCharacter(in, inLeft) : inLeft;
        if (runLeft > 0) {
            const std::size_t run = runLeft;
            char* out = chunk;
            std::size_t outLeft = sizeof chunk;
            const std::size_t rc = iconv(cd, &in, &runLeft, &out, &outLeft);
            output.append(chunk, sizeof chunk - outLeft);
            inLeft -= run - runLeft;
            if (rc != static_cast<std::size_t>(-1) || errno == E2BIG) {
                continue;
            }
        }
        // EILSEQ, or EINVAL (a sequence cut short by the end), or a tag character: one character gives
        // way, whole.
        if (!onInvalid(output)) {
            ok = false;
            break;
        }
        const std::size_t skip = runLeft == 0 ? 4 : BrokenCharacterLength(from, in, inLeft);
        in += skip;
        inLeft -= skip;
    }
    return ok;
}

} // namespace

std::optional<std::string> TryCp932FromUtf8(std::string_view utf8) {
    std::string result;
    if (!Convert(From::Utf8, utf8, result, [](std::string&) { return false; })) {
        return std::nullopt;
    }
    return result;
}

std::string Cp932FromUtf8(std::string_view utf8) {
    std::string result;
    Convert(From::Utf8, utf8, result, [](std::string& out) {
        out += '?';
        return true;
    });
    return result;
}

std::string Utf8FromCp932(std::string_view cp932) {
    std::string result;
    Convert(From::Cp932, cp932, result, [](std::string& out) {
        out += "\xEF\xBF\xBD";
        return true;
    });
    return result;
}

} // namespace kirandel
