// The key-value store kept in one SQLite file, the player's save.
// The whole table is read once at open, so reads never touch the disk; writes are
// visible at once and wait for the end-of-frame commit, which writes them in one
// transaction. The rollback journal (never WAL) and synchronous=FULL make a committed
// frame durable and keep the save a single file: after a kill at any moment the file
// holds either every write of a frame or none of them.
#pragma once
#include <map>
#include <memory>

#include "engine/services/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteKeyValueStore : public KeyValueStore {
public:
    /// Opens or creates the store at path (the folder must exist). A file that SQLite
    /// finds damaged, or that is not this store's database, is renamed aside with one log
    /// line naming both paths and a fresh store starts. Null, with one log line, when no
    /// store can be opened at path at all (the file is then left untouched).
    static std::unique_ptr<SqliteKeyValueStore> open(const std::string& path);
    /// Commits what is pending and closes the file.
    ~SqliteKeyValueStore() override;

    /// Commits every pending write now.
    void flush() override;
    /// Writes every pending write in one transaction; does nothing when none is pending.
    /// A failed commit keeps the writes pending for the next one (one log line).
    void commit() override;
    /// Every key with its text, sorted by key (pending writes included).
    std::vector<std::pair<std::string, std::string>> entries() const override;

    /// The file of this store.
    const std::string& path() const { return path_; }
    /// Number of transactions written so far.
    int commitCount() const { return commits_; }
    /// Number of writes waiting for the next commit.
    size_t pendingCount() const { return pending_.size(); }

protected:
    std::optional<StoredValue> readValue(const std::string& key) const override;
    void writeValue(const std::string& key, const StoredValue& value) override;

private:
    SqliteKeyValueStore(std::string path, sqlite3* db, std::map<std::string, StoredValue> values);
    bool writeTransaction(const std::map<std::string, StoredValue>& rows, int* errorCode);
    bool reopenFresh();

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::map<std::string, StoredValue> values_;
    std::map<std::string, StoredValue> pending_;
    bool failing_ = false;
    int commits_ = 0;
};

}  // namespace engine
