// Texts of dialog controls: the program's UTF-8 and mnemonics for the toolkit. Their CP932 forms come from
// text_codec.h.
#pragma once

#include "platform/text_codec.h"

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

namespace kirandel::platform {

// A UTF-8 text of the program's own (a template's name, caption, font or control text, a help file).
QString FromUtf8(std::string_view text);

// The Japanese two-way mnemonic (0x1E, Latin letter, 0x1F, kana) becomes "&" before the letter;
// "&" mnemonics stay as they are. Menus and controls show their texts through this.
QString MnemonicText(const QString& text);

// The letter a control's "&" marks, upper case; null when there is none.
QChar MnemonicLetter(const QString& toolkitText);

// Loads the toolkit's own Japanese texts (the edit fields' menus, the file dialog's tips and columns)
// once, where they are installed; elsewhere they stay English and the program's own stay Japanese.
void UseJapaneseToolkitTexts();

} // namespace kirandel::platform
