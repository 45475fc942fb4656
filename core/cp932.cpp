// CP932 conversions through iconv, and character-boundary cuts.
#include "cp932.h"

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

// One conversion with a fresh descriptor: iconv descriptors carry shift state and are not thread-safe.
// `onInvalid` decides what an unconvertible input byte becomes; returning false aborts the conversion.
template <typename OnInvalid>
bool Convert(const char* to, const char* from, std::string_view input, std::string& output,
             OnInvalid onInvalid) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    output.clear();
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char chunk[256];
    bool ok = true;
    while (inLeft > 0) {
        char* out = chunk;
        std::size_t outLeft = sizeof chunk;
        const std::size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
        output.append(chunk, sizeof chunk - outLeft);
        if (rc != static_cast<std::size_t>(-1)) {
            continue;
        }
        if (errno == E2BIG) {
            continue;
        }
        // EILSEQ or EINVAL (a truncated sequence at the end): let the caller decide.
        if (!onInvalid(output)) {
            ok = false;
            break;
        }
        // Skip one input byte; UTF-8 input skips the whole broken sequence's continuation bytes too.
        ++in;
        --inLeft;
        while (inLeft > 0 && std::string_view(from) == "UTF-8" &&
               (static_cast<unsigned char>(*in) & 0xC0) == 0x80) {
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return ok;
}

} // namespace

std::optional<std::string> TryCp932FromUtf8(std::string_view utf8) {
    std::string result;
    if (!Convert("CP932", "UTF-8", utf8, result, [](std::string&) { return false; })) {
        return std::nullopt;
    }
    return result;
}

std::string Cp932FromUtf8(std::string_view utf8) {
    std::string result;
    Convert("CP932", "UTF-8", utf8, result, [](std::string& out) {
        out += '?';
        return true;
    });
    return result;
}

std::string Utf8FromCp932(std::string_view cp932) {
    std::string result;
    Convert("UTF-8", "CP932", cp932, result, [](std::string& out) {
        out += "\xEF\xBF\xBD";
        return true;
    });
    return result;
}

} // namespace kirandel
