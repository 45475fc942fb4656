// The two message boxes whose texts come from the string table.
#pragma once

#include <cstdint>
#include <string_view>

class QWidget;

namespace kirandel {

// A beep, then a Yes/No box with the question icon: IDYES or IDNO. The caption is CP932.
int ConfirmMessage(QWidget* owner, std::uint16_t stringId, std::string_view caption);

// A beep, then an OK box with the exclamation icon.
void WarningMessage(QWidget* owner, std::uint16_t stringId, std::string_view caption);

} // namespace kirandel
