/*
 * Keeps one copy of a program per folder by holding an flock on a file named after both. The
 * constructor builds the name, opens the lock folder, opens the file relative to that descriptor
 * and tries the lock. The object keeps the file descriptor only when the lock was taken, and
 * closing it in the destructor gives the lock up.
 */
#include "platform/system/SingleInstance.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/system/LockFiles.h"

namespace qz {
namespace fs = std::filesystem;
namespace {

std::string LockFileName(std::string_view program, const fs::path& folder) {
    std::error_code ec;
    // Links and dots are resolved first, so two spellings of one folder hash to the same lock
    // name.
    fs::path canonical = fs::weakly_canonical(folder, ec);
    if (ec) canonical = folder.lexically_normal();
    std::string name;
    for (char c : program) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-';
        // "My App" becomes "My_App"; a slash is replaced too, so the name stays inside the lock
        // folder.
        name += plain ? c : '_';
    }
    return name + "-" + lockfiles::HashText(canonical.string()) + ".lock";
}

}  // namespace

SingleInstance::SingleInstance(std::string_view program, const fs::path& programFolder,
                               const fs::path& lockFolder) {
    const std::string name = LockFileName(program, programFolder);
    lockFile_ = lockFolder / name;
    const int dir = lockfiles::OpenLockFolder(lockFolder);
    if (dir < 0) return;
    // Close-on-exec: a program started from here must not keep the lock after this one ends.
    const int fd = ::openat(dir, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    ::close(dir);
    if (fd < 0) return;
    // prevInstance_ becomes true only when the lock is held elsewhere.
    if (lockfiles::TryLock(fd, prevInstance_)) {
        fd_ = fd;
        return;
    }
    ::close(fd);
}

SingleInstance::SingleInstance(std::string_view program, const fs::path& programFolder)
    : SingleInstance(program, programFolder, InstanceLockFolder()) {}

SingleInstance::~SingleInstance() {
    // The file stays: removing it could let a starting copy lock a file that is then gone.
    if (fd_ >= 0) ::close(fd_);
}

fs::path InstanceLockFolder() {
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) return fs::path(run) / "qz900";
    return fs::temp_directory_path() / ("qz900-" + std::to_string(::geteuid()));
}

fs::path ProgramFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path();
}

}  // namespace qz
