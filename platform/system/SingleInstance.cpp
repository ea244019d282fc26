#include "platform/system/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace qz {
namespace fs = std::filesystem;
namespace {

// FNV-1a: the same folder gives the same name in every build and run.
std::uint64_t Hash(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string LockFileName(std::string_view program, const fs::path& folder) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(folder, ec);
    if (ec) canonical = folder.lexically_normal();
    std::string name;
    for (char c : program) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-';
        name += plain ? c : '_';
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Hash(canonical.string())));
    return name + "-" + hex + ".lock";
}

// The lock folder, made for this user alone when missing. An existing one must be a real
// folder of this user that nobody else may write, so nobody else can plant or remove the
// lock file. Returns an open descriptor of the folder, or -1.
int OpenLockFolder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return -1;
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return -1;
    struct stat st {};
    if (::fstat(dir, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        ::close(dir);
        return -1;
    }
    return dir;
}

}  // namespace

SingleInstance::SingleInstance(std::string_view program, const fs::path& programFolder,
                               const fs::path& lockFolder) {
    const std::string name = LockFileName(program, programFolder);
    lockFile_ = lockFolder / name;
    const int dir = OpenLockFolder(lockFolder);
    if (dir < 0) return;
    // Close-on-exec: a program started from here must not keep the lock after this one ends.
    const int fd = ::openat(dir, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    ::close(dir);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        return;
    }
    prevInstance_ = errno == EWOULDBLOCK;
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
