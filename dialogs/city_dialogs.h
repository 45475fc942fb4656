// The city list LocalDialog and the city edit dialog UpdateDialog it opens for one record.
#pragma once

#include "core/cities.h"
#include "core/time_source.h"
#include "dialogs/dialog_context.h"
#include "platform/dialogs/dialog.h"
#include "resources/control_ids.h"
#include "settings/clock_settings.h"

#include <cstdint>
#include <string>

namespace kirandel {

// Refresh: wParam 1 rebuilds the list of names first, 0 does not.
inline constexpr unsigned kRefreshCityList = 0x0401; // WM_USER + 1

// What LocalDialog keeps while it is open. It holds no copy of the table: every accepted edit and
// every confirmed delete changes the settings' CityTable at once, and stays after Cancel.
struct LocalDialogState {
    ClockSettings& settings; // CityTable edited in place; CurrentCity set by OK
    const TimeSource& clock; // for whether a city's daylight saving is in force now
    std::int16_t selected = 0;
};

// The list of cities in use with three lines on the selected one; Add, Change, Delete; OK sets
// CurrentCity to the selection and ends with 1; Cancel and Help end with 0.
bool LocalDialogProc(LocalDialogState& state, platform::Dialog& dialog,
                     const platform::DialogMessage& message);

// What UpdateDialog keeps: a working copy of the record it was opened on, which follows the offset,
// month and day fields at every change; the record itself changes only at an accepted OK.
struct UpdateDialogState {
    CityRecord copy;
    CityRecord* record = nullptr;
    std::string title; // CP932, also the caption of the warnings
    int fullWidth = 0; // the full size inside the frame, taken right after centring
    int fullHeight = 0;
};

// Edits one CityRecord (the dialog's parameter); ends with 1 after an accepted OK, 0 otherwise.
bool UpdateDialogProc(UpdateDialogState& state, platform::Dialog& dialog,
                      const platform::DialogMessage& message);

// The three information lines of LocalDialog for `city`, CP932.
struct CityInformation {
    std::string abbreviation;
    std::string offset;
    std::string daylightSaving;
};
CityInformation DescribeCity(const CityRecord& city, bool inForceNow);

// The spin arrows: the offset by 15 minutes within ±1440, months and days by one up to `limit`
// (unsigned, 0 stays 0). Codes other than SB_LINEUP and SB_LINEDOWN leave the value.
std::int16_t SpinOffset(std::int16_t minutes, unsigned code);
std::int16_t SpinMonthOrDay(std::int16_t value, unsigned code, std::uint16_t limit);

// Command 102: LocalDialog on the clock's settings, owned by the clock window. 1 after OK.
std::intptr_t RunLocalDialog(const DialogContext& context);

} // namespace kirandel
