// Whole-file reads and locked atomic replacement with open/flock/fsync/rename.
#include "settings/posix_file.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kirandel {

namespace {

namespace fs = std::filesystem;

// Symbolic links followed this many times at most, as the kernel does.
constexpr int kMaxLinkHops = 40;
// A writer holds the lock for a few milliseconds; a peer that keeps it longer than this is stuck, and
// the write is given up rather than freezing the clock.
constexpr auto kLockPatience = std::chrono::seconds(5);
constexpr auto kLockPoll = std::chrono::milliseconds(1);
// Replacements by other writers between our open and our lock make us start over; this bounds it.
constexpr int kMaxAttempts = 100;

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    // Closes now and tells whether the close succeeded (it reports delayed write errors).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Reads to the end; TooLarge as soon as more than `maxBytes` came, so a huge file costs little.
FileRead ReadAll(int fd, std::string& bytes, std::size_t maxBytes) {
    bytes.clear();
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            if (static_cast<std::size_t>(n) > maxBytes - bytes.size()) {
                bytes.clear();
                return FileRead::TooLarge;
            }
            bytes.append(chunk, static_cast<std::size_t>(n));
        } else if (n == 0) {
            return FileRead::Done;
        } else if (errno != EINTR) {
            bytes.clear();
            return FileRead::Unreadable;
        }
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno != EINTR) {
            return false;
        }
    }
    return true;
}

// Who owns what `path` names (not following a link there), or for a name not there yet the folder it
// would be made in.
std::optional<uid_t> OwnerOf(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        return st.st_uid;
    }
    fs::path folder = path;
    while (errno == ENOENT && folder.has_relative_path()) {
        folder = folder.parent_path();
        if (::stat(folder.empty() ? "." : folder.c_str(), &st) == 0) {
            return st.st_uid;
        }
    }
    return std::nullopt;
}

enum class Resolved { Done, Refused, Failed };

// The file a chain of symbolic links ends at (which may not exist yet), and whose file it may be.
struct LinkTarget {
    Resolved resolved = Resolved::Failed;
    fs::path path;
    bool linked = false;
    uid_t linkOwner = 0; // of the last link
};

// A link made by someone else may lead only to what its maker owns: otherwise anyone who can make a
// link where the settings are looked for could have root replace any file.
bool MayFollow(uid_t linkOwner, uid_t namedOwner) {
    return linkOwner == ::geteuid() || namedOwner == linkOwner;
}

// The file opened at the chain's end is judged again: the chain may have changed since it was read.
bool MayUse(const LinkTarget& target, const struct stat& file) {
    return !target.linked || MayFollow(target.linkOwner, file.st_uid);
}

LinkTarget FinalTarget(fs::path path) {
    LinkTarget target;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target.resolved = Resolved::Done;
            target.path = std::move(path);
            return target;
        }
        std::error_code error;
        const fs::path named = fs::read_symlink(path, error);
        if (error) {
            errno = error.value();
            return target;
        }
        const fs::path next = named.is_absolute() ? named : path.parent_path() / named;
        const std::optional<uid_t> owner = OwnerOf(next);
        if (!owner) {
            return target;
        }
        if (!MayFollow(st.st_uid, *owner)) {
            errno = EACCES;
            target.resolved = Resolved::Refused;
            return target;
        }
        target.linked = true;
        target.linkOwner = st.st_uid;
        path = next;
    }
    errno = ELOOP;
    return target;
}

// What root makes in another user's folder becomes that user's (with the folder's group), so that
// the user's own clock can read and write it, and the user's links may lead to it.
void GiveToFolderOwner(int fd, const fs::path& folder) {
    struct stat holder {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &holder) == 0 && holder.st_uid != ::geteuid()) {
        (void)!::fchown(fd, holder.st_uid, holder.st_gid);
    }
}

