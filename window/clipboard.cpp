// CopyTextToClipboard.
#include "clipboard.h"

#include "clock_window.h"
#include "platform/text_codec.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kirandel {

void CopyTextToClipboard(ClockWindow& window) {
    const ClockSettings& settings = window.Settings();
    ClipboardTextBuffer buffer;
    const std::string& text = ComposeClipboardText(
        settings.Form, ShownCity(settings.CityTable, settings.CurrentCity), window.Clock(), buffer);
    // The desktop's clipboard holds Unicode text; other programs read it in their own encoding.
    if (QClipboard* clipboard = QGuiApplication::clipboard(); clipboard != nullptr) {
        clipboard->setText(platform::FromCp932(text), QClipboard::Clipboard);
    }
}

} // namespace kirandel
