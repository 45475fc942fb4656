// The sound dialog: beep melody or WAVE file, tried out and browsed for.
#include "dialogs/sound_dialog.h"

#include "cp932/cp932.h"
#include "dialogs/dialog_conventions.h"
#include "events/sound_player.h"
#include "platform/dialogs/dialog_procedure.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/help.h"
#include "platform/sound/wave_path.h"
#include "resources/dialog_templates.h"

#include <optional>

namespace kirandel {

namespace {

namespace p = platform;

// The record's fields hold 127 bytes each; browsing takes nothing longer (see ChooseWaveFile).
constexpr std::size_t kSoundFieldBytes = 127;

// Only enables and disables; the text in the greyed field stays, so switching kinds back and forth
// loses nothing and OK can still read both. The caller passes the kind, since at opening it comes
// from the record and later from the button pressed.
void ShowSoundKind(p::Dialog& dialog, bool beep) {
    dialog.EnableItem(kMelodyField, beep);
    dialog.EnableItem(kBrowseButton, !beep);
    dialog.EnableItem(kWaveFileField, !beep);
}

// The record arrives as the dialog's parameter, so state.sound is null until this has run.
bool InitSoundDialog(SoundDialogState& state, p::Dialog& dialog, const p::DialogParam& param) {
    CenterDialog(dialog);
    state.sound = param.As<SoundSpec>();
    // With no record there is nothing to show or write, so the dialog ends as if cancelled before
    // a field is filled.
    if (state.sound == nullptr) {
        dialog.EndDialog(kDialogCancelled);
        return true;
    }
    dialog.LimitText(kMelodyField, kBeepFormMaxBytes);
    dialog.LimitText(kWaveFileField, kWaveFileMaxBytes);
    dialog.SetItemText(kMelodyField, state.sound->BeepForm);
    dialog.SetItemText(kWaveFileField, state.sound->WaveFile);
    // 0 is the beep and any other number shows as a WAVE file. OK writes back 0 or 1, so a stored
    // 5 becomes 1.
    const bool beep = state.sound->SoundType == 0;
    dialog.CheckRadioButton(kBeepSoundButton, kWaveSoundButton, beep ? kBeepSoundButton : kWaveSoundButton);
    ShowSoundKind(dialog, beep);
    return true;
}

void Browse(const SoundDialogState& state, p::Dialog& dialog) {
    std::string file = dialog.GetItemText(kWaveFileField, kSoundFieldBytes);
    // The size counts the closing NUL: with 128 passed, a path of 127 bytes fits and one of 128 is
    // refused. On Cancel the field keeps its text.
    if (ChooseWaveFile(&dialog, file, kSoundFieldBytes + 1, WaveFileFolder(state.context, file))) {
        dialog.SetItemText(kWaveFileField, file);
    }
}

bool SoundCommand(SoundDialogState& state, p::Dialog& dialog, int id) {
    switch (id) {
    case p::IDOK:
        // The record is first written here. Until then Test, browsing and the kind buttons work on
        // the controls alone, which is why Cancel has nothing to restore.
        state.sound->SoundType = dialog.IsDlgButtonChecked(kBeepSoundButton) ? 0 : 1;
        state.sound->BeepForm = dialog.GetItemText(kMelodyField, kBeepFormMaxBytes);
        state.sound->WaveFile = dialog.GetItemText(kWaveFileField, kWaveFileMaxBytes);
        dialog.EndDialog(kDialogAccepted);
        return true;
    case p::IDCANCEL:
        dialog.EndDialog(kDialogCancelled);
        return true;
    case kBeepSoundButton:
        ShowSoundKind(dialog, true);
        return true;
    case kWaveSoundButton:
        ShowSoundKind(dialog, false);
        return true;
    case kBrowseButton:
        Browse(state, dialog);
        return true;
    case kTestButton:
        TestSound(state.context, dialog);
        return true;
    case kHelpButton:
        DialogHelp(dialog, p::HELP_CONTEXT, kHelpSoundDialog);
        return true;
    default:
        return false;
    }
}

} // namespace

bool SoundDialogProc(SoundDialogState& state, p::Dialog& dialog, const p::DialogMessage& message) {
    switch (message.message) {
    case p::WM_INITDIALOG:
        return InitSoundDialog(state, dialog, message.param);
    case p::WM_COMMAND:
        return SoundCommand(state, dialog, message.id);
    default:
        return false;
    }
}

// The state refers to `context` and the parameter points at `sound`, so both must outlive the
// dialog; they do, because the call is modal. InitSoundDialog takes the pointer back as a
// SoundSpec, the type passed here.
std::intptr_t RunSoundDialog(const DialogContext& context, p::Dialog& owner, SoundSpec& sound) {
    SoundDialogState state{context};
    return p::RunDialog(resources::SoundDialog, &owner, state, SoundDialogProc, &sound);
}

void TestSound(const DialogContext& context, p::Dialog& dialog) {
    // The button is asked, not SoundType, which holds the old kind until OK.
    if (dialog.IsDlgButtonChecked(kBeepSoundButton)) {
        PlayBeepMelody(context.sound, dialog.GetItemText(kMelodyField, kSoundFieldBytes));
    } else {
        PlayWaveFile(context.sound, dialog.GetItemText(kWaveFileField, kSoundFieldBytes));
    }
}

bool ChooseWaveFile(QWidget* owner, std::string& file, std::size_t size,
                    const std::filesystem::path& folder) {
    p::OpenFileName request;
    request.hwndOwner = owner;
    // Pairs of description and pattern, each ended by a NUL, with one more NUL closing the list.
    // The NULs are added as characters because one inside a literal would end the text there.
    request.lpstrFilter = Cp932FromUtf8("WAVE ﾌｧｲﾙ (*.WAV)") + '\0' + "*.WAV" + '\0' + '\0';
    // Filters are counted from 1.
    request.nFilterIndex = 1;
    request.lpstrFile = file;
    request.nMaxFile = size;
    // A folder CP932 cannot name is no start: the dialog then opens in the current folder.
    request.lpstrInitialDir = TryCp932FromUtf8(folder.string()).value_or(std::string());
    request.lpstrTitle = Cp932FromUtf8("WAVEファイルの参照");
    request.Flags = p::OFN_HIDEREADONLY;
    // Added to a name typed without an extension: "noon" becomes "noon.WAV".
    request.lpstrDefExt = "WAV";
    if (!p::GetOpenFileName(request)) {
        return false;
    }
    file = request.lpstrFile;
    return true;
}

std::filesystem::path WaveFileFolder(const DialogContext& context, const std::string& file) {
    if (file.empty()) {
        return {};
    }
    // The file system's names are UTF-8; the field's text is CP932.
    const std::filesystem::path name(Utf8FromCp932(file));
    // A full path already names its own folder, so no start folder is needed.
    if (name.is_absolute()) {
        return {};
    }
    const std::filesystem::path found = p::FindWaveFile(name, context.settingsFolder, context.soundsFolder);
    if (found.empty()) {
        return {};
    }
    // The folder the name is relative to, so that the dialog shows the file under that name.
    std::filesystem::path folder = found;
    // One step up for each part of the name: "bells/noon.wav" found as "/s/bells/noon.wav" has two
    // parts and leads back to "/s". A single step would stop in "/s/bells", where the stored name
    // no longer fits. This relies on the found path ending in the name's own parts.
    for (auto part = name.begin(); part != name.end(); ++part) {
        folder = folder.parent_path();
    }
    return folder;
}

} // namespace kirandel
