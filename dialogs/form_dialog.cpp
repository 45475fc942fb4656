// FormDialog's procedure.
#include "dialogs/form_dialog.h"

#include "cp932/cp932.h"
#include "dialogs/dialog_conventions.h"
#include "platform/dialogs/dialog_procedure.h"
#include "platform/dialogs/help.h"
#include "resources/dialog_templates.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>
#include <initializer_list>
#include <string>

namespace kirandel {

namespace {

// A drop-down list, the field it edits, and its items: each form shown on the sample date.
struct FormList {
    int id;
    std::int16_t DisplayFormat::*field;
    std::initializer_list<const char*> items;
};

// The date's lists, then the AM/PM list, which the dialog fills after the time buttons.
const FormList kLists[] = {
    {kFormYear, &DisplayFormat::YearForm, {"1994", "94", "H06", "H6", "平成06", "平成6", "なし"}},
    {kFormMonth, &DisplayFormat::MonthForm, {"03", "3", "Mar", "March", "なし"}},
    {kFormDay, &DisplayFormat::DayForm, {"07", "7", "なし"}},
    {kFormWeek, &DisplayFormat::WeekForm, {"(日)", "日曜日", "(Sun)", "Sun", "Sunday", "なし"}},
    {kFormDateOrder,
     &DisplayFormat::DateOrder,
     {"年月日曜", "月日年曜", "日月年曜", "曜年月日", "曜月日年", "曜日月年"}},
    {kFormPrefix, &DisplayFormat::Prefix, {"am/pm", "AM/PM", "午前/午後", "なし"}},
};
const FormList& kPrefixList = kLists[5];

const struct {
    int id;
    std::string DisplayFormat::*field;
} kSeparators[] = {
    {kFormSeparator1, &DisplayFormat::Separator1},
    {kFormSeparator2, &DisplayFormat::Separator2},
    {kFormSeparator3, &DisplayFormat::Separator3},
};

const struct {
    int id;
    bool DisplayFormat::*field;
} kBoxes[] = {
    {kFormPrefixTop, &DisplayFormat::PrefixTop},
    {kFormShowSecond, &DisplayFormat::ShowSecond},
    {kFormBlinkColon, &DisplayFormat::BlinkColon},
    {kFormShowCity, &DisplayFormat::ShowCity},
};

void FillList(platform::Dialog& dialog, const FormList& list, const DisplayFormat& form) {
    for (const char* item : list.items) {
        dialog.AddString(list.id, Cp932FromUtf8(item));
    }
    // An index outside the list selects nothing and stays in the copy.
    dialog.SetCurSel(list.id, form.*list.field);
}

// The AM/PM controls mean something only in 12-hour time, the blinking only without seconds.
void EnableByTime(platform::Dialog& dialog, const DisplayFormat& form) {
    dialog.EnableItem(kFormPrefix, form.Time12);
    dialog.EnableItem(kFormPrefixTop, form.Time12);
}
void EnableByShowSecond(platform::Dialog& dialog, const DisplayFormat& form) {
    dialog.EnableItem(kFormBlinkColon, !form.ShowSecond);
}

// The sample in the clock's font needs more height than the template's line, and a long one two
// lines: it grows about the middle of its place, inside its group, so that none of it is cut off.
void FitSampleToItsText(platform::Dialog& dialog) {
    QWidget* sample = dialog.Item(kFormSample);
    for (const platform::ControlTemplate& control : dialog.Template().controls) {
        if (control.id != kFormSample) {
            continue;
        }
        const platform::Rect line = platform::MapDialogRect(control.rect, dialog.BaseUnits());
        const int width = line.right - line.left;
        const int height = std::max(
            {line.bottom - line.top, QFontMetrics(sample->font()).height(), sample->heightForWidth(width)});
        sample->setGeometry(line.left, (line.top + line.bottom - height) / 2, width, height);
        return;
    }
}

void Initialize(FormDialogState& state, platform::Dialog& dialog) {
    CenterDialog(dialog);
    state.form = state.context.settings.Form;
    DisplayFormat& form = state.form;
    for (const auto& separator : kSeparators) {
        dialog.LimitText(separator.id, kSeparatorMaxBytes);
    }
    for (const FormList& list : kLists) {
        if (&list != &kPrefixList) {
            FillList(dialog, list, form);
        }
    }
    for (const auto& separator : kSeparators) {
        // The field reports the text it is given, and the report reads it back into the copy.
        const std::string text = form.*separator.field;
        dialog.SetItemText(separator.id, text);
    }
    dialog.CheckRadioButton(kFormTime12, kFormTime24, form.Time12 ? kFormTime12 : kFormTime24);
    dialog.CheckRadioButton(kFormNoZero, kFormTimeZero, form.TimeZero ? kFormTimeZero : kFormNoZero);
    FillList(dialog, kPrefixList, form);
    EnableByTime(dialog, form);
    for (const auto& box : kBoxes) {
        dialog.CheckDlgButton(box.id, form.*box.field);
    }
    EnableByShowSecond(dialog, form);
    dialog.SetItemFont(kFormSample, state.context.clockFont);
    dialog.SendDialogMessage(kRefreshSample, 0, 0);
}

// The control's value into the working copy; false for an id that edits nothing.
bool ReadControl(FormDialogState& state, platform::Dialog& dialog, int id) {
    DisplayFormat& form = state.form;
    for (const FormList& list : kLists) {
        if (list.id == id) {
            // CB_ERR when nothing is selected, as for a stored index outside the list.
            form.*list.field = static_cast<std::int16_t>(dialog.GetCurSel(id));
            return true;
        }
    }
    for (const auto& separator : kSeparators) {
        if (separator.id == id) {
            form.*separator.field = dialog.GetItemText(id, kSeparatorMaxBytes);
            return true;
        }
    }
    for (const auto& box : kBoxes) {
        if (box.id == id) {
            form.*box.field = dialog.IsDlgButtonChecked(id);
            if (id == kFormShowSecond) {
                EnableByShowSecond(dialog, form);
            }
            return true;
        }
    }
    switch (id) {
    case kFormTime12:
    case kFormTime24:
        form.Time12 = dialog.IsDlgButtonChecked(kFormTime12);
        EnableByTime(dialog, form);
        return true;
    case kFormNoZero:
    case kFormTimeZero:
        form.TimeZero = dialog.IsDlgButtonChecked(kFormTimeZero);
        return true;
    default:
        return false;
    }
}

// The sample as the clock would draw it: "&" is no mnemonic here.
std::string SampleLabel(const DisplayFormat& form) {
    std::string label;
    for (const char byte : ComposeSampleText(form)) {
        label += byte;
        if (byte == '&') {
            label += '&'; // never a trail byte of a double-byte character
        }
    }
    return label;
}

} // namespace

bool FormDialogProc(FormDialogState& state, platform::Dialog& dialog,
                    const platform::DialogMessage& message) {
    switch (message.message) {
    case platform::WM_INITDIALOG:
        Initialize(state, dialog);
        return true;
    case kRefreshSample:
        dialog.SetItemText(kFormSample, SampleLabel(state.form));
        FitSampleToItsText(dialog);
        return false;
    case platform::WM_COMMAND:
        switch (message.id) {
        case platform::IDOK:
            state.context.settings.Form = state.form;
            dialog.EndDialog(kDialogAccepted);
            return true;
        case platform::IDCANCEL:
            dialog.EndDialog(kDialogCancelled);
            return true;
        case kHelpButton:
            DialogHelp(dialog, platform::HELP_CONTEXT, kHelpFormDialog);
            return true;
        default:
            // Any notification of a control, focus changes among them; then the sample follows.
            ReadControl(state, dialog, message.id);
            dialog.PostDialogMessage(kRefreshSample, 0, 0);
            return false;
        }
    default:
        return false;
    }
}

std::intptr_t RunFormDialog(const DialogContext& context) {
    FormDialogState state{context, {}};
    return platform::RunDialog(resources::FormDialog, context.owner, state, FormDialogProc);
}

} // namespace kirandel
