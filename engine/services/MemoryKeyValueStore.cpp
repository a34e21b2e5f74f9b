/*
 * Keeps the values in a sorted map that each write changes at once, so a commit has no data to
 * move and only turns the dirty flag into a count.
 */
#include "engine/services/MemoryKeyValueStore.h"

namespace engine {

void MemoryKeyValueStore::flush() { commit(); }

void MemoryKeyValueStore::commit() {
    if (!dirty_) return;
    dirty_ = false;
    ++commits_;
}

std::vector<std::pair<std::string, std::string>> MemoryKeyValueStore::entries() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [key, value] : values_) out.emplace_back(key, value.text);
    return out;
}

std::optional<StoredValue> MemoryKeyValueStore::readValue(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemoryKeyValueStore::writeValue(const std::string& key, const StoredValue& value) {
    values_[key] = value;
    // Writing the value a key already holds still makes the next commit count.
    dirty_ = true;
}

}  // namespace engine
