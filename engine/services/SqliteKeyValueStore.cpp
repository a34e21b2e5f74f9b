#include "engine/services/SqliteKeyValueStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

namespace {

using Rows = std::map<std::string, StoredValue>;

// The store's one table, as SQLite keeps its text. A save from before values carried
// their type has the first form; opening it adds the column, which gives the second.
const char* const kUntypedTable = "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT)";
const char* const kTable = "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT, type TEXT)";
// The index SQLite makes for the table's primary key.
const char* const kKeyIndex = "sqlite_autoindex_kv_1";

// ON CONFLICT relies on key being the primary key. The type is replaced too, so a row from an
// untyped save gains a type at its next typed write.
const char* const kUpsert =
    "INSERT INTO kv(key, value, type) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value, type = excluded.type";

// Frames handed over and not yet begun beyond this many are joined into the last one.
constexpr size_t kMaxWaitingFrames = 32;

// The pause after the n-th failed write in a row, in commits (frames): half a second at
// first, doubling up to half a minute.
int retryPause(int failures) { return std::min(30 << std::min(failures - 1, 6), 1800); }

// Damaged lets openSettingAside rename the file and start over; Unavailable leaves it in place.
enum class Failure { None, Damaged, Unavailable };

// Damage means the file is not a usable store of ours: SQLite finds it corrupt, it is no
// database at all, or its schema is not ours. Anything else (permissions, a full or
// failing disk, another process holding it) is no reason to put the player's save aside.
Failure classify(int rc) {
    // The low byte of an extended code is its primary code: 779 & 0xff is 11, SQLITE_CORRUPT.
    switch (rc & 0xff) {
        case SQLITE_OK: return Failure::None;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_ERROR:
        case SQLITE_FORMAT: return Failure::Damaged;
        default: return Failure::Unavailable;
    }
}

struct Opened {
    sqlite3* db = nullptr;
    Rows values;
    Failure failure = Failure::None;
    std::string error;
    bool reported = false;  // a note already says why there is no store
};

// The error is read before the connection closes, which would lose it.
Opened failWith(sqlite3* db, int rc, Failure kind, std::string error = std::string()) {
    Opened out;
    out.failure = kind;
    out.error = !error.empty() ? std::move(error) : db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return out;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    // The text is fetched before its byte count, since fetching may convert the value and change
    // its length. NULL becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Reverses the cast to char in writeTransaction, so these letters must match the values of
// StoredType. A NULL type arrives as "" and gives Untyped.
StoredType storedType(const std::string& column) {
    if (column.size() == 1) {
        switch (column[0]) {
            case 'i': return StoredType::Integer;
            case 'b': return StoredType::Boolean;
            case 's': return StoredType::String;
            default: break;
        }
    }
    return StoredType::Untyped;
}

// Runs sql and returns the first column of its first row (empty when it has none).
int firstRow(sqlite3* db, const char* sql, std::string* firstValue) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        *firstValue = columnText(stmt, 0);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

enum class Schema { Empty, Untyped, Current, Foreign };

// What the file holds: nothing yet, the store's table (with or without its type column)
// and its key index and nothing else, or something else. The table's own text is
// compared, so a changed column, key, collation or constraint is caught as surely as
// another table, a view, an index or a trigger.
int readSchema(sqlite3* db, Schema* schema, std::string* why) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY name", -1, &stmt,
                                nullptr);
    if (rc != SQLITE_OK) return rc;
    bool table = false, typed = false, keyIndex = false;
    std::string stranger;
    int objects = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        ++objects;
        const std::string type = columnText(stmt, 0), name = columnText(stmt, 1), sql = columnText(stmt, 3);
        if (type == "table" && name == "kv" && (sql == kTable || sql == kUntypedTable)) {
            table = true;
            typed = sql == kTable;
        } else if (type == "index" && name == kKeyIndex && columnText(stmt, 2) == "kv" &&
                   sqlite3_column_type(stmt, 3) == SQLITE_NULL) {
            keyIndex = true;
        } else if (stranger.empty()) {
            stranger = type + " " + name;
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return rc;
    if (objects == 0) *schema = Schema::Empty;
    else if (table && keyIndex && stranger.empty()) *schema = typed ? Schema::Current : Schema::Untyped;
    else {
        *schema = Schema::Foreign;
        *why = !stranger.empty() ? "not this game's save: it holds " + stranger
                                 : std::string("not this game's save: its table has no key");
    }
    return SQLITE_OK;
}

Opened tryOpen(const std::string& path) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failWith(db, rc, Failure::Unavailable);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 100);

    // The first statement reads the header: a file that is no database fails here. Opening
    // also rolls back the journal of a commit that a kill interrupted. Nothing is written to
    // the file before it is known to be usable, so that a file set aside is exactly what the
    // player had.
    Schema schema = Schema::Empty;
    std::string why;
    rc = readSchema(db, &schema, &why);
    if (rc != SQLITE_OK) return failWith(db, rc, classify(rc));

    // SQLite opens a file read-only when the system will not let us write it (no reason to
    // put the player's save aside) or when its header asks for a newer format than this
    // SQLite writes (damage, as far as we can tell): such a save would never be written.
    if (sqlite3_db_readonly(db, "main") == 1) {
        const bool writable = access(path.c_str(), W_OK) == 0;
        return failWith(db, SQLITE_READONLY, writable ? Failure::Damaged : Failure::Unavailable,
                        writable ? "its header allows reading only" : "it cannot be written");
    }

    if (schema == Schema::Foreign) return failWith(db, SQLITE_ERROR, Failure::Damaged, why);
    // The full check, not the quick one: a save cut short by a page passes the quick check
    // with rows missing from the key index, and a table and its key index that disagree
    // pass it too, after which every write fails.
    std::string check;
    rc = firstRow(db, "PRAGMA integrity_check", &check);
    if (rc != SQLITE_OK) return failWith(db, rc, classify(rc));
    if (check != "ok") return failWith(db, SQLITE_CORRUPT, Failure::Damaged, check);

    std::string mode;
    rc = firstRow(db, "PRAGMA journal_mode=DELETE", &mode);
    if (rc != SQLITE_OK) return failWith(db, rc, classify(rc));
    if (mode != "delete") return failWith(db, SQLITE_BUSY, Failure::Unavailable, "its journal stays in mode " + mode);
    rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failWith(db, rc, classify(rc));

    // Making the table, or giving a save from before values carried their type its type
    // column (its rows stay untyped and read as any type, so nothing the player saved is
    // lost), and reading it are one transaction: when any of it fails, the rollback leaves
    // the file as it was.
    rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failWith(db, rc, classify(rc));
    if (schema == Schema::Empty) rc = sqlite3_exec(db, kTable, nullptr, nullptr, nullptr);
    else if (schema == Schema::Untyped) rc = sqlite3_exec(db, "ALTER TABLE kv ADD COLUMN type TEXT", nullptr, nullptr, nullptr);

    Opened out;
    sqlite3_stmt* stmt = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "SELECT key, value, type FROM kv", -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        out.values[columnText(stmt, 0)] = {storedType(columnText(stmt, 2)), columnText(stmt, 1)};
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (rc == SQLITE_DONE) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Opened failed;
        failed.failure = classify(rc);
        failed.error = sqlite3_errmsg(db);  // before the rollback clears it
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return failed;
    }
    out.db = db;
    return out;
}

