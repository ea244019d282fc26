#include "platform/system/DatabaseLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "platform/system/LockFiles.h"

namespace qz {
namespace fs = std::filesystem;
namespace {

// Read access is enough for a lock. Close-on-exec: a program started from here must not keep
// it; no wait on something that is no regular file.
constexpr int kOpen = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// The descriptor if it is a regular file; otherwise closes it and gives -1.
int RegularFile(int fd) {
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// File systems whose flock is not this machine's own: NFS and SMB turn it into record locks
// over the whole file, which would stop SQLite's reads and writes; the cluster ones and FUSE
// may hand it to their server.
bool LocalFileSystem(const fs::path& file) {
    struct statfs st {};
    if (::statfs(file.c_str(), &st) != 0) return false;
    switch (static_cast<unsigned long>(st.f_type)) {
        case 0x6969:      // NFS
        case 0x517B:      // SMB
        case 0xFF534D42:  // CIFS
        case 0xFE534D42:  // SMB2
        case 0x564C:      // NCP
        case 0x73757245:  // Coda
        case 0x5346414F:  // AFS
        case 0x6B414653:  // kAFS
        case 0x00C36400:  // Ceph
        case 0x01021997:  // 9P
        case 0x0BD00BD0:  // Lustre
        case 0x47504653:  // GPFS
        case 0x7461636F:  // OCFS2
        case 0x01161970:  // GFS2
        case 0x65735546:  // FUSE
            return false;
        default:
            return true;
    }
}

// An existing lock file is opened as it is; a new one is made readable by all whatever the
// umask, so every user of the file shares it. Opening first without O_CREAT also serves a
// sticky folder that refuses O_CREAT on another user's file.
int OpenLockFile(int dir, const char* name) {
    for (int vez = 0; vez < 2; ++vez) {
        int fd = ::openat(dir, name, kOpen);
        if (fd >= 0 || errno != ENOENT) return RegularFile(fd);
        fd = ::openat(dir, name, kOpen | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
            (void)::fchmod(fd, 0644);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

int OpenBeside(const fs::path& lockFile) {
    return OpenLockFile(AT_FDCWD, lockFile.c_str());
}

// The machine's folder: made by the first user, sticky and writable by all. An existing one
// must be a real folder that nobody may empty of another's files: not writable by others, or
// sticky.
int OpenMachineFolder(const fs::path& folder) {
    const bool made = ::mkdir(folder.c_str(), 0700) == 0;
    if (!made && errno != EEXIST) return -1;
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return -1;
    struct stat st {};
    bool usable = ::fstat(dir, &st) == 0 && S_ISDIR(st.st_mode);
    if (usable && made && st.st_uid == ::geteuid() && ::fchmod(dir, 01777) == 0) st.st_mode |= 01777;
    usable = usable && ((st.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (st.st_mode & S_ISVTX) != 0);
    if (!usable) {
        ::close(dir);
        return -1;
    }
    return dir;
}

int OpenInFolder(int dir, const std::string& name) {
    if (dir < 0) return -1;
    const int fd = OpenLockFile(dir, name.c_str());
    ::close(dir);
    return fd;
}

}  // namespace

fs::path MachineLockFolder() {
    return "/tmp/qz900-bases";
}

DatabaseLock::DatabaseLock(const fs::path& database, const DatabaseLockPlaces& places) {
    std::error_code ec;
    const fs::path file = fs::canonical(database, ec);
    struct stat st {};
    if (ec || ::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;

    // This machine, every name and session: the file itself where its lock is this kernel's.
    int fd = -1;
    fs::path lockFile;
    if (places.fileItself && LocalFileSystem(file)) {
        fd = RegularFile(::open(file.c_str(), kOpen));
        lockFile = file;
    }
    if (fd < 0) {
        char name[64];
        std::snprintf(name, sizeof name, "base-%llx-%llx.lock", static_cast<unsigned long long>(st.st_dev),
                      static_cast<unsigned long long>(st.st_ino));
        lockFile = places.machineFolder / name;
        fd = OpenInFolder(OpenMachineFolder(places.machineFolder), name);
    }
    if (fd < 0) {
        const std::string name = "base-" + lockfiles::HashText(file.string()) + ".lock";
        lockFile = places.userFolder / name;
        fd = OpenInFolder(lockfiles::OpenLockFolder(places.userFolder), name);
    }
    Take(fd, lockFile);
    // Other machines on a shared folder: the lock file beside the database.
    if (!busy_) {
        lockFile = file;
        lockFile += ".lock";
        Take(OpenBeside(lockFile), lockFile);
    }
    if (busy_) Release();
}

DatabaseLock::~DatabaseLock() {
    Release();
}

void DatabaseLock::Take(int fd, const fs::path& file) {
    if (fd < 0) return;
    bool busy = false;
    if (lockfiles::TryLock(fd, busy)) {
        held_.push_back({fd, file});
        return;
    }
    busy_ = busy_ || busy;
    ::close(fd);
}

void DatabaseLock::Release() {
    // The files stay: removing one could let a starting program lock a file that is then gone.
    for (const Taken& t : held_) ::close(t.fd);
    held_.clear();
}

std::vector<fs::path> DatabaseLock::Files() const {
    std::vector<fs::path> files;
    for (const Taken& t : held_) files.push_back(t.file);
    return files;
}

}  // namespace qz
