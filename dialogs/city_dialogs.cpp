// The city list and the city edit dialog, working on the settings' city table in place.
#include "dialogs/city_dialogs.h"

#include "core/numbers.h"
#include "cp932/cp932.h"
#include "dialogs/dialog_conventions.h"
#include "dialogs/message_boxes.h"
#include "platform/dialogs/dialog_procedure.h"
#include "platform/dialogs/help.h"
#include "resources/dialog_templates.h"
#include "resources/string_table.h"

#include <QWidget>

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace kirandel {

namespace {

namespace p = platform;

constexpr std::array<std::string_view, 5> kWeekItems{"第１週", "第２週", "第３週", "第４週", "最後の週"};
constexpr std::array<std::string_view, 7> kWeekdayItems{"日曜日", "月曜日", "火曜日", "水曜日",
                                                        "木曜日", "金曜日", "土曜日"};

// The fields take less than the record holds: 60 of a name's 63 bytes, 8 of an abbreviation's 9.
constexpr std::size_t kNameFieldBytes = 60;
constexpr std::size_t kAbbreviationFieldBytes = 8;

constexpr std::int16_t kOffsetStep = 15;
constexpr std::int16_t kOffsetLimit = 1440;
constexpr std::uint16_t kMonthLimit = 12;
constexpr std::uint16_t kDayLimit = 31;

// --- LocalDialog -------------------------------------------------------------------------------------

// The selection names a city in use; otherwise nothing is selected (a CurrentCity that deletions
// left behind, or a table without cities) and no record is touched through it.
bool CitySelected(const LocalDialogState& state) {
    return state.selected >= 0 &&
           static_cast<std::size_t>(state.selected) < CitiesInUse(state.settings.CityTable);
}

bool RefreshCityList(LocalDialogState& state, p::Dialog& dialog, std::uintptr_t rebuild) {
    const CityTable& table = state.settings.CityTable;
    if (rebuild == 1) {
        dialog.ResetContent(kCityList);
        const std::size_t used = CitiesInUse(table);
        for (std::size_t i = 0; i < used; ++i) {
            dialog.AddString(kCityList, table[i].CityName);
        }
        dialog.EnableItem(kCityAddButton, used < kCityCount);
    }
    dialog.SetCurSel(kCityList, state.selected);
    const bool selected = CitySelected(state);
    dialog.EnableItem(kCityDeleteButton, selected && state.selected != 0);
    dialog.EnableItem(kCityChangeButton, selected);
    CityInformation lines;
    if (selected) {
        const CityRecord& city = table[static_cast<std::size_t>(state.selected)];
        lines = DescribeCity(city, CityDaylightSavingNow(city, state.clock));
    }
    dialog.SetItemText(kCityAbbreviationLine, lines.abbreviation);
    dialog.SetItemText(kCityOffsetLine, lines.offset);
    dialog.SetItemText(kCityDaylightLine, lines.daylightSaving);
    return true;
}

void Refresh(p::Dialog& dialog, std::uintptr_t rebuild) {
    dialog.SendDialogMessage(kRefreshCityList, rebuild, 0);
}

// UpdateDialog on one record of the table, owned by the city list.
std::intptr_t EditCity(p::Dialog& dialog, CityRecord& record) {
    UpdateDialogState edit;
    return p::RunDialog(resources::UpdateDialog, &dialog, edit, UpdateDialogProc, &record);
}

bool LocalCommand(LocalDialogState& state, p::Dialog& dialog, int id) {
    CityTable& table = state.settings.CityTable;
    switch (id) {
    case p::IDOK:
        if (CitySelected(state)) {
            state.settings.CurrentCity = state.selected;
        }
        dialog.EndDialog(kDialogAccepted);
        return true;
    case p::IDCANCEL:
        dialog.EndDialog(kDialogCancelled);
        return true;
    case kCityAddButton: {
        const std::size_t added = CitiesInUse(table);
        if (added < kCityCount && EditCity(dialog, table[added]) == kDialogAccepted) {
            state.selected = static_cast<std::int16_t>(added);
            Refresh(dialog, 1);
        }
        return true;
    }
    case kCityChangeButton:
        if (CitySelected(state) &&
            EditCity(dialog, table[static_cast<std::size_t>(state.selected)]) == kDialogAccepted) {
            Refresh(dialog, 1);
        }
        return true;
    case kCityDeleteButton:
        if (!CitySelected(state) || state.selected == 0) {
            return true;
        }
        if (ConfirmMessage(&dialog, resources::kStringDeleteCity, Cp932FromUtf8("都市の削除")) != p::IDYES) {
            return true;
        }
        state.selected =
            static_cast<std::int16_t>(DeleteCity(table, static_cast<std::size_t>(state.selected)));
        Refresh(dialog, 1);
        return true;
    case kCityList:
        // No selection reads as LB_ERR, which names no city.
        state.selected = static_cast<std::int16_t>(dialog.GetCurSel(kCityList));
        Refresh(dialog, 0);
        return true;
    case kHelpButton:
        DialogHelp(dialog, p::HELP_CONTEXT, kHelpLocalDialog);
        return true;
    default:
        return false;
    }
}

// --- UpdateDialog ------------------------------------------------------------------------------------

// The number fields: the field and the working copy's value it edits.
std::int16_t* NumberOfField(CityRecord& city, int id) {
    switch (id) {
    case kStartMonthField:
        return &city.StartMonth;
    case kEndMonthField:
        return &city.EndMonth;
    case kStartDayField:
        return &city.StartDay;
    case kEndDayField:
        return &city.EndDay;
    default:
        return nullptr;
    }
}

// What the frame adds to a window's size: nothing until the window manager has framed the shown
// window (so WM_INITDIALOG sees none), its borders and caption from then on.
struct FrameSize {
    int width = 0;
    int height = 0;
};

FrameSize FrameOf(const QWidget& window) {
    const QRect framed = window.frameGeometry();
    return {framed.width() - window.width(), framed.height() - window.height()};
}

// The dialog's frame, which the dialog manager knows already before the window manager has framed it.
FrameSize FrameOf(const p::Dialog& dialog) {
    const p::Rect framed = dialog.GetWindowRect();
    return {(framed.right - framed.left) - dialog.width(), (framed.bottom - framed.top) - dialog.height()};
}

// Half the full height without daylight saving, full with it, at the same left and top. Both are
// heights of the whole window, frame included, so that the caption's share leaves the rule group
// (which starts just above the middle) outside. Where the window manager does not tell the frame
// before the dialog is framed, it will be the one of the dialog that opened it.
void FitDaylightSaving(const UpdateDialogState& state, p::Dialog& dialog, bool daylightSaving) {
    const FrameSize now = FrameOf(dialog);
    FrameSize frame = now;
    if (frame.height == 0 && dialog.Owner() != nullptr) {
        frame = FrameOf(*dialog.Owner());
    }
    const int fullHeight = state.fullHeight + frame.height;
    const int inside = (daylightSaving ? fullHeight : fullHeight / 2) - frame.height;
    const p::Rect place = dialog.GetWindowRect();
    dialog.MoveWindow(place.left, place.top, state.fullWidth + now.width, inside + now.height, true);
}

void FillList(p::Dialog& dialog, int first, int second, std::span<const std::string_view> items) {
    for (const std::string_view item : items) {
        const std::string text = Cp932FromUtf8(item);
        dialog.AddString(first, text);
        dialog.AddString(second, text);
    }
}

bool InitUpdateDialog(UpdateDialogState& state, p::Dialog& dialog, const p::DialogParam& param) {
    CenterDialog(dialog);
    // Kept without the frame, which may come only later; FitDaylightSaving adds it.
    const p::Rect full = dialog.GetWindowRect();
    const FrameSize frame = FrameOf(dialog);
    state.fullWidth = (full.right - full.left) - frame.width;
    state.fullHeight = (full.bottom - full.top) - frame.height;

    state.record = param.As<CityRecord>();
    if (state.record == nullptr) {
        dialog.EndDialog(kDialogCancelled);
        return true;
    }
    state.copy = *state.record;
    const CityRecord& city = *state.record;

    LimitLineField(dialog, kCityNameField, kNameFieldBytes);
    LimitLineField(dialog, kCityAbbreviationField, kAbbreviationFieldBytes);

    state.title = Cp932FromUtf8(city.CityName.empty() ? "都市情報の追加" : "都市情報の更新");
    dialog.SetCaption(state.title);

    dialog.SetItemText(kCityNameField, city.CityName);
    dialog.SetItemText(kCityOffsetField, FormatHourMinute(city.GmtOffset));
    dialog.SetItemText(kCityAbbreviationField, city.Abbreviation);
    dialog.CheckDlgButton(kCityDaylightBox, city.DaylightSaving != 0);

    FillList(dialog, kStartWeekList, kEndWeekList, kWeekItems);
    FillList(dialog, kStartWeekdayList, kEndWeekdayList, kWeekdayItems);

    dialog.SetItemInt(kStartMonthField, city.StartMonth, false);
    dialog.SetItemInt(kStartDayField, city.StartDay, false);
    dialog.SetCurSel(kStartWeekList, city.StartWeek);
    dialog.SetCurSel(kStartWeekdayList, city.StartWeekday);
    dialog.SetItemInt(kEndMonthField, city.EndMonth, false);
    dialog.SetItemInt(kEndDayField, city.EndDay, false);
    dialog.SetCurSel(kEndWeekList, city.EndWeek);
    dialog.SetCurSel(kEndWeekdayList, city.EndWeekday);

    dialog.SetItemFocus(kCityNameField);
    dialog.SetEditSelection(kCityNameField, 0, -1);
    if (city.DaylightSaving == 0) {
        FitDaylightSaving(state, dialog, false);
    }
    return false;
}

// A list's selection; a rule value the list does not offer (from a hand-edited file) is shown as no
// selection and kept as it was.
void ReadListSelection(const p::Dialog& dialog, int id, std::int16_t& field) {
    const int selected = dialog.GetCurSel(id);
    if (selected != p::CB_ERR) {
        field = static_cast<std::int16_t>(selected);
    }
}

bool AcceptCity(UpdateDialogState& state, p::Dialog& dialog) {
    CityRecord& copy = state.copy;
    copy.CityName = ReadLineField(dialog, kCityNameField, kCityNameMaxBytes);
    copy.Abbreviation = ReadLineField(dialog, kCityAbbreviationField, kAbbreviationFieldBytes);
    copy.DaylightSaving = dialog.IsDlgButtonChecked(kCityDaylightBox) ? 1 : 0;
    ReadListSelection(dialog, kStartWeekList, copy.StartWeek);
    ReadListSelection(dialog, kStartWeekdayList, copy.StartWeekday);
    ReadListSelection(dialog, kEndWeekList, copy.EndWeek);
    ReadListSelection(dialog, kEndWeekdayList, copy.EndWeekday);
    if (copy.CityName.empty()) { // also a name of blanks, which the file would not give back
        WarningMessage(&dialog, resources::kStringNoCityName, state.title);
        dialog.SetItemFocus(kCityNameField);
        return false;
    }
    if (copy.DaylightSaving == 1 && (copy.StartMonth == 0 || copy.EndMonth == 0)) {
        WarningMessage(&dialog, resources::kStringNoDaylightMonth, state.title);
        dialog.SetItemFocus(kStartMonthField); // also when only the end month is missing
        return false;
    }
    *state.record = copy;
    dialog.EndDialog(kDialogAccepted);
    return true;
}

bool UpdateCommand(UpdateDialogState& state, p::Dialog& dialog, int id) {
    switch (id) {
    case p::IDOK:
        return AcceptCity(state, dialog);
    case p::IDCANCEL:
        dialog.EndDialog(kDialogCancelled);
        return true;
    case kCityOffsetField:
        state.copy.GmtOffset = ParseHourMinute(dialog.GetItemText(kCityOffsetField, kNumberReadBytes));
        return false;
    case kCityDaylightBox: {
        const bool checked = dialog.IsDlgButtonChecked(kCityDaylightBox);
        state.copy.DaylightSaving = checked ? 1 : 0;
        FitDaylightSaving(state, dialog, checked);
        return false;
    }
    case kStartMonthField:
    case kEndMonthField:
    case kStartDayField:
    case kEndDayField:
        *NumberOfField(state.copy, id) = ParseDecimalNumber(dialog.GetItemText(id, kNumberReadBytes));
        return false;
    case kHelpButton:
        DialogHelp(dialog, p::HELP_CONTEXT, kHelpUpdateDialog);
        return true;
    default:
        return false;
    }
}

void Spin(UpdateDialogState& state, p::Dialog& dialog, int bar, unsigned code) {
    if (code != p::SB_LINEUP && code != p::SB_LINEDOWN) {
        return;
    }
    const int field = bar - 1; // each spin bar follows its field
    dialog.SetItemFocus(field);
    if (bar == kCityOffsetSpin) {
        state.copy.GmtOffset = SpinOffset(state.copy.GmtOffset, code);
        dialog.SetItemText(field, FormatHourMinute(state.copy.GmtOffset));
        return;
    }
    std::int16_t* value = NumberOfField(state.copy, field);
    if (value == nullptr) {
        return;
    }
    const bool month = field == kStartMonthField || field == kEndMonthField;
    *value = SpinMonthOrDay(*value, code, month ? kMonthLimit : kDayLimit);
    dialog.SetItemInt(field, *value, false);
}

} // namespace

CityInformation DescribeCity(const CityRecord& city, bool inForceNow) {
    CityInformation lines;
    lines.abbreviation = Cp932FromUtf8("都市名の略称：") + city.Abbreviation;
    lines.offset = Cp932FromUtf8("GMTとの時差：[") + FormatHourMinute(city.GmtOffset) + "]";
    lines.daylightSaving = Cp932FromUtf8(city.DaylightSaving == 0 ? "サマータイムなし"
                                         : inForceNow             ? "サマータイム実施中"
                                                                  : "サマータイムあり");
    return lines;
}

std::int16_t SpinOffset(std::int16_t minutes, unsigned code) {
    // Wider than 16 bits, so that a typed offset near the ends of the range does not wrap.
    const int value = minutes;
    if (code == p::SB_LINEUP) {
        return static_cast<std::int16_t>(std::min(value + kOffsetStep, static_cast<int>(kOffsetLimit)));
    }
    if (code == p::SB_LINEDOWN) {
        return static_cast<std::int16_t>(std::max(value - kOffsetStep, -static_cast<int>(kOffsetLimit)));
    }
    return minutes;
}

std::int16_t SpinMonthOrDay(std::int16_t value, unsigned code, std::uint16_t limit) {
    // Without sign: a typed -1 is 65535, above every limit.
    const unsigned v = static_cast<std::uint16_t>(value);
    if (code == p::SB_LINEUP) {
        return static_cast<std::int16_t>(std::min(v + 1u, static_cast<unsigned>(limit)));
    }
    if (code == p::SB_LINEDOWN) {
        return static_cast<std::int16_t>(v == 0 ? 0u : v - 1u);
    }
    return value;
}

bool LocalDialogProc(LocalDialogState& state, p::Dialog& dialog, const p::DialogMessage& message) {
    switch (message.message) {
    case p::WM_INITDIALOG:
        CenterDialog(dialog);
        state.selected = state.settings.CurrentCity;
        Refresh(dialog, 1);
        return true;
    case kRefreshCityList:
        return RefreshCityList(state, dialog, message.wParam);
    case p::WM_COMMAND:
        return LocalCommand(state, dialog, message.id);
    default:
        return false;
    }
}

bool UpdateDialogProc(UpdateDialogState& state, p::Dialog& dialog, const p::DialogMessage& message) {
    switch (message.message) {
    case p::WM_INITDIALOG:
        return InitUpdateDialog(state, dialog, message.param);
    case p::WM_COMMAND:
        return UpdateCommand(state, dialog, message.id);
    case p::WM_VSCROLL:
        Spin(state, dialog, message.id, message.code);
        return false;
    default:
        return false;
    }
}

std::intptr_t RunLocalDialog(const DialogContext& context) {
    LocalDialogState state{context.settings, context.clock};
    return p::RunDialog(resources::LocalDialog, context.owner, state, LocalDialogProc);
}

} // namespace kirandel
