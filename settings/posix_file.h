// The settings store's one contact with POSIX: reading a file, replacing it atomically under a lock.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kirandel {

// The whole content of a regular file (symbolic links followed). False, with `bytes` empty, when it is
// missing, unreadable or not a regular file (a folder, a pipe that would block).
bool ReadRegularFile(const std::filesystem::path& file, std::string& bytes);

// Replaces `file` with what `edit` makes of its current content (empty when the file is new):
// - under an exclusive advisory lock on the file, so that writers on one file take turns and each
//   edits what the one before it wrote;
// - through a temporary file in the same folder, flushed to disk and renamed over, so that a crash
//   leaves the old content or the new one;
// - a symbolic link stays a link: its final target is replaced; the target keeps its permissions;
// - missing folders are created (0700), a file without write permission is left alone.
// False when any step fails; the file is then as it was, and `error` (when given) holds the system's
// error number of that step (ENOLCK: the lock was not obtained in time).
bool ReplaceFileLocked(const std::filesystem::path& file,
                       const std::function<std::string(std::string_view current)>& edit,
                       int* error = nullptr);

// $HOME, else the home folder of the password database; empty when neither names one.
std::filesystem::path HomeFolder();

} // namespace kirandel