// Renames the damaged file (and any journal beside it, which belongs to it) to the first
// free "<path>.bad", "<path>.bad.1", ... so that nothing is ever overwritten.
bool setAside(const std::string& path, std::string* aside) {
    namespace fs = std::filesystem;
    static const char* const kSideFiles[] = {"-journal", "-wal", "-shm"};
    std::error_code ec;
    for (int i = 0;; ++i) {
        std::string candidate = path + ".bad" + (i ? "." + std::to_string(i) : std::string());
        bool taken = fs::exists(candidate, ec);
        // A leftover side file also makes a name taken, since SQLite would pair it with the
        // renamed database: save.db.bad-journal alone rules out save.db.bad, and save.db.bad.1 is
        // tried next.
        for (const char* side : kSideFiles) taken = taken || fs::exists(candidate + side, ec);
        if (!taken) {
            *aside = candidate;
            break;
        }
    }
    fs::rename(path, *aside, ec);
    if (ec) return false;
    // A journal left at the old name would be taken for the fresh file's own.
    for (const char* side : kSideFiles) {
        std::error_code sideError;
        if (fs::exists(path + side, sideError)) fs::rename(path + side, *aside + side, sideError);
    }
    return true;
}

// Opens path, setting a file that cannot be used aside first. What happened goes into
// notes, for the caller to log on its own thread.
Opened openSettingAside(const std::string& path, std::vector<std::string>* notes) {
    Opened opened = tryOpen(path);
    if (opened.failure != Failure::Damaged) return opened;
    std::string aside;
    if (!setAside(path, &aside)) {
        notes->push_back(formatString("save %s cannot be used (%s) and cannot be renamed aside; not using it",
                                      path.c_str(), opened.error.c_str()));
        opened.failure = Failure::Unavailable;
        opened.reported = true;
        return opened;
    }
    notes->push_back(formatString("save %s cannot be used (%s); set aside as %s, starting a fresh one", path.c_str(),
                                  opened.error.c_str(), aside.c_str()));
    return tryOpen(path);
}

