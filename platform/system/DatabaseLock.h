// One program at a time on a database file, whatever program folder, settings file or path it
// was reached by: the working tables of the return are shared by every program on the file.
//
// The lock is held for as long as the DatabaseLock object lives; the system releases it when
// the process ends, however it ends, so a crashed program never leaves the file refused. It is
// not handed to programs the process starts.
#pragma once

#include <filesystem>

#include "platform/system/SingleInstance.h"

namespace qz {

class DatabaseLock {
  public:
    // Takes the lock of the database file `database`. Symbolic links are resolved first, so
    // every path of one file is one lock. The lock file is `<file>.lock` beside the file, shared
    // by every user who may read it. When no lock file can be made or opened there (a folder
    // the user may not write, a read-only disk, something else under that name), it is a file
    // named after the file's path in `fallbackFolder`, which keeps apart only the programs of
    // this user. A path that names no file (missing, or a folder) takes no lock: the opening
    // of the database reports it.
    explicit DatabaseLock(const std::filesystem::path& database,
                          const std::filesystem::path& fallbackFolder = InstanceLockFolder());
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    // True when another program held the lock at construction. When no lock file could be
    // made at all nothing tells of another program and the answer is false: the program runs.
    bool Busy() const { return busy_; }
    // True when this object holds the lock.
    bool Held() const { return fd_ >= 0; }
    // The lock file tried last (empty for a missing database).
    const std::filesystem::path& LockFile() const { return lockFile_; }

  private:
    int fd_ = -1;
    bool busy_ = false;
    std::filesystem::path lockFile_;
};

}  // namespace qz
