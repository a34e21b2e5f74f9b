/*
 * Checks that saved values keep their type, reach the disk whole and survive damaged files and
 * failing disks. A write is visible in the store at once, commit() hands the frame's writes to a
 * background writer, flush() waits for that writer, and destroying the store saves what is left.
 * Tests therefore flush before they look at the file from outside, or close the store and open it
 * again. The damage tests put a bad file in place and compare the copy set aside byte for byte,
 * while the disk tests steer a TestVfs that is set up before the store under test opens. The last
 * test covers how the save folder is chosen from the environment.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/base/Log.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "engine/services/SaveLocation.h"
#include "engine/services/SqliteKeyValueStore.h"
#include "TestVfs.h"
#include "support/TestEnvironment.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps each byte as it is, which the comparisons of whole database files need. A file
// that cannot be opened reads as "".
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncating leaves no tail of a longer old file behind. The temporary stream is closed at the end
// of the statement, so the data is in the file when this returns.
void writeFile(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(data.data(), static_cast<std::streamsize>(data.size()));
}

// What another program reading the file sees: only committed rows.
std::string rawPragma(const std::string& path, const char* pragma) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, pragma, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // The column text belongs to the statement, so it has been copied into out before this frees
    // it.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

// Makes a database at path as another program would, with sql.
void makeDatabase(const std::string& path, const char* sql) {
    // The ASSERT macros return from the function they stand in, which is why this helper must be
    // void.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Keys and values that break naive quoting, parsing or C strings.
std::vector<std::pair<std::string, std::string>> hostileEntries() {
    std::string binaryish;
    // Starts at 1 to leave out the zero byte; the other 255 byte values are all there, and
    // together they are not valid UTF-8.
    for (int c = 1; c < 256; ++c) binaryish += static_cast<char>(c);
    return {
        {"900150983cd24fb0d6963f7d28e17f72md5", "d41d8cd98f00b204e9800998ecf8427e"},
        {"0", "0"},
        {"'; DROP TABLE kv; --", "Robert'); DROP TABLE kv;--"},
        {"quote\"d", "\"\"\""},
        {"<tag attr=\"&amp;\">", "</tag>&lt;&#x26;"},
        {"line\nbreak\r\n", "first\nsecond\n"},
        {"", "empty key"},
        {"empty value", ""},
        {"Nguyễn 忍者 🥷", "Tên: Nguyễn Văn A = #1 ✓"},
        {"binary-looking", binaryish},
        {"?1 ?2 :name @x $y", "%s%n%d"},
        {"long", std::string(200000, 'x') + "end"},
    };
}

// Gives each test a folder of its own with no save in it yet. Stores are locals of the test body,
// so they are closed before TearDown removes the folder.
class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testenv::makeTempDir("kvstore");
        path = dir + "/save.db";
    }
    void TearDown() override { fs::remove_all(dir); }
    // Gives null when the file cannot be opened or made; a damaged or foreign file still gives a
    // store, but an empty one.
    std::unique_ptr<SqliteKeyValueStore> open() { return SqliteKeyValueStore::open(path); }

    std::string dir, path;
};

}  // namespace

TEST(KeyValueStoreTypes, ValuesOfAnotherTypeOrUnparsableReadTheDefault) {
    MemoryKeyValueStore store;
    store.setIntegerForKey("int", 12);
    store.setIntegerForKey("negative", -7);
    store.setBoolForKey("bool", true);
    store.setBoolForKey("false", false);
    // What is written as a string stays a string: even "1" reads as the default when asked for as
    // an int or a bool.
    store.setStringForKey("text", "12abc");
    store.setStringForKey("huge", "99999999999");
    store.setStringForKey("spaced", " 5");
    store.setStringForKey("plus", "+5");
    store.setStringForKey("one", "1");

    EXPECT_EQ(store.getIntegerForKey("int", 3), 12);
    EXPECT_EQ(store.getIntegerForKey("negative", 3), -7);
    EXPECT_EQ(store.getStringForKey("int", "d"), "d");  // written as another type
    EXPECT_TRUE(store.getBoolForKey("bool", false));
    EXPECT_FALSE(store.getBoolForKey("false", true));
    EXPECT_EQ(store.getStringForKey("bool", "d"), "d");

    struct Case {
        const char* key;
        int asInt;
        bool asBoolFromTrue, asBoolFromFalse;
    };
    // Defaults: 3 for ints; each bool is read once with default true and once with false.
    const Case cases[] = {
        {"missing", 3, true, false}, {"bool", 3, true, true},  {"int", 12, true, false},
        {"text", 3, true, false},    {"huge", 3, true, false}, {"spaced", 3, true, false},
        {"plus", 3, true, false},    {"one", 3, true, false},
    };
    // Reading a bool with both defaults tells a stored value from a fallback: "bool" gives true
    // both times, while "int" gives true and then false, so there the default came back.
    for (const auto& c : cases) {
        EXPECT_EQ(store.getIntegerForKey(c.key, 3), c.asInt) << c.key;
        EXPECT_EQ(store.getBoolForKey(c.key, true), c.asBoolFromTrue) << c.key;
        EXPECT_EQ(store.getBoolForKey(c.key, false), c.asBoolFromFalse) << c.key;
    }
    EXPECT_EQ(store.getStringForKey("missing", "dflt"), "dflt");
    // INT_MIN has no positive counterpart in an int, so a conversion that read the digits first
    // and negated them afterwards would overflow.
    store.setIntegerForKey("min", INT_MIN);
    EXPECT_EQ(store.getIntegerForKey("min"), INT_MIN);
}

TEST(KeyValueStoreInstance, StartsInMemoryAndCommitsTheOldStoreWhenReplaced) {
    auto first = std::make_unique<MemoryKeyValueStore>();
    // The instance owns the store, so this pointer is good only until the next setInstance.
    MemoryKeyValueStore* firstView = first.get();
    KeyValueStore::setInstance(std::move(first));
    KeyValueStore::instance().setIntegerForKey("a", 1);
    KeyValueStore::commitCurrent();
    KeyValueStore::commitCurrent();  // nothing written since: nothing to commit
    EXPECT_EQ(firstView->commitCount(), 1);

    std::string dir = testenv::makeTempDir("kvinstance");
    KeyValueStore::setInstance(SqliteKeyValueStore::open(dir + "/save.db"));
    KeyValueStore::instance().setStringForKey("name", "Lan");
    // Nothing was committed by hand, so "Lan" can be in the file only if replacing the store saved
    // it. The memory store also keeps later users of instance() away from the folder removed
    // below.
    KeyValueStore::setInstance(std::make_unique<MemoryKeyValueStore>());  // closes: commits on the way
    EXPECT_EQ(SqliteKeyValueStore::open(dir + "/save.db")->getStringForKey("name"), "Lan");
    fs::remove_all(dir);
}

TEST_F(SqliteStoreTest, HostileKeysAndValuesRoundTripThroughTheFile) {
    auto entries = hostileEntries();
    {
        auto store = open();
        ASSERT_TRUE(store);
        for (const auto& [key, value] : entries) store->setStringForKey(key, value);
        // Read back before the commit, so this checks the values held in memory; the reopened
        // store below checks the file.
        for (const auto& [key, value] : entries) EXPECT_EQ(store->getStringForKey(key, "missing"), value);
        store->commit();
    }
    auto reopened = open();
    ASSERT_TRUE(reopened);
    // entries() comes back ordered by key, so the expected pairs are sorted the same way.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(reopened->entries(), entries);
    // All twelve keys are different, the empty one included, so a smaller count would mean that
    // two of them had been merged.
    EXPECT_EQ(rawPragma(path, "SELECT count(*) FROM kv"), std::to_string(entries.size()));
}

TEST_F(SqliteStoreTest, WritesReachTheFileOnlyAtCommitAndInOneTransaction) {
    auto store = open();
    ASSERT_TRUE(store);
    store->setIntegerForKey("gold", 50);
    store->setIntegerForKey("nonce", 42);
    store->setStringForKey("digest", "abc");
    EXPECT_EQ(store->getIntegerForKey("gold"), 50);  // visible at once
    // "0" rather than "" shows that the table is there already: opening made it, and the three
    // writes are still in memory.
    EXPECT_EQ(rawPragma(path, "SELECT count(*) FROM kv"), "0");

    store->commit();
    store->flush();  // waits for the writer
    // Three writes in one frame make one transaction, so this counts commits that reached the file
    // and not single values.
    EXPECT_EQ(store->commitCount(), 1);
    EXPECT_EQ(rawPragma(path, "SELECT count(*) FROM kv"), "3");

    // A frame without writes commits nothing.
    auto before = fs::last_write_time(path);
    store->commit();
    store->flush();
    EXPECT_EQ(store->commitCount(), 1);
    EXPECT_EQ(fs::last_write_time(path), before);

    // The save is one file: rollback journal, full sync, nothing left beside it.
    EXPECT_EQ(rawPragma(path, "PRAGMA journal_mode"), "delete");
    EXPECT_FALSE(fs::exists(path + "-journal"));
    EXPECT_FALSE(fs::exists(path + "-wal"));
}

TEST_F(SqliteStoreTest, TypesSurviveTheFileAndAnOlderUntypedSaveStillReads) {
    {
        auto store = open();
        ASSERT_TRUE(store);
        store->setIntegerForKey("gold", 50);
        // A string that looks like a number: after reopening it must give the default 1 as an int
        // and not 7, which holds only if the type was saved with it.
        store->setStringForKey("name", "7");
    }
    auto reopened = open();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->getIntegerForKey("gold", 1), 50);
    EXPECT_EQ(reopened->getStringForKey("gold", "d"), "d");
    EXPECT_EQ(reopened->getIntegerForKey("name", 1), 1);
    // Closed before its file is removed, so that the old store cannot write to the path where the
    // untyped save is made next.
    reopened.reset();

    // A save written before values kept their type: its rows read as any type.
    fs::remove(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT);"
                           "INSERT INTO kv VALUES('NINJA_MONEY', '120'), ('AutoLang', 'true');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    engine::LogCapture log;
    auto legacy = open();
    ASSERT_TRUE(legacy);
    // Taking over an untyped save is no damage: nothing is set aside and nothing is logged.
    EXPECT_TRUE(log.lines().empty());
    // The default of 50 differs from the stored 120, so a row that failed to read could not pass
    // unnoticed.
    EXPECT_EQ(legacy->getIntegerForKey("NINJA_MONEY", 50), 120);
    EXPECT_TRUE(legacy->getBoolForKey("AutoLang", false));
    legacy->setIntegerForKey("NINJA_MONEY", 130);
    legacy.reset();
    EXPECT_EQ(open()->getIntegerForKey("NINJA_MONEY", 50), 130);
}

TEST_F(SqliteStoreTest, AFileThatIsNoDatabaseIsSetAsideNeverOverwritten) {
    const std::string garbage = "this is the player's diary, not a database\n";
    // The second round writes the garbage over the fresh save of the first. As .bad is taken by
    // then, the file must go to .bad.1.
    for (const char* aside : {".bad", ".bad.1"}) {
        writeFile(path, garbage);
        LogCapture log;
        auto store = open();
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->entries().empty());
        ASSERT_EQ(log.lines().size(), 1u);
        // The space matters: the name of the file set aside starts with path too, so without it
        // this would match that name alone.
        EXPECT_NE(log.lines()[0].find(path + " "), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(path + aside), std::string::npos) << log.lines()[0];
        EXPECT_EQ(readFile(path + aside), garbage);  // the first one set aside is kept too
        store->setIntegerForKey("fresh", 1);
    }
    EXPECT_EQ(open()->getIntegerForKey("fresh"), 1);
}

TEST_F(SqliteStoreTest, ADamagedDatabaseIsSetAsideAndAFreshStoreStarts) {
    {
        auto store = open();
        // 2000 values of 100 bytes make at least 200000 bytes, well over the 16384 required below,
        // so there are many pages to damage. Closing the store at the end of the block saves them.
        for (int i = 0; i < 2000; ++i) store->setStringForKey("key" + std::to_string(i), std::string(100, 'v'));
    }
    // Scribble over the pages after the first: the header still says "SQLite format 3".
    std::string data = readFile(path);
    ASSERT_GT(data.size(), 16384u);
    // Changes every seventh byte from offset 4096 on, which leaves the header in front of it as it
    // was.
    for (size_t i = 4096; i < data.size(); i += 7) data[i] = static_cast<char>(i * 31);
    writeFile(path, data);

    LogCapture log;
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->entries().empty());
    EXPECT_EQ(log.countContaining(path + ".bad"), 1);
    EXPECT_EQ(readFile(path + ".bad"), data);
}

TEST_F(SqliteStoreTest, DamageFoundAtCommitMovesTheWholeStoreToAFreshFile) {
    auto store = open();
    store->setStringForKey("name", "Lan");
    store->flush();  // on disk before anything else touches the file
    // Truncates and rewrites the same file rather than replacing it, so the store's open
    // connection meets the new bytes at its next commit.
    writeFile(path, std::string(8192, '\x5a'));  // something overwrote the save while we ran

    LogCapture log;
    store->setIntegerForKey("gold", 70);
    store->commit();
    store->flush();
    EXPECT_EQ(log.countContaining(".bad"), 1);
    EXPECT_EQ(store->pendingCount(), 0u);
    store.reset();
    auto reopened = open();
    // "name" was no longer waiting to be written when the file was lost. It survives because the
    // fresh file gets everything the store holds in memory, not just the pending writes.
    EXPECT_EQ(reopened->getStringForKey("name"), "Lan");
    EXPECT_EQ(reopened->getIntegerForKey("gold"), 70);
}

TEST_F(SqliteStoreTest, AnUnopenablePathGivesNoStoreAndTouchesNothing) {
    LogCapture log;
    // Opening does not create missing folders; openSaveStore does that, as the last test shows.
    EXPECT_FALSE(SqliteKeyValueStore::open(dir + "/no/such/folder/save.db"));
    fs::create_directory(path);  // a folder where the file should be
    EXPECT_FALSE(SqliteKeyValueStore::open(path));
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(fs::is_directory(path));
    // A folder in the save's place is left where it is: only files are renamed aside.
    EXPECT_FALSE(fs::exists(path + ".bad"));

    // The desktop's opening falls back to memory and the game goes on.
    auto store = openSaveStore(path);
    ASSERT_TRUE(store);
    store->setIntegerForKey("a", 1);
    EXPECT_EQ(store->getIntegerForKey("a"), 1);
}

TEST_F(SqliteStoreTest, AFileThatIsNotWhollyOurSaveIsSetAsideAndAFreshOneStarts) {
    struct Case {
        const char* what;
        const char* sql;
    };
    // SQLite finds nothing wrong with any of these; it is their layout that is not ours. The last
    // one even has the right kv table and is turned down for the extra table beside it.
    const Case cases[] = {
        {"a table without a primary key",
         "CREATE TABLE kv(key TEXT, value TEXT, type TEXT); INSERT INTO kv VALUES('NINJA_MONEY', '900', 'i');"},
        {"a view in place of the table",
         "CREATE TABLE t(k, v); INSERT INTO t VALUES('NINJA_MONEY', '900');"
         "CREATE VIEW kv AS SELECT k AS key, v AS value, 'i' AS type FROM t;"},
        {"another program's database", "CREATE TABLE contacts(name TEXT, phone TEXT); INSERT INTO contacts VALUES('Lan', '0123');"},
        {"our table with another beside it",
         "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT, type TEXT); CREATE TABLE notes(text TEXT);"
         "INSERT INTO kv VALUES('NINJA_MONEY', '900', 'i');"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from an empty folder frees the .bad name, so each case can expect that name
        // without a number.
        fs::remove_all(dir);
        fs::create_directories(dir);
        makeDatabase(path, c.sql);
        const std::string original = readFile(path);
        LogCapture log;
        auto store = open();
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->entries().empty());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(path + " "), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(path + ".bad"), std::string::npos) << log.lines()[0];
        EXPECT_EQ(readFile(path + ".bad"), original);  // nothing was added to the other file
        // 60 differs from the 900 in the files set aside, so reading it back shows that the value
        // came from the fresh file.
        store->setIntegerForKey("NINJA_MONEY", 60);
        store.reset();
        // Drops the line about the file set aside, so the check below speaks for the reopening
        // alone.
        log.clear();
        EXPECT_EQ(open()->getIntegerForKey("NINJA_MONEY"), 60);  // the fresh file is ours: it reopens without a word
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST_F(SqliteStoreTest, ASaveCutShortInItsLastPageIsSetAsideThoughTheQuickCheckPassesIt) {
    {
        auto store = open();
        for (int i = 0; i < 20; ++i) store->setStringForKey("key" + std::to_string(i), std::string(50, 'v'));
        store->flush();
        // Written last, the long key's tail lies in the file's last page.
        store->setStringForKey(std::string(9000, 'k'), "a long key");
    }
    std::string data = readFile(path);
    ASSERT_EQ(data.size() % 4096, 0u);
    // Cuts within the last page: a file of 20480 bytes, for example, would become 16385, four
    // whole pages and one byte.
    data.resize(data.size() - 4095);  // the last page lost but for its first byte
    writeFile(path, data);
    // Guards the test's own premise: if the quick check found this damage, the test would no
    // longer show that opening looks further.
    ASSERT_EQ(rawPragma(path, "PRAGMA quick_check"), "ok");

    LogCapture log;
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->entries().empty());
    ASSERT_EQ(log.countContaining(path + ".bad"), 1);
    EXPECT_NE(log.lines()[0].find("missing from index"), std::string::npos) << log.lines()[0];
    EXPECT_EQ(readFile(path + ".bad"), data);
}

TEST_F(SqliteStoreTest, TheFrameNeverWaitsForTheDiskAndFramesThatQueueUpLandWhole) {
    // Declared before the store so that it is in place when the store opens the file and still
    // there when the store closes it.
    TestVfs disk;
    auto store = open();
    ASSERT_TRUE(store);
    // Held only from here on, since opening a new save writes to the disk as well and would get
    // stuck.
    disk.holdSyncs(true);
    // Should a commit wait for the disk, it would never come back: let the disk go after a
    // generous while and fail.
    std::mutex m;
    std::condition_variable cv;
    bool done = false, hadToLetGo = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(m);
        // Returns false only if done is still unset after 30 seconds; a stray wake-up checks the
        // condition again and goes on waiting.
        if (!cv.wait_for(lock, std::chrono::seconds(30), [&] { return done; })) {
            hadToLetGo = true;
            disk.holdSyncs(false);
        }
    });
    store->setIntegerForKey("frame", 1);
    store->commit();
    ASSERT_TRUE(disk.waitForHeldSync(30)) << "the writer never reached the disk";
    // The writer is stuck inside the first frame's commit; the game goes on.
    for (int frame = 2; frame <= 200; ++frame) {
        store->setIntegerForKey("frame", frame);
        // Each frame also writes a key of its own. The shared key shows just the newest value, so
        // a frame lost on the way would be noticed only through these.
        store->setIntegerForKey("f" + std::to_string(frame), frame);
        store->commit();
    }
    EXPECT_EQ(store->getIntegerForKey("frame"), 200);
    EXPECT_EQ(store->getIntegerForKey("f2"), 2);
    // The first commit is still held in its sync, so none has finished.
    EXPECT_EQ(store->commitCount(), 0);
    {
        // Set under the lock so that the watchdog cannot miss the wake-up between checking done
        // and going to sleep.
        std::lock_guard<std::mutex> lock(m);
        done = true;
    }
    cv.notify_all();
    // Joined before hadToLetGo is read, so that the plain bool needs no lock here.
    watchdog.join();
    EXPECT_FALSE(hadToLetGo) << "a commit waited for the disk";

    disk.holdSyncs(false);
    store->flush();
    EXPECT_EQ(store->pendingCount(), 0u);
    // The frames that piled up behind the slow disk were joined, not kept one by one.
    EXPECT_LT(store->commitCount(), 100);
    store.reset();
    auto reopened = open();
    EXPECT_EQ(reopened->getIntegerForKey("frame"), 200);
    for (int frame = 2; frame <= 200; ++frame) ASSERT_EQ(reopened->getIntegerForKey("f" + std::to_string(frame)), frame);
}

TEST_F(SqliteStoreTest, AReadOnlySaveFolderGivesTheRealReasonOnceIsRetriedAfterPausesAndLosesNothing) {
    // The temporary store closes at the end of this statement and so saves 1 with a healthy disk,
    // which leaves an old value to compare against.
    open()->setIntegerForKey("gold", 1);
    TestVfs disk;
    auto store = open();
    ASSERT_TRUE(store);
    disk.refuseNewFiles(true);  // the folder turned read-only: no journal can be made beside the save
    LogCapture log;
    store->setIntegerForKey("gold", 2);
    // Returns although the save failed; the write stays pending and is tried again later.
    store->flush();
    ASSERT_EQ(log.countContaining("cannot save to " + path), 1);
    EXPECT_NE(log.lines()[0].find("unable to open database file"), std::string::npos) << log.lines()[0];
    // SQLite's text for a result without error. It would appear if the message were fetched after
    // a later call had reset the error state.
    EXPECT_EQ(log.countContaining("not an error"), 0);

    // Frames 3 to 302 are 300 commits, yet at most 6 attempts to make a journal may follow: the
    // store must pause between tries instead of trying at each commit.
    const int attemptsBefore = disk.journalOpens();
    for (int frame = 3; frame <= 302; ++frame) {
        store->setIntegerForKey("gold", frame);
        store->setIntegerForKey("f" + std::to_string(frame), frame);
        store->commit();
    }
    store->flush();
    EXPECT_LE(disk.journalOpens() - attemptsBefore, 6) << "tried again every frame";
    EXPECT_EQ(log.countContaining("cannot save to"), 1);
    // The file still holds the value from before the folder refused, so no failed attempt changed
    // it.
    EXPECT_EQ(rawPragma(path, "SELECT value FROM kv WHERE key = 'gold'"), "1");

    disk.refuseNewFiles(false);
    // One flush after the folder recovers must bring down everything that piled up, and the
    // recovery is reported once.
    store->flush();
    EXPECT_EQ(store->pendingCount(), 0u);
    EXPECT_EQ(log.countContaining("works again"), 1);
    store.reset();
    auto reopened = open();
    EXPECT_EQ(reopened->getIntegerForKey("gold"), 302);
    for (int frame = 3; frame <= 302; ++frame) ASSERT_EQ(reopened->getIntegerForKey("f" + std::to_string(frame)), frame);
}

TEST_F(SqliteStoreTest, ASaveSpoiltWhileInUseMovesToAFreshFileWithoutReopeningItEveryFrame) {
    for (bool folderRefusesAtFirst : {false, true}) {
        SCOPED_TRACE(folderRefusesAtFirst ? "the fresh file cannot be made at first" : "the fresh file is made at once");
        fs::remove_all(dir);
        fs::create_directories(dir);
        TestVfs disk;
        auto store = open();
        ASSERT_TRUE(store);
        store->setStringForKey("name", "Lan");
        store->flush();
        // Another program puts a table of its own, without a key, in place of ours.
        makeDatabase(path, "DROP TABLE kv; CREATE TABLE kv(key TEXT, value TEXT, type TEXT);");
        // Refusing starts after the other program's change, which has to write to the folder
        // itself.
        disk.refuseNewFiles(folderRefusesAtFirst);
        const int opensBefore = disk.databaseOpens();
        LogCapture log;
        for (int frame = 1; frame <= 300; ++frame) {
            store->setIntegerForKey("gold", frame);
            store->commit();
        }
        store->flush();
        // Changes nothing in the first round; in the second it lets the fresh file be made, so the
        // flush after it can finish the move.
        disk.refuseNewFiles(false);
        store->flush();
        // 300 frames may cost at most 8 openings, counting those that the move to the fresh file
        // needs.
        EXPECT_LE(disk.databaseOpens() - opensBefore, 8) << "the file was opened again frame after frame";
        EXPECT_EQ(log.countContaining(path + ".bad"), 1);
        EXPECT_EQ(store->pendingCount(), 0u);
        store.reset();
        log.clear();
        auto reopened = open();
        EXPECT_TRUE(log.lines().empty());
        // Its row went with the dropped table, so it can come back only from what the store held
        // in memory.
        EXPECT_EQ(reopened->getStringForKey("name"), "Lan");
        EXPECT_EQ(reopened->getIntegerForKey("gold"), 300);
    }
}

TEST(SaveLocation, FlagThenXdgThenHomeAndTheFolderIsCreated) {
    struct Env {
        const char *save, *xdg, *home;
        const char* expected;
    };
    // A null leaves the variable unset. The first variable is used as it stands, while the other
    // two get a subfolder: "/x/data" becomes "/x/data/brightfall". A relative XDG path is ignored
    // and HOME decides.
    const Env cases[] = {
        {"/tmp/chosen", "/x/data", "/home/p", "/tmp/chosen"},
        {nullptr, "/x/data", "/home/p", "/x/data/brightfall"},
        {nullptr, "relative/data", "/home/p", "/home/p/.local/share/brightfall"},
        {nullptr, nullptr, "/home/p", "/home/p/.local/share/brightfall"},
    };
    // Copies the value, because the pointer from getenv may not survive the setenv calls below. An
    // unset variable is kept as nullopt, so that it is unset again at the end and not left as "".
    auto saved = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto oldSave = saved("BRIGHTFALL_SAVE_DIR"), oldXdg = saved("XDG_DATA_HOME"), oldHome = saved("HOME");
    auto put = [](const char* name, const std::optional<std::string>& v) {
        if (v) setenv(name, v->c_str(), 1); else unsetenv(name);
    };
    for (const auto& c : cases) {
        put("BRIGHTFALL_SAVE_DIR", c.save ? std::optional<std::string>(c.save) : std::nullopt);
        put("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
        put("HOME", c.home ? std::optional<std::string>(c.home) : std::nullopt);
        EXPECT_EQ(defaultSaveDirectory(), c.expected);
    }
    put("BRIGHTFALL_SAVE_DIR", oldSave);
    put("XDG_DATA_HOME", oldXdg);
    put("HOME", oldHome);

    std::string dir = testenv::makeTempDir("savedir");
    std::string nested = dir + "/a/b/brightfall";
    // Takes a folder, not a file: the missing a/b/brightfall is created and the save in it is
    // named save.db.
    auto store = openSaveStore(nested);
    store->setIntegerForKey("k", 5);
    store.reset();
    EXPECT_TRUE(fs::exists(nested + "/save.db"));
    fs::remove_all(dir);
}