void logNotes(const std::vector<std::string>& notes) {
    for (const std::string& note : notes) warn(WarningKind::Other, "%s", note.c_str());
}

}  // namespace

// The thread that owns the open file after open(): it takes the frames handed over, in
// order, and writes each in one transaction. Only its thread touches the connection and
// the copy of what the file holds; the queue and the state the main thread reads are
// guarded by the mutex. What it has to say is kept for the main thread to log.
class SqliteKeyValueStore::Writer {
public:
    Writer(std::string path, sqlite3* db, Rows onDisk)
        : path_(std::move(path)), db_(db), onDisk_(std::move(onDisk)), thread_([this] { run(); }) {}

    ~Writer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }

    // Main thread: queues one frame's writes.
    void submit(Rows rows) {
        std::lock_guard<std::mutex> lock(mutex_);
        const size_t waiting = queue_.size() - (busy_ ? 1 : 0);
        if (waiting >= kMaxWaitingFrames) {
            Rows& last = queue_.back();
            for (auto& [key, value] : rows) last[key] = std::move(value);
        } else {
            queue_.push_back(std::move(rows));
        }
        wake_.notify_one();
    }

    // Main thread, once per commit: counts down a failed write's pause.
    void tick(std::vector<std::string>* notes) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (held_ && ++heldFor_ >= retryPause(failures_)) {
            held_ = false;
            wake_.notify_one();
        }
        takeNotes(notes);
    }

    // Main thread: waits until every frame is written or the writer has failed again.
    void waitForWrites(std::vector<std::string>* notes) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (held_) {
            held_ = false;
            wake_.notify_one();
        }
        written_.wait(lock, [this] { return (queue_.empty() && !busy_) || held_; });
        takeNotes(notes);
    }

    size_t unwritten() const {
        std::lock_guard<std::mutex> lock(mutex_);
        size_t n = 0;
        for (const Rows& rows : queue_) n += rows.size();
        return n;
    }

    int commits() const { return commits_.load(); }

