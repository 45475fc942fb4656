// SetupDialog's procedure.
#include "dialogs/setup_dialog.h"

#include "cp932/cp932.h"
#include "dialogs/color_items.h"
#include "dialogs/dialog_conventions.h"
#include "dialogs/message_boxes.h"
#include "platform/dialogs/dialog_procedure.h"
#include "platform/dialogs/help.h"
#include "resources/colors.h"
#include "resources/dialog_templates.h"
#include "resources/string_table.h"
#include "settings/profile.h"

#include <string>

namespace kirandel {

namespace {

// The four boxes and the flags they show.
constexpr struct {
    int box;
    bool ClockSettings::*flag;
} kFlagBoxes[] = {
    {kSetupTopMost, &ClockSettings::TopMost},
    {kSetupAttract, &ClockSettings::Attract},
    {kSetupAntiCascade, &ClockSettings::AntiCascade},
    {kSetupScreenSaverCheck, &ClockSettings::ScreenSaverCheck},
};

void Initialize(const SetupDialogState& state, platform::Dialog& dialog) {
    CenterDialog(dialog);
    const ClockSettings& settings = state.context.settings;
    dialog.LimitText(kSetupClassName, kSetupClassNameTyping);
    dialog.LimitText(kSetupFontName, kFontNameMaxBytes);
    for (const auto& flag : kFlagBoxes) {
        dialog.CheckDlgButton(flag.box, settings.*flag.flag);
    }
    // A disabled field still shows the name it will store.
    dialog.SetItemText(kSetupClassName, settings.ScreenSaverName);
    dialog.EnableItem(kSetupClassName, settings.ScreenSaverCheck);
    for (const std::string& name : state.context.fontNames.names) {
        dialog.AddString(kSetupFontName, name);
    }
    // Shown whether or not a font has the name.
    dialog.SetItemText(kSetupFontName, settings.FontName);
    for (const platform::ColorRef color : resources::ColorTable) {
        dialog.AddItemData(kSetupForeColor, color);
        dialog.AddItemData(kSetupBackColor, color);
    }
    // An index outside the table selects nothing.
    dialog.SetCurSel(kSetupForeColor, settings.ForeColor);
    dialog.SetCurSel(kSetupBackColor, settings.BackColor);
}

// The selected colour, else the one the clock paints with for an index outside the table.
std::int16_t ChosenColor(const platform::Dialog& dialog, int list, std::int16_t painted) {
    const int index = dialog.GetCurSel(list);
    return index == platform::CB_ERR ? painted : static_cast<std::int16_t>(index);
}

bool Accept(SetupDialogState& state, platform::Dialog& dialog) {
    // Read as far as the setting holds, so that a longer stored name that was not touched stays whole.
    const std::string className = dialog.GetItemText(kSetupClassName, kScreenSaverNameMaxBytes);
    if (ProfileValueText(className, className.size()).empty()) {
        // A name the file gives back empty (blanks, a pair of quotes) would be found in every
        // window's class after the next start: the clock would always hide.
        WarningMessage(&dialog, resources::kStringNoClassName, Cp932FromUtf8("環境設定"));
        dialog.SetItemFocus(kSetupClassName);
        return false;
    }
    ClockSettings& settings = state.context.settings;
    for (const auto& flag : kFlagBoxes) {
        settings.*flag.flag = dialog.IsDlgButtonChecked(flag.box);
    }
    settings.ScreenSaverName = className;
    settings.FontName = dialog.GetItemText(kSetupFontName, kFontNameMaxBytes);
    settings.ForeColor = ChosenColor(dialog, kSetupForeColor, resources::kDefaultForeColor);
    settings.BackColor = ChosenColor(dialog, kSetupBackColor, resources::kDefaultBackColor);
    dialog.EndDialog(kDialogAccepted);
    return true;
}

} // namespace

bool SetupDialogProc(SetupDialogState& state, platform::Dialog& dialog,
                     const platform::DialogMessage& message) {
    switch (message.message) {
    case platform::WM_INITDIALOG:
        Initialize(state, dialog);
        return true; // the focus on OK, the first tab stop
    case platform::WM_DRAWITEM:
        return AnswerColorItemDraw(*message.drawItem);
    case platform::WM_COMMAND:
        switch (message.id) {
        case platform::IDOK:
            return Accept(state, dialog);
        case platform::IDCANCEL:
            dialog.EndDialog(kDialogCancelled);
            return true;
        case kSetupScreenSaverCheck:
            dialog.EnableItem(kSetupClassName, dialog.IsDlgButtonChecked(kSetupScreenSaverCheck));
            return false;
        case kHelpButton:
            DialogHelp(dialog, platform::HELP_CONTEXT, kHelpSetupDialog);
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

std::intptr_t RunSetupDialog(const DialogContext& context) {
    SetupDialogState state{context};
    return platform::RunDialog(resources::SetupDialog, context.owner, state, SetupDialogProc);
}

} // namespace kirandel
