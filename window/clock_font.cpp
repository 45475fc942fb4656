// Font families from the toolkit, names kept as CP932.
#include "clock_font.h"

#include "clock_paint.h"
#include "clock_window.h"
#include "platform/fonts.h"
#include "platform/text_codec.h"

namespace kirandel {

void CollectFontFamilies(FontFamilyList& list) {
    list.names.clear();
    for (const QString& family : platform::InstalledFontFamilies()) {
        if (family.startsWith(QLatin1Char('@'))) {
            continue;
        }
        const std::optional<std::string> name = platform::ToCp932(family);
        if (!name || name->empty() || name->size() > kFaceNameMaxBytes) {
            continue;
        }
        if (list.names.size() == kFontFamilySlots) {
            break;
        }
        list.names.push_back(*name);
    }
}

void FreeFontFamilies(FontFamilyList& list) {
    list.names.clear();
    list.names.shrink_to_fit();
}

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
