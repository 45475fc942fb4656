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
    Unreadable,  // missing, unreadable or not a regular file (a folder, a pipe that would block)
    TooLarge,    // longer than the limit: not read at all
    LinkRefused, // a symbolic link on the way that may not be followed (see below): not read at all
};

// A symbolic link at the file's name is followed only when the process following it owns it, or when
// what it names (another link, the file, or for a name not there yet the folder it would be made in)
// belongs to the link's owner; so a link made by one user never leads another, root included, into a
// third one's file. Each link of a chain is judged so, and the file opened at its end once more.

// The whole content of a regular file (links followed as above), at most `maxBytes` long; `bytes` is
// empty unless it was read.
FileRead ReadRegularFile(const std::filesystem::path& file, std::string& bytes, std::size_t maxBytes);

// Replaces `file` with what `edit` makes of its current content (empty when the file is new):
// - under an exclusive advisory lock on the file, so that writers on one file take turns and each
//   edits what the one before it wrote;
// - through a temporary file of a name of its own in the same folder, flushed to disk and renamed over,
//   so that a crash leaves the old content or the new one (and a leftover temporary, which the next
//   write removes where the file lies in the folder `file` names: nothing is removed elsewhere);
// - a symbolic link stays a link: its final target is replaced; the target keeps its permissions, and
//   its owner and group where the process may set them; a link that may not be followed (above) is
//   left alone, and so is what it names;
// - missing folders are created (0700), a missing file 0600, each given to the owner of the folder it
//   is made in when that is another user (root writing a user's settings); a file without write
//   permission is left alone, by root too;
// - a file longer than `maxBytes` is neither read nor replaced.
// False when any step fails; the file is then as it was, and `error` (when given) holds the system's
// error number of that step (ENOLCK: the lock was not obtained in time; EFBIG: the file is too long;
// EACCES also for a link that may not be followed, as the kernel refuses one in a shared folder).
bool ReplaceFileLocked(const std::filesystem::path& file, std::size_t maxBytes,
                       const std::function<std::string(std::string_view current)>& edit,
                       int* error = nullptr);

// $HOME, else the home folder of the password database; empty when neither names one.
std::filesystem::path HomeFolder();

} // namespace kirandel
