// CopyTextToClipboard.
#include "window/clipboard.h"

#include "core/display_text.h"
#include "platform/text_codec.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kirandel {

void CopyTextToClipboard(const ClockSettings& settings, const TimeSource& clock) {
    ClipboardTextBuffer buffer;
    const std::string& text = ComposeClipboardText(
        settings.Form, ShownCity(settings.CityTable, settings.CurrentCity), clock, buffer);
    // The desktop's clipboard holds Unicode text; other programs read it in their own encoding.
    if (QClipboard* clipboard = QGuiApplication::clipboard(); clipboard != nullptr) {
        clipboard->setText(platform::FromCp932(text), QClipboard::Clipboard);
    }
}

} // namespace kirandel
