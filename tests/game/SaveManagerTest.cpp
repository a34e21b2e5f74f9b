/*
 * Checks that SaveManager stores each value together with a random number and a digest, and that a
 * value reads back only while all three agree. The digest covers the value's text followed by the
 * number's text. An in-memory store and a fixed random source make the stored entries predictable.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>

#include "engine/base/Random.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "game/shell/MD5.h"
#include "game/shell/SaveManager.h"

using engine::KeyValueStore;

namespace {

class SaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        KeyValueStore::setInstance(std::make_unique<engine::MemoryKeyValueStore>());
        // Reads nonce at each call, so a test can change it between writes, and notes the range it
        // was asked for.
        engine::setRandomIntSource([this](int min, int max) {
            lastRange = {min, max};
            return nonce;
        });
    }
    // The source captures this fixture, so it has to go before the fixture does.
    void TearDown() override { engine::setRandomIntSource({}); }
    KeyValueStore& store() { return KeyValueStore::instance(); }

    int nonce = 42;
    std::pair<int, int> lastRange;
};

}  // namespace

TEST_F(SaveManagerTest, WritesValueNonceAndDigestUnderTheirThreeKeys) {
    SaveManager::setString("name", "abc");
    EXPECT_EQ(lastRange, std::make_pair(0, 1000000));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"name", "abc"},
        {md5("name"), "42"},
        {md5("name") + "md5", md5("abc42")},
    };
    auto entries = store().entries();
    // Compared as multisets because the order of the entries does not matter; an extra or missing
    // entry still fails.
    EXPECT_EQ(std::multiset(entries.begin(), entries.end()), std::multiset(expected.begin(), expected.end()));

    SaveManager::setInt("gold", 7);
    EXPECT_EQ(store().getIntegerForKey("gold"), 7);
    // The value 7 followed by the number 42 gives the text "742".
    EXPECT_EQ(store().getStringForKey(md5("gold") + "md5"), md5("742"));
}

TEST_F(SaveManagerTest, ValuesRoundTripThroughTheDigest) {
    for (int value : {0, 7, -5, INT_MAX, INT_MIN}) {
        // Covers both ends of the range of random numbers, 0 with the value 0 and 1000000 with the
        // others.
        nonce = value == 0 ? 0 : 1000000;
        SaveManager::setInt("k", value);
        EXPECT_EQ(SaveManager::getInt("k"), value);
        // 0 reads 0 because its digest matches, not because a mismatch gives 0.
        EXPECT_EQ(store().getStringForKey(md5("k") + "md5"), md5(std::to_string(value) + std::to_string(nonce)));
    }
    const std::string long_text(5000, 'x');
    // The empty text, one with multi-byte letters, quotes, markup characters and a line break, and
    // a long one must all come back unchanged.
    for (const std::string& text : {std::string(), std::string("Nguyễn \"<&>\"\n"), long_text}) {
        SaveManager::setString("s", text);
        EXPECT_EQ(SaveManager::getString("s"), text);
    }
}

TEST_F(SaveManagerTest, AnyHandEditReadsAsEmpty) {
    struct Edit {
        const char* what;
        std::function<void(KeyValueStore&)> apply;
    };
    // Each edit touches one entry. The last stores the digest that would fit 9999 with 42, but the
    // value is still 500, whose text is "50042".
    const std::vector<Edit> edits = {
        {"value", [](KeyValueStore& s) { s.setIntegerForKey("gold", 9999); }},
        {"value made text", [](KeyValueStore& s) { s.setStringForKey("gold", "lots"); }},
        {"nonce", [](KeyValueStore& s) { s.setIntegerForKey(md5("gold"), 43); }},
        {"digest", [](KeyValueStore& s) { s.setStringForKey(md5("gold") + "md5", md5("999942")); }},
    };
    for (const auto& edit : edits) {
        // Writes all three entries afresh, so that the edits do not add up.
        SaveManager::setInt("gold", 500);
        ASSERT_EQ(SaveManager::getInt("gold"), 500);
        edit.apply(store());
        EXPECT_EQ(SaveManager::getInt("gold"), 0) << edit.what;
    }
    SaveManager::setString("name", "Ninja");
    store().setStringForKey("name", "Ninjb");
    EXPECT_EQ(SaveManager::getString("name"), "");
}

TEST_F(SaveManagerTest, NeverWrittenKeyReadsEmpty) {
    EXPECT_EQ(SaveManager::getString("nothing"), "");
    EXPECT_EQ(SaveManager::getInt("nothing"), 0);
    // An unsealed plain value does not pass either.
    store().setIntegerForKey("plain", 12);
    // The value 12 is there, but with no number or digest beside it, so it reads as 0.
    EXPECT_EQ(SaveManager::getInt("plain"), 0);
}
