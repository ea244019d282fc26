// One copy of a program at a time, per user and program folder: the platform's previous-instance
// indication.
//
// The first copy holds a lock file (flock) for as long as its SingleInstance object lives,
// normally the life of the process; the system releases the lock when the process ends,
// however it ends, so a crashed copy never blocks the next start. The lock is not handed to
// programs the process starts.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qz {

class SingleInstance {
  public:
    // Takes the lock of `program` started from `programFolder`, in `lockFolder` (created when
    // missing, for this user only).
    SingleInstance(std::string_view program, const std::filesystem::path& programFolder,
                   const std::filesystem::path& lockFolder);
    // The same in InstanceLockFolder().
    SingleInstance(std::string_view program, const std::filesystem::path& programFolder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when another copy held the lock at construction (App.PrevInstance). When the lock
    // file cannot be made at all (no writable lock folder) nothing tells of another copy and
    // the answer is false: the program runs.
    bool PrevInstance() const { return prevInstance_; }
    // True when this object holds the lock.
    bool Held() const { return fd_ >= 0; }
    const std::filesystem::path& LockFile() const { return lockFile_; }

  private:
    int fd_ = -1;
    bool prevInstance_ = false;
    std::filesystem::path lockFile_;
};

// $XDG_RUNTIME_DIR/qz900 when XDG_RUNTIME_DIR is set, else /tmp/qz900-<uid>.
std::filesystem::path InstanceLockFolder();

// The folder of the running program's executable (empty when it cannot be told).
std::filesystem::path ProgramFolder();

}  // namespace qz