private:
    void takeNotes(std::vector<std::string>* notes) {
        for (std::string& note : notes_) notes->push_back(std::move(note));
        notes_.clear();
    }

    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || (!queue_.empty() && !held_); });
            if (queue_.empty() || held_) break;  // stopping, with nothing more that can be written
            busy_ = true;
            // The main thread never touches the first frame while busy_ is set, and a
            // deque keeps references to its elements valid while it grows at the back.
            Rows& frame = queue_.front();
            lock.unlock();
            std::vector<std::string> notes;
            std::string error;
            const bool ok = write(frame, &error, &notes);
            if (ok)
                for (const auto& [key, value] : frame) onDisk_[key] = value;
            lock.lock();
            busy_ = false;
            for (std::string& note : notes) notes_.push_back(std::move(note));
            if (ok) {
                queue_.pop_front();
                ++commits_;
                if (failures_ > 0)
                    notes_.push_back(formatString("saving to %s works again after %d failed attempts", path_.c_str(),
                                                  failures_));
                failures_ = 0;
            } else {
                if (failures_++ == 0)
                    notes_.push_back(formatString("cannot save to %s: %s; keeping the changes to try again later",
                                                  path_.c_str(), error.c_str()));
                // Everything waiting joins the failed frame, so that one write takes it
                // all, in order, when the save works again.
                for (size_t i = 1; i < queue_.size(); ++i)
                    for (auto& [key, value] : queue_[i]) frame[key] = std::move(value);
                queue_.erase(queue_.begin() + 1, queue_.end());  // from the back: frame stays valid
                held_ = true;
                heldFor_ = 0;
            }
            written_.notify_all();
        }
    }

    // Writes frame in one transaction, opening the file again when it has none open.
    bool write(const Rows& frame, std::string* error, std::vector<std::string>* notes) {
        if (!db_) return reopen(frame, error, notes);
        int rc = SQLITE_OK;
        if (transaction(frame, &rc, error)) return true;
        if (classify(rc) != Failure::Damaged) return false;
        // The file was damaged behind our back: what it should hold is known here, so a
        // fresh file gets all of it.
        return reopen(frame, error, notes);
    }

    bool reopen(const Rows& frame, std::string* error, std::vector<std::string>* notes) {
        sqlite3_finalize(upsert_);
        upsert_ = nullptr;
        sqlite3_close(db_);
        db_ = nullptr;
        Opened opened = openSettingAside(path_, notes);
        if (!opened.db) {
            *error = opened.error;
            return false;
        }
        db_ = opened.db;
        // Whatever the file held, this session's view of it is the one to keep.
        Rows all = onDisk_;
        for (const auto& [key, value] : frame) all[key] = value;
        int rc = SQLITE_OK;
        return transaction(all, &rc, error);
    }

    bool transaction(const Rows& rows, int* errorCode, std::string* error) {
        int rc = SQLITE_OK;
        if (!upsert_) rc = sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (auto it = rows.begin(); rc == SQLITE_OK && it != rows.end(); ++it) {
            sqlite3_bind_text(upsert_, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
            const std::string& text = it->second.text;
            const char type = static_cast<char>(it->second.type);
            sqlite3_bind_text(upsert_, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            if (it->second.type == StoredType::Untyped) sqlite3_bind_null(upsert_, 3);
            else sqlite3_bind_text(upsert_, 3, &type, 1, SQLITE_TRANSIENT);
            rc = sqlite3_step(upsert_);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
            sqlite3_reset(upsert_);
            sqlite3_clear_bindings(upsert_);
        }
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return true;
        // Read the reason first: the rollback below resets the connection's message.
        *error = sqlite3_errmsg(db_);
        *errorCode = rc;
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }

    // Set at open, then used on the writer's thread only.
    const std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    Rows onDisk_;  // what the file holds, to fill a fresh file with

    mutable std::mutex mutex_;
    std::condition_variable wake_;     // the writer waits for work
    std::condition_variable written_;  // flush waits for the writer
    std::deque<Rows> queue_;           // frames not yet written, oldest first
    bool busy_ = false;                // the writer is writing the first frame
    bool held_ = false;                // a write failed; the next waits for its pause
    int heldFor_ = 0;                  // commits since the failure
    int failures_ = 0;                 // failed writes in a row
    bool stop_ = false;
    std::vector<std::string> notes_;
    std::atomic<int> commits_{0};

    std::thread thread_;  // last: it starts once everything above is ready
};

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::open(const std::string& path) {
    std::vector<std::string> notes;
    Opened opened = openSettingAside(path, &notes);
    logNotes(notes);
    if (!opened.db) {
        if (opened.failure != Failure::None && !opened.reported)
            warn(WarningKind::Other, "cannot open save %s: %s", path.c_str(), opened.error.c_str());
        return nullptr;
    }
    auto writer = std::make_unique<Writer>(path, opened.db, opened.values);
    return std::unique_ptr<SqliteKeyValueStore>(
        new SqliteKeyValueStore(path, std::move(writer), std::move(opened.values)));
}

SqliteKeyValueStore::SqliteKeyValueStore(std::string path, std::unique_ptr<Writer> writer, Rows values)
    : path_(std::move(path)), writer_(std::move(writer)), values_(std::move(values)) {}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    flush();
    if (const size_t lost = pendingCount())
        warn(WarningKind::Other, "closing save %s with %zu changes that could not be written", path_.c_str(), lost);
    writer_.reset();
}

void SqliteKeyValueStore::flush() {
    if (!pending_.empty()) writer_->submit(std::exchange(pending_, {}));
    std::vector<std::string> notes;
    writer_->waitForWrites(&notes);
    logNotes(notes);
}

void SqliteKeyValueStore::commit() {
    if (!pending_.empty()) writer_->submit(std::exchange(pending_, {}));
    std::vector<std::string> notes;
    writer_->tick(&notes);
    logNotes(notes);
}

int SqliteKeyValueStore::commitCount() const { return writer_->commits(); }

size_t SqliteKeyValueStore::pendingCount() const { return pending_.size() + writer_->unwritten(); }

std::vector<std::pair<std::string, std::string>> SqliteKeyValueStore::entries() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [key, value] : values_) out.emplace_back(key, value.text);
    return out;
}

std::optional<StoredValue> SqliteKeyValueStore::readValue(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void SqliteKeyValueStore::writeValue(const std::string& key, const StoredValue& value) {
    // Both maps must change together. Writing one key twice before a commit leaves one pending
    // row, with the last value.
    values_[key] = value;
    pending_[key] = value;
}

}  // namespace engine
