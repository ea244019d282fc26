// What the program's lock files share: the per-user lock folder, names derived from a path, and
// the lock itself (flock), which the system releases when the process ends, however it ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace qz::lockfiles {

// FNV-1a: the same text gives the same number in every build and run.
std::uint64_t Hash(std::string_view text);

// The number as 16 hexadecimal digits.
std::string HashText(std::string_view text);

// The lock folder, made for this user alone when missing. An existing one must be a real
// folder of this user that nobody else may write, so nobody else can plant or remove a lock
// file. Returns an open descriptor of the folder, or -1.
int OpenLockFolder(const std::filesystem::path& folder);

// Takes the exclusive lock of the open file `fd` without waiting. True when taken; otherwise
// `busy` tells whether another holder has it.
bool TryLock(int fd, bool& busy);

}  // namespace qz::lockfiles
