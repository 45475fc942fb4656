// The sound dialog SoundDialog, which the alarm, chime and timer dialogs open on their event's
// SoundSpec, and the WAVE file browser it uses.
#pragma once

#include "dialogs/dialog_context.h"
#include "platform/dialogs/dialog.h"
#include "resources/control_ids.h"
#include "settings/clock_settings.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

class QWidget;

namespace kirandel {

// What SoundDialog keeps while it is open: the sound device (Test), the folders a bare file name is
// found in (browse), the record it was opened on, written only by OK.
struct SoundDialogState {
    const DialogContext& context;
    SoundSpec* sound = nullptr;
};

// Edits one SoundSpec (the dialog's parameter): the two kinds with their enabling, Test playing what
// the fields show, browse; OK stores both texts whichever kind is chosen and ends with 1; Cancel and
// Help end with 0, the record untouched.
bool SoundDialogProc(SoundDialogState& state, platform::Dialog& dialog,
                     const platform::DialogMessage& message);

// The Sound button of an event dialog: SoundDialog on `sound`, owned by `owner`. The result tells
// only whether OK changed the record.
std::intptr_t RunSoundDialog(const DialogContext& context, platform::Dialog& owner, SoundSpec& sound);

// Plays what the dialog shows: the melody field when the beep kind is chosen, else the file field.
// A melody has ended when it returns.
void TestSound(const DialogContext& context, platform::Dialog& dialog);

// The file-open dialog "WAVEファイルの参照" over `owner`, offering "*.WAV" in any case and starting
// from `file` (CP932; a bare or relative name starts in `folder`, an empty folder meaning the current
// one). True when a file was chosen: its full path is then in `file`. A path of `size` bytes or more
// (its NUL counted), or one CP932 cannot hold, is refused inside the file dialog with a message that
// says why, so a chosen path always fits. False for Cancel, `file` unchanged.
bool ChooseWaveFile(QWidget* owner, std::string& file, std::size_t size, const std::filesystem::path& folder);

// Where browsing starts for the file name `file`: a bare or relative name that the clock finds in
// the settings folder or the sounds folder starts in that folder; otherwise empty.
std::filesystem::path WaveFileFolder(const DialogContext& context, const std::string& file);

} // namespace kirandel
