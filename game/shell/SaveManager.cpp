#include "game/shell/SaveManager.h"

#include "engine/base/Random.h"
#include "engine/services/KeyValueStore.h"
#include "game/shell/MD5.h"

namespace {

engine::KeyValueStore& store() { return engine::KeyValueStore::instance(); }

std::string nonceKey(const std::string& key) { return md5(key); }
std::string digestKey(const std::string& key) { return md5(key) + "md5"; }

// The value's text and the nonce joined with nothing between them: abc and 42 give abc42.
std::string digestOf(const std::string& valueText, int nonce) { return md5(valueText + std::to_string(nonce)); }

// Writes the nonce and digest of valueText; the caller has just written the value itself.
// All three land in the same end-of-frame commit.
void sealValue(const std::string& key, const std::string& valueText) {
    const int nonce = engine::randomInt(0, 1000000);
    store().setIntegerForKey(nonceKey(key), nonce);
    store().setStringForKey(digestKey(key), digestOf(valueText, nonce));
}

bool sealMatches(const std::string& key, const std::string& valueText) {
    const int nonce = store().getIntegerForKey(nonceKey(key), 0);
    return digestOf(valueText, nonce) == store().getStringForKey(digestKey(key), "");
}

}  // namespace

void SaveManager::setString(const std::string& key, const std::string& value) {
    store().setStringForKey(key, value);
    sealValue(key, value);
}

void SaveManager::setInt(const std::string& key, int value) {
    store().setIntegerForKey(key, value);
    sealValue(key, std::to_string(value));
}

std::string SaveManager::getString(const std::string& key) {
    std::string value = store().getStringForKey(key, "");
    return sealMatches(key, value) ? value : std::string();
}

int SaveManager::getInt(const std::string& key) {
    const int value = store().getIntegerForKey(key, 0);
    return sealMatches(key, std::to_string(value)) ? value : 0;
}
