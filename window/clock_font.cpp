// The clock font from a CP932 face name.
#include "clock_font.h"

#include "clock_paint.h"
#include "clock_window.h"
#include "platform/fonts.h"
#include "platform/text_codec.h"

namespace kirandel {

QFont CreateClockFont(std::string_view FontName) {
    return platform::FontOfFamily(platform::FromCp932(FontName), ClockFontPixelHeight());
}

const QFont& ClockFont(ClockWindow& window, std::string_view FontName) {
    if (!FontName.empty()) {
        window.CurrentClockFont() = CreateClockFont(FontName);
    }
    return window.CurrentClockFont();
}

} // namespace kirandel
