// One program at a time on a database file, whatever program folder, settings file, path or
// name (a link of any kind) it was reached by, from any user or session of the machine: the
// working tables of the return are shared by every program on the file.
//
// The lock is held for as long as the DatabaseLock object lives; the system releases it when
// the process ends, however it ends, so a crashed program never leaves the file refused. It is
// not handed to programs the process starts.
//
// On a local file system the lock is taken on the database file itself (flock on this object's
// own read-only open of it), which is one file by every name. flock does not meet the POSIX
// record locks that SQLite takes on the file, so connections of this and other processes work
// beside it; but closing any descriptor of the file ends the POSIX locks this process holds on
// it. So the object is made before this process opens a connection on the file and destroyed
// after the last one closes.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/system/SingleInstance.h"

namespace qz {

// The folder shared by every user and session of the machine for the locks of database files
// where the file's own lock is not taken: /tmp/qz900-bases, sticky and writable by all.
std::filesystem::path MachineLockFolder();

// Where the locks of a database file are taken; the defaults but in tests.
struct DatabaseLockPlaces {
    // Every user and session of the machine: a lock named after the file's device and inode,
    // used where the file's own lock is not taken.
    std::filesystem::path machineFolder = MachineLockFolder();
    // This user's: a lock named after the file's path, where neither of the above serves.
    std::filesystem::path userFolder = InstanceLockFolder();
    // False: the file's own lock is never taken, as on a network file system.
    bool fileItself = true;
};

class DatabaseLock {
  public:
    // Takes the locks of the database file `database`; symbolic links are resolved first.
    // - This machine: the file's own lock on a local file system. On a network one (NFS, SMB,
    //   ...), where flock may turn into the record locks SQLite uses, a lock named after the
    //   file's device and inode in the machine's folder; where that folder cannot serve, one
    //   named after its path in the user's folder.
    // - Other machines: `<file>.lock` beside the file, shared by every user who may read it.
    // A lock that cannot be taken at all (no file may be made or opened there) tells of no
    // other program and is left out. A path that names no file (missing, or a folder) takes no
    // lock: the opening of the database reports it.
    explicit DatabaseLock(const std::filesystem::path& database, const DatabaseLockPlaces& places = {});
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    // True when another program held one of the locks at construction; then none is held.
    // When no lock could be taken at all nothing tells of another program and the answer is
    // false: the program runs.
    bool Busy() const { return busy_; }
    // True when this object holds a lock.
    bool Held() const { return !held_.empty(); }
    // The files whose locks this object holds: the database file itself, a lock file in one of
    // the folders, `<file>.lock` beside it.
    std::vector<std::filesystem::path> Files() const;

  private:
    struct Taken {
        int fd;
        std::filesystem::path file;
    };
    // Takes the lock of `fd` (-1: none to take) and keeps it; closes it when busy.
    void Take(int fd, const std::filesystem::path& file);
    void Release();

    bool busy_ = false;
    std::vector<Taken> held_;
};

}  // namespace qz
