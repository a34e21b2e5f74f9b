// A stand-in for the disk under SQLite, for the save's tests. While it lives it is SQLite's
// default file layer, wrapping the real one: it counts the files opened, can refuse to
// create files (as a read-only folder does) and can hold every sync until let go (a disk
// that has fallen behind), so that the writer thread can be caught mid-commit without
// depending on timing.
#pragma once
#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

class TestVfs {
public:
    /// Becomes SQLite's default file layer.
    TestVfs();
    /// Gives the default back to the real file layer.
    ~TestVfs();
    TestVfs(const TestVfs&) = delete;
    TestVfs& operator=(const TestVfs&) = delete;

    /// Database files opened so far (journals not counted).
    int databaseOpens() const { return databaseOpens_.load(); }
    /// Journals opened, or refused, so far: one per write that got as far as its first page.
    int journalOpens() const { return journalOpens_.load(); }
    /// While on, a file that does not exist yet cannot be created.
    void refuseNewFiles(bool on) { refuseNewFiles_.store(on); }
    /// While on, every sync waits; turning it off lets the waiting ones go on.
    void holdSyncs(bool on);
    /// Waits until a sync is being held; false when none came within the cap.
    bool waitForHeldSync(int capSeconds);
    /// The file layer this one wraps.
    sqlite3_vfs* realVfs() const { return real_; }

private:
    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);
    static int sync(sqlite3_file* file, int flags);
    void waitWhileHeld();

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    std::atomic<int> databaseOpens_{0}, journalOpens_{0};
    std::atomic<bool> refuseNewFiles_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool holding_ = false;
    int held_ = 0;
};
