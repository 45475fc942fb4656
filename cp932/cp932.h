// CP932 (Shift-JIS) byte strings: the program's one conversion to and from UTF-8 (iconv's CP932, so
// the settings file, the dialogs and the clock agree on every byte) and cuts that never split a character.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kirandel {

// A byte that opens a double-byte CP932 character (the byte after it belongs to the same character).
constexpr bool IsCp932LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Length of the longest prefix of `text` of at most `maxBytes` bytes that ends on a character boundary.
// A lead byte at the very end of `text` (a broken character) counts as one byte.
std::size_t Cp932FitLength(std::string_view text, std::size_t maxBytes);

// That prefix itself.
inline std::string_view Cp932Prefix(std::string_view text, std::size_t maxBytes) {
    return text.substr(0, Cp932FitLength(text, maxBytes));
}

// Cuts `text` in place to at most `maxBytes` bytes without splitting a character.
void CutCp932(std::string& text, std::size_t maxBytes);

// UTF-8 to CP932; empty when any character has no CP932 form or the input is not UTF-8.
std::optional<std::string> TryCp932FromUtf8(std::string_view utf8);

// UTF-8 to CP932; a character without a CP932 form (or a broken UTF-8 sequence) becomes one "?".
// Some characters have a CP932 form that reads back as a look-alike (U+301C WAVE DASH as 0x8160, read
// back as U+FF5E), as input methods on this desktop produce them.
std::string Cp932FromUtf8(std::string_view utf8);

// CP932 to UTF-8; a character that is not CP932 becomes one U+FFFD (a lead byte with the byte after it,
// as the cuts count characters), so outside data always converts.
std::string Utf8FromCp932(std::string_view cp932);

} // namespace kirandel
