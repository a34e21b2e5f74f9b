#include "engine/services/MemoryKeyValueStore.h"

namespace engine {

void MemoryKeyValueStore::flush() { commit(); }

void MemoryKeyValueStore::commit() {
    if (!dirty_) return;
    dirty_ = false;
    ++commits_;
}

std::vector<std::pair<std::string, std::string>> MemoryKeyValueStore::entries() const {
    return {values_.begin(), values_.end()};
}

std::optional<std::string> MemoryKeyValueStore::readText(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemoryKeyValueStore::writeText(const std::string& key, const std::string& text) {
    values_[key] = text;
    dirty_ = true;
}

}  // namespace engine
