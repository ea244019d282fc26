// Tests: writes of database files that fail as a full disk or a failing device fails them. A
// VFS of its own passes every call to the default one and fails the write counted down.
#include <sqlite3.h>

#include <atomic>
#include <mutex>

#include "platform/data/Database.h"

namespace qz {
namespace {

// The writes left before the one that fails; 0: none fails.
std::atomic<int> gWritesLeft{0};
// The VFS that was the default before ours took its place. Set once in Register; the functions
// below forward to it.
sqlite3_vfs* gBase = nullptr;
// SQLite keeps the pointer it is given at registration, so this has to live as long as the
// process.
sqlite3_vfs gVfs{};

// Our file: its methods, then the default VFS's file.
struct File {
    // Must stay the first member: SQLite holds a File as a plain sqlite3_file and finds the
    // methods here, and Of casts the same pointer back.
    sqlite3_file head;
    bool counted;  // a database file or its write-ahead log
    // The default VFS's file starts right behind this struct, in the extra bytes that Register
    // adds to szOsFile.
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* Of(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}

int Close(sqlite3_file* f) {
    sqlite3_file* r = Of(f)->Real();
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    sqlite3_file* r = Of(f)->Real();
    return r->pMethods->xRead(r, b, n, o);
}
// Counts down on counted files and fails the write that takes the count from 1 to 0. With 3 set,
// two writes pass, the third returns an error before anything reaches the real file, and later
// ones pass again because the count stays at 0.
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    File* file = Of(f);
    if (file->counted) {
        int left = gWritesLeft.load();
        // A failed exchange reloads `left`, so the loop ends either with this thread's own
        // decrement done or with nothing left to count. After success `left` still holds the value
        // before the decrement, so just one thread sees the 1.
        while (left > 0 && !gWritesLeft.compare_exchange_weak(left, left - 1)) {
        }
        if (left == 1) return SQLITE_IOERR_WRITE;
    }
    return file->Real()->pMethods->xWrite(file->Real(), b, n, o);
}
// Size changes and syncs are passed on without touching the count; only xWrite uses it up.
int Truncate(sqlite3_file* f, sqlite3_int64 s) {
    sqlite3_file* r = Of(f)->Real();
    return r->pMethods->xTruncate(r, s);
}
int Sync(sqlite3_file* f, int fl) {
    sqlite3_file* r = Of(f)->Real();
    return r->pMethods->xSync(r, fl);
}
int FileSize(sqlite3_file* f, sqlite3_int64* s) {
    sqlite3_file* r = Of(f)->Real();
    return r->pMethods->xFileSize(r, s);
}
int Lock(sqlite3_file* f, int l) {
    sqlite3_file* r = Of(f)->Real();
    return r->pMethods->xLock(r, l);
}
int Unlock(sqlite3_file* f, int l) {
    sqlite3_file* r = Of(f)->Real();
    return r->pMethods->xUnlock(r, l);
}
int CheckReservedLock(sqlite3_file* f, int* o) {
    sqlite3_file* r = Of(f)->Real();
    return r->pMethods->xCheckReservedLock(r, o);
}
int FileControl(sqlite3_file* f, int op, void* a) {
    sqlite3_file* r = Of(f)->Real();
    return r->pMethods->xFileControl(r, op, a);
}
int SectorSize(sqlite3_file* f) {
    sqlite3_file* r = Of(f)->Real();
    return r->pMethods->xSectorSize(r);
}
int DeviceCharacteristics(sqlite3_file* f) {
    sqlite3_file* r = Of(f)->Real();
    return r->pMethods->xDeviceCharacteristics(r);
}
// Write-ahead logging needs the four shared-memory methods to coordinate connections. Changes to
// that memory do not pass through Write and so are not counted.
int ShmMap(sqlite3_file* f, int i, int s, int e, void volatile** p) {
    sqlite3_file* r = Of(f)->Real();
    return r->pMethods->xShmMap(r, i, s, e, p);
}
int ShmLock(sqlite3_file* f, int o, int n, int fl) {
    sqlite3_file* r = Of(f)->Real();
    return r->pMethods->xShmLock(r, o, n, fl);
}
void ShmBarrier(sqlite3_file* f) {
    sqlite3_file* r = Of(f)->Real();
    r->pMethods->xShmBarrier(r);
}
int ShmUnmap(sqlite3_file* f, int d) {
    sqlite3_file* r = Of(f)->Real();
    return r->pMethods->xShmUnmap(r, d);
}
// Version 2 methods: no memory mapping is offered, so every read goes through xRead.
const sqlite3_io_methods kMethods = {2,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     nullptr,
                                     nullptr};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = Of(f);
    // SQLite looks at pMethods after the open to learn whether there is a file to work with, so it
    // stays null until the default VFS has succeeded.
    file->head.pMethods = nullptr;
    // The flags tell the file's role. The rollback journal counts as well as the database and its
    // write-ahead log; temporary files do not.
    file->counted = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
    // Gets gBase, not our own VFS, as its first argument, and the name pointer unchanged, because
    // SQLite keeps a file's URI parameters behind the name's text.
    const int rc = gBase->xOpen(gBase, name, file->Real(), flags, outFlags);
    if (rc == SQLITE_OK && file->Real()->pMethods) file->head.pMethods = &kMethods;
    return rc;
}

// The rest is the default VFS's own.
int Delete(sqlite3_vfs*, const char* n, int s) {
    return gBase->xDelete(gBase, n, s);
}
int Access(sqlite3_vfs*, const char* n, int fl, int* o) {
    return gBase->xAccess(gBase, n, fl, o);
}
int FullPathname(sqlite3_vfs*, const char* n, int size, char* out) {
    return gBase->xFullPathname(gBase, n, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* n) {
    return gBase->xDlOpen(gBase, n);
}
void DlError(sqlite3_vfs*, int n, char* m) {
    gBase->xDlError(gBase, n, m);
}
void (*DlSym(sqlite3_vfs*, void* h, const char* s))(void) {
    return gBase->xDlSym(gBase, h, s);
}
void DlClose(sqlite3_vfs*, void* h) {
    gBase->xDlClose(gBase, h);
}
int Randomness(sqlite3_vfs*, int n, char* o) {
    return gBase->xRandomness(gBase, n, o);
}
int Sleep(sqlite3_vfs*, int us) {
    return gBase->xSleep(gBase, us);
}
int CurrentTime(sqlite3_vfs*, double* t) {
    return gBase->xCurrentTime(gBase, t);
}
int GetLastError(sqlite3_vfs*, int n, char* m) {
    // Answers 0 when the default VFS has no such method.
    return gBase->xGetLastError ? gBase->xGetLastError(gBase, n, m) : 0;
}
// Belongs to version 2 of the VFS interface, which Register declares.
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) {
    return gBase->xCurrentTimeInt64(gBase, t);
}

void Register() {
    sqlite3_initialize();
    // Has to come before the registration below: afterwards the default would be gVfs itself and
    // each forwarded call would call itself without end.
    gBase = sqlite3_vfs_find(nullptr);
    gVfs.iVersion = 2;
    // SQLite allocates this many bytes per open file: our header plus whatever the default VFS
    // needs for its own.
    gVfs.szOsFile = static_cast<int>(sizeof(File)) + gBase->szOsFile;
    // FullPathname lets the default VFS fill a buffer of this size, so both limits must agree.
    gVfs.mxPathname = gBase->mxPathname;
    gVfs.zName = "qz-write-faults";
    gVfs.xOpen = Open;
    gVfs.xDelete = Delete;
    gVfs.xAccess = Access;
    gVfs.xFullPathname = FullPathname;
    gVfs.xDlOpen = DlOpen;
    gVfs.xDlError = DlError;
    gVfs.xDlSym = DlSym;
    gVfs.xDlClose = DlClose;
    gVfs.xRandomness = Randomness;
    gVfs.xSleep = Sleep;
    gVfs.xCurrentTime = CurrentTime;
    gVfs.xGetLastError = GetLastError;
    gVfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 1 makes it the default, so databases opened without a VFS name go through it from now
    // on. Connections already open keep the VFS they were opened with.
    sqlite3_vfs_register(&gVfs, 1);
}

}  // namespace

// Makes the n-th counted write from now fail, once; 0 turns a pending failure off. The count is
// shared by all connections and threads of the process. The first call installs the VFS for good,
// so it has to come before the database under test is opened.
void FailDatabaseWriteForTests(int n) {
    static std::once_flag registered;
    std::call_once(registered, Register);
    gWritesLeft.store(n);
}

}  // namespace qz
