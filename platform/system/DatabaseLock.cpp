#include "platform/system/DatabaseLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <system_error>

#include "platform/system/LockFiles.h"

namespace qz {
namespace fs = std::filesystem;
namespace {

// The descriptor if it is a regular file; otherwise closes it and gives -1.
int RegularFile(int fd) {
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// `<file>.lock` beside the database. Read access is enough for the lock, so a file another
// user made is shared with them. Close-on-exec: a program started from here must not keep it.
int OpenBeside(const fs::path& lockFile) {
    constexpr int kFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(lockFile.c_str(), kFlags | O_CREAT, 0644);
    if (fd < 0) fd = ::open(lockFile.c_str(), kFlags);
    return RegularFile(fd);
}

int OpenInFolder(const fs::path& folder, const std::string& name) {
    const int dir = lockfiles::OpenLockFolder(folder);
    if (dir < 0) return -1;
    const int fd = ::openat(dir, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    ::close(dir);
    return RegularFile(fd);
}

}  // namespace

DatabaseLock::DatabaseLock(const fs::path& database, const fs::path& fallbackFolder) {
    std::error_code ec;
    const fs::path file = fs::canonical(database, ec);
    if (ec || !fs::is_regular_file(file, ec)) return;
    lockFile_ = file;
    lockFile_ += ".lock";
    int fd = OpenBeside(lockFile_);
    if (fd < 0) {
        const std::string name = "base-" + lockfiles::HashText(file.string()) + ".lock";
        lockFile_ = fallbackFolder / name;
        fd = OpenInFolder(fallbackFolder, name);
    }
    if (fd < 0) return;
    if (lockfiles::TryLock(fd, busy_)) {
        fd_ = fd;
        return;
    }
    ::close(fd);
}

DatabaseLock::~DatabaseLock() {
    // The file stays: removing it could let a starting program lock a file that is then gone.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace qz
