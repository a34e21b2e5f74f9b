/*
 * Passes SQLite's file calls on to the file layer that was the default at construction, and steps
 * in at two places, opening a file and syncing it. open fills in a wrapper whose method table
 * leads back here. A sync goes from that wrapper to its owner, waits there while syncs are held,
 * and then reaches the real file. The test's thread and the syncing threads meet on one mutex and
 * one condition variable, which guard holding_ and held_. Databases must be opened after the
 * object is built and closed before it goes, because their files keep a pointer to it.
 */
#include "TestVfs.h"

#include <unistd.h>

#include <chrono>

namespace {

// Our file object: the real one lives right behind it, in the same allocation.
struct WrappedFile {
    // Must stay the first member: SQLite hands back a sqlite3_file*, and the cast to WrappedFile*
    // holds only while both share one address.
    sqlite3_file base;
    TestVfs* owner;
    // Points into SQLite's own allocation, so it is never freed here.
    sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<WrappedFile*>(f)->real; }
// SQLite's callbacks are plain functions, so the object travels in pAppData, which the constructor
// sets.
sqlite3_vfs* realVfs(sqlite3_vfs* v) { return static_cast<TestVfs*>(v->pAppData)->realVfs(); }

// Closes the real file only; the memory of both file objects belongs to SQLite.
int fClose(sqlite3_file* f) { return realOf(f)->pMethods->xClose(realOf(f)); }
int fRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return realOf(f)->pMethods->xRead(realOf(f), b, n, o); }
int fWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    return realOf(f)->pMethods->xWrite(realOf(f), b, n, o);
}
int fTruncate(sqlite3_file* f, sqlite3_int64 s) { return realOf(f)->pMethods->xTruncate(realOf(f), s); }
int fFileSize(sqlite3_file* f, sqlite3_int64* s) { return realOf(f)->pMethods->xFileSize(realOf(f), s); }
int fLock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xLock(realOf(f), l); }
int fUnlock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xUnlock(realOf(f), l); }
int fCheckReserved(sqlite3_file* f, int* r) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), r); }
int fControl(sqlite3_file* f, int op, void* a) { return realOf(f)->pMethods->xFileControl(realOf(f), op, a); }
int fSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int fDevice(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
int fShmMap(sqlite3_file* f, int p, int s, int e, void volatile** out) {
    return realOf(f)->pMethods->xShmMap(realOf(f), p, s, e, out);
}
int fShmLock(sqlite3_file* f, int o, int n, int fl) { return realOf(f)->pMethods->xShmLock(realOf(f), o, n, fl); }
void fShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int fShmUnmap(sqlite3_file* f, int d) { return realOf(f)->pMethods->xShmUnmap(realOf(f), d); }
int fFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return realOf(f)->pMethods->xFetch(realOf(f), o, n, p); }
int fUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return realOf(f)->pMethods->xUnfetch(realOf(f), o, p); }

int vDelete(sqlite3_vfs* v, const char* n, int s) { return realVfs(v)->xDelete(realVfs(v), n, s); }
int vAccess(sqlite3_vfs* v, const char* n, int f, int* r) { return realVfs(v)->xAccess(realVfs(v), n, f, r); }
int vFullPath(sqlite3_vfs* v, const char* n, int sz, char* out) {
    return realVfs(v)->xFullPathname(realVfs(v), n, sz, out);
}
void* vDlOpen(sqlite3_vfs* v, const char* n) { return realVfs(v)->xDlOpen(realVfs(v), n); }
void vDlError(sqlite3_vfs* v, int n, char* m) { realVfs(v)->xDlError(realVfs(v), n, m); }
void (*vDlSym(sqlite3_vfs* v, void* h, const char* s))(void) { return realVfs(v)->xDlSym(realVfs(v), h, s); }
void vDlClose(sqlite3_vfs* v, void* h) { realVfs(v)->xDlClose(realVfs(v), h); }
int vRandomness(sqlite3_vfs* v, int n, char* out) { return realVfs(v)->xRandomness(realVfs(v), n, out); }
int vSleep(sqlite3_vfs* v, int us) { return realVfs(v)->xSleep(realVfs(v), us); }
int vTime(sqlite3_vfs* v, double* t) { return realVfs(v)->xCurrentTime(realVfs(v), t); }
int vLastError(sqlite3_vfs* v, int n, char* m) { return realVfs(v)->xGetLastError(realVfs(v), n, m); }
int vTime64(sqlite3_vfs* v, sqlite3_int64* t) { return realVfs(v)->xCurrentTimeInt64(realVfs(v), t); }

}  // namespace

