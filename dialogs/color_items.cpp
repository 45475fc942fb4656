// Colour swatches and their frames, drawn ring by ring.
#include "dialogs/color_items.h"

#include "platform/dialogs/dialog_paint.h"

namespace kirandel {

using platform::DrawItemStruct;

// With d = -3 on an item spanning 0 to 20, the swatch covers 3 to 17, its black frame lies just
// inside that, and the ring (d = -2) spans 2 to 18, clear of the swatch.
void DrawColorItem(const DrawItemStruct& item, std::int16_t d) {
    const platform::Rect swatch = platform::InflateRect(item.rcItem, d);
    platform::FillRect(item.hDC, swatch, item.itemData);
    // Comes after the fill, which covers the same rectangle and would otherwise paint over the
    // frame.
    platform::FrameRect(item.hDC, swatch, platform::BLACK_BRUSH);
    // Both frames fall on the ring just outside the swatch's frame; the focus frame decides its colour.
    const auto ring = static_cast<std::int16_t>(d + 1);
    DrawSelectionFrame(item, ring);
    DrawFocusFrame(item, ring);
}

void DrawSelectionFrame(const DrawItemStruct& item, std::int16_t d) {
    const bool selected = (item.itemState & platform::ODS_SELECTED) != 0;
    // An unselected item is painted too: the window colour wipes out a black frame left from
    // before.
    platform::FrameRect(item.hDC, platform::InflateRect(item.rcItem, d),
                        selected ? platform::BLACK_BRUSH : platform::WindowColor());
}

void DrawFocusFrame(const DrawItemStruct& item, std::int16_t d) {
    const bool focused = (item.itemState & platform::ODS_FOCUS) != 0;
    platform::FrameRect(item.hDC, platform::InflateRect(item.rcItem, d),
                        focused ? platform::GRAY_BRUSH : platform::WindowColor());
}

bool AnswerColorItemDraw(const DrawItemStruct& item) {
    switch (item.itemAction) {
    case platform::ODA_DRAWENTIRE:
        DrawColorItem(item, -3);
        break;
    case platform::ODA_SELECT:
        // d = 0 puts the frame on the edge of the item rectangle, so the swatch need not be
        // redrawn.
        DrawSelectionFrame(item, 0);
        break;
    case platform::ODA_FOCUS:
        DrawFocusFrame(item, 0);
        break;
    default:
        break;
    }
    return true;
}

} // namespace kirandel
