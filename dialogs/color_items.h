// The owner-drawn colour items of the environment dialog's colour lists.
#pragma once

#include "platform/dialogs/dialog_messages.h"

#include <cstdint>

namespace kirandel {

// Each works on the item rectangle grown by d on every side (shrunk for negative d).
// A swatch of the item's colour framed in black, then the selection and focus frames one pixel out.
void DrawColorItem(const platform::DrawItemStruct& item, std::int16_t d);
// Black when the item is selected, else the window colour.
void DrawSelectionFrame(const platform::DrawItemStruct& item, std::int16_t d);
// Gray when the item has the focus, else the window colour.
void DrawFocusFrame(const platform::DrawItemStruct& item, std::int16_t d);

// The answer to WM_DRAWITEM for a colour item, by its action: a full draw shrunk by 3, a selection or
// focus change on the outermost ring. Returns TRUE.
bool AnswerColorItemDraw(const platform::DrawItemStruct& item);

} // namespace kirandel
