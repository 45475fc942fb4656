// The settings store's one contact with POSIX: reading a file, replacing it atomically under a lock.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kirandel {

enum class FileRead {
    Done,
    Unreadable, // missing, unreadable or not a regular file (a folder, a pipe that would block)
    TooLarge,   // longer than the limit: not read at all
};

// The whole content of a regular file (symbolic links followed), at most `maxBytes` long; `bytes` is
// empty unless it was read.
FileRead ReadRegularFile(const std::filesystem::path& file, std::string& bytes, std::size_t maxBytes);

// Replaces `file` with what `edit` makes of its current content (empty when the file is new):
// - under an exclusive advisory lock on the file, so that writers on one file take turns and each
//   edits what the one before it wrote;
// - through a temporary file of a name of its own in the same folder, flushed to disk and renamed over,
//   so that a crash leaves the old content or the new one (and a leftover temporary, which the next
//   write removes);
// - a symbolic link stays a link: its final target is replaced; the target keeps its permissions, and
//   its owner and group where the process may set them;
// - missing folders are created (0700); a file without write permission is left alone, by root too;
// - a file longer than `maxBytes` is neither read nor replaced.
// False when any step fails; the file is then as it was, and `error` (when given) holds the system's
// error number of that step (ENOLCK: the lock was not obtained in time; EFBIG: the file is too long).
bool ReplaceFileLocked(const std::filesystem::path& file, std::size_t maxBytes,
                       const std::function<std::string(std::string_view current)>& edit,
                       int* error = nullptr);

// $HOME, else the home folder of the password database; empty when neither names one.
std::filesystem::path HomeFolder();

} // namespace kirandel
