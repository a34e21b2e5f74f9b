// The key-value store kept in one SQLite file, the player's save.
// The whole table is read once at open, so reads never touch the disk. Writes are visible
// at once; the end-of-frame commit hands the frame's writes, as one unit, to a writer
// thread, which commits the frames in the order given, one transaction each, so the frame
// never waits for the disk. The rollback journal (never WAL) and synchronous=FULL make a
// committed frame durable and keep the save a single file: after a kill at any moment the
// file holds every write of a frame or none of them, and the frames it holds are the
// earliest ones, in order.
// When the disk falls far behind, the frames waiting beyond a few dozen are joined into
// the last one waiting: each stays whole, the order holds, and memory stays bounded.
// A write that fails keeps its frames and is tried again after a pause that doubles with
// each failure (counted in commits, that is frames), so a save that cannot be written costs
// nothing per frame; flush() tries again at once.
#pragma once
#include <map>
#include <memory>

#include "engine/services/KeyValueStore.h"

namespace engine {

class SqliteKeyValueStore : public KeyValueStore {
public:
    /// Opens or creates the store at path (the folder must exist). Only a file that is
    /// wholly this store's database is used: one that SQLite finds damaged, that fails
    /// the full integrity check, that is no database, or that holds anything besides the
    /// store's one table (another table, a view, a changed column or key) is renamed aside
    /// with one log line naming both paths, and a fresh store starts. Null, with one log
    /// line, when no store can be opened at path at all (the file is then left untouched).
    static std::unique_ptr<SqliteKeyValueStore> open(const std::string& path);
    /// Commits what is pending, waits for the writer and closes the file; writes that
    /// could not be saved are counted in one log line.
    ~SqliteKeyValueStore() override;

    /// Hands over what is pending and waits until the writer has committed everything,
    /// or has failed once more (a failing save is tried again here at once).
    void flush() override;
    /// Hands this frame's writes to the writer and returns at once; nothing when none
    /// was made. Also lets a failed save be tried again once its pause is over.
    void commit() override;
    /// Every key with its text, sorted by key (writes not yet on disk included).
    std::vector<std::pair<std::string, std::string>> entries() const override;

    /// The file of this store.
    const std::string& path() const { return path_; }
    /// Number of transactions written so far.
    int commitCount() const;
    /// Number of writes not yet on disk (this frame's and those handed over).
    size_t pendingCount() const;

protected:
    std::optional<StoredValue> readValue(const std::string& key) const override;
    void writeValue(const std::string& key, const StoredValue& value) override;

private:
    class Writer;
    SqliteKeyValueStore(std::string path, std::unique_ptr<Writer> writer, std::map<std::string, StoredValue> values);

    std::string path_;
    std::unique_ptr<Writer> writer_;
    std::map<std::string, StoredValue> values_;
    std::map<std::string, StoredValue> pending_;
};

}  // namespace engine
