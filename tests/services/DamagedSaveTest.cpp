// Saves that SQLite opens without complaint but that this store cannot use: each must be
// found at open, renamed aside exactly as the player had it, and the session must save
// into a fresh file. The fixtures are inputs the save's fuzzer stopped on, or hand-made
// in their image.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/services/SqliteKeyValueStore.h"
#include "support/TestEnvironment.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DamagedSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testenv::makeTempDir("damagedsave");
        path = dir + "/save.db";
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string dir, path;
};

}  // namespace

TEST_F(DamagedSaveTest, AnUnusableSaveIsSetAsideUntouchedAtOpenAndTheSessionIsSaved) {
    struct Case {
        const char* fixture;
        const char* why;
    };
    const Case cases[] = {
        // Our writes cannot go in: every commit failed and nothing of the session was saved.
        {"fuzz/store/kv_is_a_view.db", "its kv is a view"},
        {"fuzz/store/kv_without_primary_key.db", "its kv has no primary key"},
        // A table and its key index that disagree pass the quick check; writes then fail.
        {"fuzz/store/passes_only_the_quick_check.db", "damage only the full check finds"},
        {"fuzz/store/index_disagrees_with_its_table.db", "duplicate keys beside their index"},
        // A header byte saying the file may only be read (a newer format): SQLite opened
        // it read-only, so no commit ever went in, on this start or any later one.
        {"fuzz/store/header_allows_reading_only.db", "a header that allows reading only"},
        {"fuzz/store/header_allows_reading_only_wal.db", "the same, in WAL mode"},
        // A damaged save from before values had types got the type column added before it
        // was found damaged, so the file set aside was no longer the player's.
        {"fuzz/store/untyped_save_damaged_page.db", "a damaged untyped save"},
        // An untyped save whose table cannot be read once the column is added: the change
        // is rolled back before the file is set aside.
        {"fuzz/store/untyped_save_unreadable_once_migrated.db", "an untyped save the new column breaks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string original = readFile(testenv::fixture(c.fixture));
        ASSERT_FALSE(original.empty());
        fs::copy_file(testenv::fixture(c.fixture), path);

        LogCapture log;
        {
            auto store = SqliteKeyValueStore::open(path);
            ASSERT_TRUE(store);
            EXPECT_TRUE(store->entries().empty());
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_NE(log.lines()[0].find(path + ".bad"), std::string::npos) << log.lines()[0];
            EXPECT_EQ(readFile(path + ".bad"), original);
            store->setIntegerForKey("NINJA_MONEY", 175);
            store->commit();
            store->flush();  // the commit hands the frame to the writer; wait for the disk
            EXPECT_EQ(store->pendingCount(), 0u);
        }
        EXPECT_EQ(log.lines().size(), 1u);
        auto reopened = SqliteKeyValueStore::open(path);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->getIntegerForKey("NINJA_MONEY"), 175);
    }
}
