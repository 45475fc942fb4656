// Texts of dialog controls: mnemonics for the toolkit and CP932 bytes cut to a field's size.
#pragma once

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

namespace kirandel::platform {

// The Japanese two-way mnemonic (0x1E, Latin letter, 0x1F, kana) becomes "&" before the letter;
// "&" mnemonics stay as they are. Menus and controls show their texts through this.
QString MnemonicText(const QString& text);

// The letter a control's "&" marks, upper case; null when there is none.
QChar MnemonicLetter(const QString& toolkitText);

// CP932 bytes of `text`; a character without a CP932 form becomes "?".
std::string Cp932Lossy(const QString& text);

// Bytes `text` takes in CP932; a character without a CP932 form counts as one.
std::size_t Cp932Bytes(const QString& text);

// `bytes` cut to at most `maxBytes` without splitting a double-byte character.
std::string CutCp932Bytes(std::string_view bytes, std::size_t maxBytes);

} // namespace kirandel::platform