bool EnsureFolder(const fs::path& folder) {
    if (folder.empty()) {
        return true;
    }
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) {
            errno = ENOTDIR;
            return false;
        }
        return true;
    }
    if (folder.has_parent_path() && folder.parent_path() != folder && !EnsureFolder(folder.parent_path())) {
        return false;
    }
    if (::mkdir(folder.c_str(), 0700) != 0) {
        return errno == EEXIST;
    }
    if (const Fd made(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        made.get() >= 0) {
        GiveToFolderOwner(made.get(), folder.parent_path());
    }
    return true;
}

bool LockExclusive(int fd) {
    const auto giveUp = std::chrono::steady_clock::now() + kLockPatience;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return false;
        }
        if (std::chrono::steady_clock::now() > giveUp) {
            errno = ENOLCK;
            return false;
        }
        std::this_thread::sleep_for(kLockPoll);
    }
    return true;
}

void SyncFolder(const fs::path& folder) {
    const Fd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) {
        ::fsync(dir.get()); // makes the rename itself durable; nothing to do when it fails
    }
}

enum class Outcome { Done, Failed, Retry };

// Root may write any file; one without its owner's write permission was made read-only on purpose.
bool ReadOnlyForRoot(const struct stat& file) {
    return ::geteuid() == 0 && (file.st_mode & S_IWUSR) == 0;
}

// The new file belongs to whoever owned the old one, so that a run under another account (root)
// leaves the owner's clock able to write it. Where that is not allowed, the group alone, else nothing.
void KeepOwnerAndGroup(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0 || (now.st_uid == old.st_uid && now.st_gid == old.st_gid)) {
        return;
    }
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
}

// A temporary of `file` is named "<its name>.tmp-" followed by what mkostemp puts in place of these.
constexpr std::string_view kTemporaryUnique = "XXXXXX";
std::string TemporaryPrefix(const fs::path& file) {
    return file.filename().string() + ".tmp-";
}

