// ConfirmMessage and WarningMessage: the string loaded into 256 bytes, a beep, the box.
#include "message_boxes.h"

#include "cp932/cp932.h"
#include "platform/message_box.h"
#include "resources/string_table.h"

#include <string>

namespace kirandel {

namespace {

// The string as it fits a 256-byte buffer.
std::string LoadString(std::uint16_t id) {
    std::string text = Cp932FromUtf8(resources::StringTableText(id));
    CutCp932(text, 255);
    return text;
}

} // namespace

int ConfirmMessage(QWidget* owner, std::uint16_t stringId, std::string_view caption) {
    const std::string text = LoadString(stringId);
    platform::MessageBeep(0);
    return platform::MessageBox(owner, text, caption, platform::MB_YESNO | platform::MB_ICONQUESTION);
}

void WarningMessage(QWidget* owner, std::uint16_t stringId, std::string_view caption) {
    const std::string text = LoadString(stringId);
    platform::MessageBeep(0);
    platform::MessageBox(owner, text, caption, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

} // namespace kirandel
