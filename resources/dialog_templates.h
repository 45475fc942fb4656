// KIRANDEL's dialog templates, as the dialog manager builds them.
#pragma once

#include "platform/dialogs/dialog_template.h"

#include <string_view>

namespace kirandel::resources {

// The font every template names.
inline constexpr std::string_view kDialogFont = "ＭＳ ゴシック";
inline constexpr std::int16_t kDialogFontPoints = 10;

extern const platform::DialogTemplate SetupDialog;
extern const platform::DialogTemplate FormDialog;
extern const platform::DialogTemplate LocalDialog;
extern const platform::DialogTemplate UpdateDialog;
extern const platform::DialogTemplate AlarmDialog;
extern const platform::DialogTemplate ChimeDialog;
extern const platform::DialogTemplate TimerDialog;
extern const platform::DialogTemplate SoundDialog;
extern const platform::DialogTemplate AboutBox;

// By resource name; null for a name the program does not have.
const platform::DialogTemplate* FindDialogTemplate(std::string_view name);

} // namespace kirandel::resources