TestVfs::TestVfs() {
    // Null asks for the current default, so this must come before the registration below, or the
    // object would find and wrap itself.
    real_ = sqlite3_vfs_find(nullptr);
    vfs_.iVersion = 2;
    // SQLite allocates this many bytes per file: with a 24-byte wrapper and a real file object of
    // 120 bytes, 144, the real one starting at byte 24.
    vfs_.szOsFile = static_cast<int>(sizeof(WrappedFile)) + real_->szOsFile;
    vfs_.mxPathname = real_->mxPathname;
    vfs_.zName = "brightfall-test";
    vfs_.pAppData = this;
    vfs_.xOpen = &TestVfs::open;
    vfs_.xDelete = vDelete;
    vfs_.xAccess = vAccess;
    vfs_.xFullPathname = vFullPath;
    vfs_.xDlOpen = vDlOpen;
    vfs_.xDlError = vDlError;
    vfs_.xDlSym = vDlSym;
    vfs_.xDlClose = vDlClose;
    vfs_.xRandomness = vRandomness;
    vfs_.xSleep = vSleep;
    vfs_.xCurrentTime = vTime;
    vfs_.xGetLastError = vLastError;
    vfs_.xCurrentTimeInt64 = vTime64;
    // Comes last, so that the table is complete once SQLite can use it; the 1 makes it the
    // default.
    sqlite3_vfs_register(&vfs_, 1);
}

TestVfs::~TestVfs() {
    // Lets go of any thread still waiting in a sync, which would otherwise sleep on a condition
    // variable about to be destroyed.
    holdSyncs(false);
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
}

void TestVfs::holdSyncs(bool on) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        holding_ = on;
    }
    // Wakes all, because held syncs and waitForHeldSync share this condition variable and a single
    // wake could reach the wrong one.
    changed_.notify_all();
}

bool TestVfs::waitForHeldSync(int capSeconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The condition is tested before sleeping, so a sync that is already held returns true at
    // once.
    return changed_.wait_for(lock, std::chrono::seconds(capSeconds), [this] { return held_ > 0; });
}

void TestVfs::waitWhileHeld() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!holding_) return;
    ++held_;
    // Tells waitForHeldSync that a sync has arrived; the wait below then releases the mutex, so
    // the test can go on.
    changed_.notify_all();
    changed_.wait(lock, [this] { return !holding_; });
    --held_;
}

int TestVfs::open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    static const sqlite3_io_methods kMethods = {
        3,         fClose,  fRead,       fWrite,     fTruncate, &TestVfs::sync, fFileSize,
        fLock,     fUnlock, fCheckReserved, fControl, fSectorSize, fDevice,     fShmMap,
        fShmLock,  fShmBarrier, fShmUnmap, fFetch,   fUnfetch,
    };
    auto* self = static_cast<TestVfs*>(vfs->pAppData);
    auto* wrapped = reinterpret_cast<WrappedFile*>(file);
    // Stays null on both failing returns, which tells SQLite that there is nothing to close.
    wrapped->base.pMethods = nullptr;
    wrapped->owner = self;
    wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
    // Both counts come before the refusal, so a refused open is counted too.
    if (flags & SQLITE_OPEN_MAIN_DB) ++self->databaseOpens_;
    if (flags & SQLITE_OPEN_MAIN_JOURNAL) ++self->journalOpens_;
    // Only a missing file is refused; existing ones still open, and temporary files, which have no
    // name, pass through.
    if (self->refuseNewFiles_.load() && (flags & SQLITE_OPEN_CREATE) && name && access(name, F_OK) != 0)
        return SQLITE_CANTOPEN;
    const int rc = self->real_->xOpen(self->real_, name, wrapped->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // A failed open may still leave methods set and so need closing; SQLite sees only our null
        // table and would not do it.
        if (wrapped->real->pMethods) wrapped->real->pMethods->xClose(wrapped->real);
        return rc;
    }
    wrapped->base.pMethods = &kMethods;
    return SQLITE_OK;
}

int TestVfs::sync(sqlite3_file* file, int flags) {
    auto* wrapped = reinterpret_cast<WrappedFile*>(file);
    // Waits before the real sync, so while held the data has not yet been forced to disk.
    wrapped->owner->waitWhileHeld();
    return wrapped->real->pMethods->xSync(wrapped->real, flags);
}