bool SameFolder(const fs::path& one, const fs::path& other) {
    struct stat a {};
    struct stat b {};
    return ::stat(one.empty() ? "." : one.c_str(), &a) == 0 &&
           ::stat(other.empty() ? "." : other.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// Temporaries of writers of `target` that died before their rename. Called under the lock, while no
// live writer has one: each creates its temporary only once it holds the lock. Only in the folder the
// settings are looked for in: a link's target may sit among files that are none of ours.
void RemoveLeftoverTemporaries(const fs::path& file, const fs::path& target) {
    const fs::path folder = target.parent_path();
    if (!SameFolder(folder, file.parent_path())) {
        return;
    }
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        return;
    }
    const std::string prefix = TemporaryPrefix(target);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        struct stat st {};
        if (name.size() == prefix.size() + kTemporaryUnique.size() &&
            name.substr(0, prefix.size()) == prefix &&
            ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

// Opens the chain's end read-write, making it (0600: settings may hold private notes) when it is not
// there; `created` tells which. -1 with errno when it cannot, ELOOP when it became a link meanwhile.
int OpenForReplacing(const fs::path& target, bool& created) {
    constexpr int kFlags = O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;
    created = false;
    int fd = ::open(target.c_str(), kFlags);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(target.c_str(), kFlags | O_CREAT | O_EXCL, 0600);
        if (fd < 0 && errno == EEXIST) {
            errno = ELOOP; // made by another meanwhile: start over
        }
        created = fd >= 0;
    }
    return fd;
}

// One attempt on the file as it is named now: lock it, check that it is still the file the name
// names, then write the new content beside it and rename it over.
Outcome ReplaceOnce(const fs::path& file, std::size_t maxBytes,
                    const std::function<std::string(std::string_view)>& edit) {
    const LinkTarget chain = FinalTarget(file);
    if (chain.resolved != Resolved::Done || !EnsureFolder(chain.path.parent_path())) {
        return Outcome::Failed;
    }
    const fs::path& target = chain.path;
    // Read-write: a file the user made read-only is not ours to replace.
    bool created = false;
    const Fd fd(OpenForReplacing(target, created));
    if (fd.get() < 0) {
        return errno == ELOOP ? Outcome::Retry : Outcome::Failed; // it became a link meanwhile
    }
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0) {
        return Outcome::Failed;
    }
    if (created) {
        GiveToFolderOwner(fd.get(), target.parent_path());
    } else if (!MayUse(chain, opened)) {
        errno = EACCES;
        return Outcome::Failed;
    }
    if (!S_ISREG(opened.st_mode)) {
        errno = EINVAL;
        return Outcome::Failed;
    }
    if (ReadOnlyForRoot(opened)) {
        errno = EACCES;
        return Outcome::Failed;
    }
    if (!LockExclusive(fd.get())) {
        return Outcome::Failed;
    }
    struct stat named {};
    if (::lstat(target.c_str(), &named) != 0 || named.st_ino != opened.st_ino ||
        named.st_dev != opened.st_dev) {
        return Outcome::Retry; // another writer replaced it while we waited for the lock
    }
    if (::fstat(fd.get(), &opened) != 0) {
        return Outcome::Failed;
    }
    if (static_cast<std::uintmax_t>(opened.st_size) > maxBytes) {
        errno = EFBIG; // not a settings file: left as it is
        return Outcome::Failed;
    }

    std::string current;
    if (const FileRead read = ReadAll(fd.get(), current, maxBytes); read != FileRead::Done) {
        if (read == FileRead::TooLarge) {
            errno = EFBIG;
        }
        return Outcome::Failed;
    }
    const std::string next = edit(current);
    if (next == current) {
        return Outcome::Done;
    }

    // A name of its own, so that nothing already there under a fixed name can block every write.
    RemoveLeftoverTemporaries(file, target);
    std::string temporary =
        (target.parent_path() / (TemporaryPrefix(target) + std::string(kTemporaryUnique))).string();
    Fd out(::mkostemp(temporary.data(), O_CLOEXEC));
    if (out.get() < 0) {
        return Outcome::Failed;
    }
    KeepOwnerAndGroup(out.get(), opened);
    ::fchmod(out.get(), opened.st_mode & 07777);
    const bool written = WriteAll(out.get(), next) && ::fsync(out.get()) == 0;
    if (!out.Close() || !written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        const int failure = errno;
        ::unlink(temporary.c_str());
        errno = failure;
        return Outcome::Failed;
    }
    SyncFolder(target.parent_path());
    return Outcome::Done;
}

} // namespace

FileRead ReadRegularFile(const fs::path& file, std::string& bytes, std::size_t maxBytes) {
    bytes.clear();
    const LinkTarget chain = FinalTarget(file);
    if (chain.resolved == Resolved::Refused) {
        return FileRead::LinkRefused;
    }
    if (chain.resolved != Resolved::Done) {
        return FileRead::Unreadable;
    }
    const Fd fd(::open(chain.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) {
        return FileRead::Unreadable;
    }
    if (!MayUse(chain, st)) {
        return FileRead::LinkRefused;
    }
    if (!S_ISREG(st.st_mode)) {
        return FileRead::Unreadable;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        return FileRead::TooLarge;
    }
    return ReadAll(fd.get(), bytes, maxBytes);
}

bool ReplaceFileLocked(const fs::path& file, std::size_t maxBytes,
                       const std::function<std::string(std::string_view)>& edit, int* error) {
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        errno = 0;
        switch (ReplaceOnce(file, maxBytes, edit)) {
        case Outcome::Done:
            return true;
        case Outcome::Failed:
            // Every failing step leaves its reason in errno; EIO should one not.
            if (error != nullptr) {
                *error = errno != 0 ? errno : EIO;
            }
            return false;
        case Outcome::Retry:
            break;
        }
    }
    if (error != nullptr) {
        *error = EAGAIN; // the file kept being replaced under us
    }
    return false;
}

fs::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

} // namespace kirandel
