/*
 * Typed reads and writes are turned into text plus a type tag here, then passed to the current
 * store's readValue and writeValue. The getters share readTextAs, which drops values of the wrong
 * type before any parsing. The static functions manage one owned slot, which may be empty.
 */
#include "engine/services/KeyValueStore.h"

#include <charconv>

#include "engine/services/MemoryKeyValueStore.h"

namespace engine {

namespace {

std::unique_ptr<KeyValueStore>& current() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

}  // namespace

std::optional<std::string> KeyValueStore::readTextAs(const std::string& key, StoredType type) const {
    std::optional<StoredValue> v = readValue(key);
    // An untyped row passes for whichever type is asked, so its text alone decides: "1" reads as
    // the integer 1 but gives a boolean's default.
    if (!v || (v->type != type && v->type != StoredType::Untyped)) return std::nullopt;
    return std::move(v->text);
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    std::optional<std::string> text = readTextAs(key, StoredType::Integer);
    if (!text || text->empty()) return defaultValue;
    int value = 0;
    const char* begin = text->data();
    const char* end = begin + text->size();
    // from_chars accepts a leading minus but no plus sign or spaces, so "-5" gives -5 while "+5"
    // gives the default.
    auto [ptr, ec] = std::from_chars(begin, end, value, 10);
    // The whole text must be the number: "12abc" or an out-of-range value is not an int.
    if (ec != std::errc() || ptr != end) return defaultValue;
    return value;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    std::optional<std::string> text = readTextAs(key, StoredType::Boolean);
    if (!text) return defaultValue;
    if (*text == "true") return true;
    if (*text == "false") return false;
    return defaultValue;
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    std::optional<std::string> text = readTextAs(key, StoredType::String);
    return text ? *text : defaultValue;
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    writeValue(key, {StoredType::Integer, std::to_string(value)});
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    writeValue(key, {StoredType::Boolean, value ? "true" : "false"});
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    writeValue(key, {StoredType::String, value});
}

KeyValueStore& KeyValueStore::instance() {
    auto& store = current();
    // Values written to this fallback are not carried over when setInstance later replaces it.
    if (!store) store = std::make_unique<MemoryKeyValueStore>();
    return *store;
}

void KeyValueStore::setInstance(std::unique_ptr<KeyValueStore> store) {
    auto& slot = current();
    // Flushing must come first, because the assignment below destroys the old store and ends
    // references obtained from instance().
    if (slot) slot->flush();
    slot = std::move(store);
}

void KeyValueStore::commitCurrent() {
    // Tests the slot directly, since instance() would create a store merely to commit nothing.
    if (current()) current()->commit();
}

void KeyValueStore::flushCurrent() {
    if (current()) current()->flush();
}

void KeyValueStore::destroyInstance() {
    auto& slot = current();
    if (slot) slot->flush();
    slot.reset();
}

}  // namespace engine
