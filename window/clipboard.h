// The clock text copied to the desktop clipboard.
#pragma once

#include "core/time_source.h"
#include "settings/clock_settings.h"

namespace kirandel {

// The date-and-time text of the shown city composed afresh with its colon (also while the countdown
// caption is on the window), put on the desktop clipboard as text. Nothing is reported.
void CopyTextToClipboard(const ClockSettings& settings, const TimeSource& clock);

} // namespace kirandel
