// CP932 bytes <-> QString at the toolkit's edge, through the program's one CP932 conversion (cp932/).
#pragma once

#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kirandel::platform {

// Bytes that are not CP932 show as U+FFFD.
QString FromCp932(std::string_view bytes);

// FromCp932(after), made from `beforeText` = FromCp932(before) where the two differ only in ASCII
// characters (a clock's second ticking): those are the same in both forms, so nothing is converted.
// Nothing when they differ otherwise (another length, a double-byte character).
std::optional<QString> FromCp932Changed(std::string_view before, const QString& beforeText,
                                        std::string_view after);

// Empty when a character has no CP932 form (such a character is refused where it is typed).
std::optional<std::string> ToCp932(const QString& text);

// CP932 bytes of `text`; a character without a CP932 form becomes "?".
std::string Cp932Lossy(const QString& text);

// Bytes `text` takes in CP932; a character without a CP932 form counts as one.
std::size_t Cp932Bytes(const QString& text);

// `bytes` cut to at most `maxBytes` without splitting a double-byte character.
std::string CutCp932Bytes(std::string_view bytes, std::size_t maxBytes);

} // namespace kirandel::platform
