// The two message boxes whose texts come from the string table, and the one that says a setting
// could not be saved.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

class QString;
class QWidget;

namespace kirandel {

// A beep, then a Yes/No box with the question icon: IDYES or IDNO. The caption is CP932.
int ConfirmMessage(QWidget* owner, std::uint16_t stringId, std::string_view caption);

// A beep, then an OK box with the exclamation icon.
void WarningMessage(QWidget* owner, std::uint16_t stringId, std::string_view caption);

// A beep, then an OK box with the exclamation icon and the caption "キランデル": the settings could
// not be written to `file` for the reason the system gives for `error` (an errno value, told as
// SaveFailureReason tells it), and hold until the clock ends.
void SaveFailedMessage(QWidget* owner, const std::filesystem::path& file, int error);

// Why a settings write failed with `error`: in Japanese for what such a write meets (no permission, a
// read-only file system, a full disk, a quota, no regular file, too long a name, a link loop, an
// input/output error, a file where a folder should be, and the writer's own: the lock not had, a file
// too large, a file replaced again and again), else the C library's text.
QString SaveFailureReason(int error);

} // namespace kirandel
