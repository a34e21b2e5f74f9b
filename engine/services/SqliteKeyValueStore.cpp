#include "engine/services/SqliteKeyValueStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {

namespace {

const char* const kUpsert =
    "INSERT INTO kv(key, value, type) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value, type = excluded.type";

enum class Failure { None, Damaged, Unavailable };

// Damage means the file is not a usable store of ours: SQLite finds it corrupt, it is no
// database at all, or its schema is not ours. Anything else (permissions, a full or
// failing disk, another process holding it) is no reason to put the player's save aside.
Failure classify(int rc) {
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
    std::map<std::string, StoredValue> values;
    Failure failure = Failure::None;
    std::string error;
};

Opened failWith(sqlite3* db, int rc, Failure kind) {
    Opened out;
    out.failure = kind;
    out.error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return out;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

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

Opened tryOpen(const std::string& path) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failWith(db, rc, Failure::Unavailable);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 100);

    // Nothing is written to the file before it is known to be usable, so that a file set
    // aside is exactly what the player had. The first statement reads the header (a file
    // that is no database fails here) and rolls back the journal of a commit that a kill
    // interrupted. The full check, not the quick one: a table and its key index that
    // disagree pass the quick check, and then every write fails.
    std::string check;
    rc = firstRow(db, "PRAGMA integrity_check", &check);
    if (rc != SQLITE_OK) return failWith(db, rc, classify(rc));
    if (check != "ok") {
        Opened out = failWith(db, SQLITE_CORRUPT, Failure::Damaged);
        out.error = check;
        return out;
    }

    // SQLite opens a file read-only when the system will not let us write it (no reason to
    // put the player's save aside) or when its header asks for a newer format than this
    // SQLite writes (damage, as far as we can tell): such a save would never be written.
    if (sqlite3_db_readonly(db, "main") == 1) {
        const bool writable = access(path.c_str(), W_OK) == 0;
        Opened out = failWith(db, SQLITE_READONLY, writable ? Failure::Damaged : Failure::Unavailable);
        out.error = writable ? "its header allows reading only" : "it cannot be written";
        return out;
    }

    // Making the table (or adding the type column to a save from before values carried
    // their type: its rows stay untyped and read as any type), checking that our write
    // goes into it (not into a view, nor a table without its primary key) and reading it
    // are one transaction: when any of it fails, the rollback leaves the file as it was.
    rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failWith(db, rc, classify(rc));
    rc = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT, type TEXT)", nullptr,
                      nullptr, nullptr);
    std::string hasType;
    if (rc == SQLITE_OK)
        rc = firstRow(db, "SELECT count(*) FROM pragma_table_info('kv') WHERE name = 'type'", &hasType);
    if (rc == SQLITE_OK && hasType == "0")
        rc = sqlite3_exec(db, "ALTER TABLE kv ADD COLUMN type TEXT", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v2(db, kUpsert, -1, &stmt, nullptr);
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    Opened out;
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

    std::string mode;
    rc = firstRow(db, "PRAGMA journal_mode=DELETE", &mode);
    if (rc != SQLITE_OK) return failWith(db, rc, classify(rc));
    if (mode != "delete") {
        Opened busy = failWith(db, SQLITE_BUSY, Failure::Unavailable);
        busy.error = "its journal stays in mode " + mode;
        return busy;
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
        for (const char* side : kSideFiles) taken = taken || fs::exists(candidate + side, ec);
        if (!taken) {
            *aside = candidate;
            break;
        }
    }
    fs::rename(path, *aside, ec);
    if (ec) return false;
    for (const char* side : kSideFiles) {
        std::error_code sideError;
        if (fs::exists(path + side, sideError)) fs::rename(path + side, *aside + side, sideError);
    }
    return true;
}

Opened openSettingAside(const std::string& path) {
    Opened opened = tryOpen(path);
    if (opened.failure != Failure::Damaged) return opened;
    std::string aside;
    if (!setAside(path, &aside)) {
        warn(WarningKind::Other, "save %s is damaged (%s) and cannot be renamed aside; not using it", path.c_str(),
             opened.error.c_str());
        opened.failure = Failure::Unavailable;
        return opened;
    }
    warn(WarningKind::Other, "save %s is damaged (%s); set aside as %s, starting a fresh one", path.c_str(),
         opened.error.c_str(), aside.c_str());
    return tryOpen(path);
}

}  // namespace

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::open(const std::string& path) {
    Opened opened = openSettingAside(path);
    if (!opened.db) {
        if (opened.failure != Failure::None)
            warn(WarningKind::Other, "cannot open save %s: %s", path.c_str(), opened.error.c_str());
        return nullptr;
    }
    return std::unique_ptr<SqliteKeyValueStore>(
        new SqliteKeyValueStore(path, opened.db, std::move(opened.values)));
}

SqliteKeyValueStore::SqliteKeyValueStore(std::string path, sqlite3* db, std::map<std::string, StoredValue> values)
    : path_(std::move(path)), db_(db), values_(std::move(values)) {}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    flush();
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
}

void SqliteKeyValueStore::flush() { commit(); }

void SqliteKeyValueStore::commit() {
    if (pending_.empty()) return;
    int rc = SQLITE_OK;
    bool written = db_ && writeTransaction(pending_, &rc);
    // The file was damaged behind our back: everything it should hold is in memory, so a
    // fresh file gets all of it.
    if (!written && db_ && classify(rc) == Failure::Damaged) written = reopenFresh();
    if (written) {
        pending_.clear();
        failing_ = false;
        return;
    }
    if (!failing_) {
        warn(WarningKind::Other, "cannot save to %s: %s; keeping the changes for the next commit", path_.c_str(),
             db_ ? sqlite3_errmsg(db_) : "no open file");
        failing_ = true;
    }
}

bool SqliteKeyValueStore::writeTransaction(const std::map<std::string, StoredValue>& rows, int* errorCode) {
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
    if (rc != SQLITE_OK) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        *errorCode = rc;
        return false;
    }
    ++commits_;
    return true;
}

bool SqliteKeyValueStore::reopenFresh() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
    Opened opened = openSettingAside(path_);
    if (!opened.db) return false;
    db_ = opened.db;
    int rc = SQLITE_OK;
    return writeTransaction(values_, &rc);
}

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
    values_[key] = value;
    pending_[key] = value;
}

}  // namespace engine
