/*
 * Names, guards and takes lock files: a folder must pass ownership and permission checks before
 * its descriptor is handed out, and the caller closes that descriptor.
 */
#include "platform/system/LockFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace qz::lockfiles {

std::uint64_t Hash(std::string_view text) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string HashText(std::string_view text) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Hash(text)));
    return hex;
}

int OpenLockFolder(const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return -1;
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return -1;
    struct stat st {};
    // Tested on the open descriptor, so the folder examined is the one returned; mode 0755 passes,
    // 0775 is refused.
    if (::fstat(dir, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        ::close(dir);
        return -1;
    }
    return dir;
}

bool TryLock(int fd, bool& busy) {
    busy = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    // Another flock error leaves busy false, so callers can tell a held lock from a failed
    // attempt.
    busy = errno == EWOULDBLOCK;
    return false;
}

}  // namespace qz::lockfiles
