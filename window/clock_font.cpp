// The clock font from a CP932 face name.
#include "window/clock_font.h"

#include "platform/desktop/fonts.h"
#include "platform/text_codec.h"
#include "window/clock_sizing.h"

namespace kirandel {

namespace {

// The line may take the client area, the window less its border above and below: centred there as
// DT_VCENTER centres it, a taller line puts its descenders on the border.
int ClockLineRoom() {
    return ClockWindowSize(0).height - 2;
}

} // namespace

QFont CreateClockFont(std::string_view FontName) {
    return platform::FontOfFamily(platform::FromCp932(FontName), ClockFontPixelHeight(), ClockLineRoom());
}

const QFont& ClockFont(ClockState& state, std::string_view FontName) {
    if (!FontName.empty()) {
        state.clockFont = CreateClockFont(FontName);
    }
    return state.clockFont;
}

} // namespace kirandel
