// The clock text copied to the desktop clipboard.
#pragma once

namespace kirandel {

class ClockWindow;

// The date-and-time text of the shown city composed afresh with its colon (also while the countdown
// caption is on the window), put on the desktop clipboard as text. Nothing is reported.
void CopyTextToClipboard(ClockWindow& window);

} // namespace kirandel
