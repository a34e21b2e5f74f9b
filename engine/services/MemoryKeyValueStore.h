// An in-memory key-value store with the same behaviour as the file store, for tests and
// as the fallback when no save file can be opened. Nothing survives the process.
#pragma once
#include <map>

#include "engine/services/KeyValueStore.h"

namespace engine {

class MemoryKeyValueStore : public KeyValueStore {
public:
    MemoryKeyValueStore() = default;

    /// Counts the commit; the values are already in place.
    void flush() override;
    /// Counts the commit when something was written since the last one.
    void commit() override;
    /// Every key with its text, sorted by key.
    std::vector<std::pair<std::string, std::string>> entries() const override;

    /// Number of commits that had writes to take (tests check frames that write nothing).
    int commitCount() const { return commits_; }

protected:
    std::optional<StoredValue> readValue(const std::string& key) const override;
    void writeValue(const std::string& key, const StoredValue& value) override;

private:
    std::map<std::string, StoredValue> values_;
    bool dirty_ = false;
    int commits_ = 0;
};

}  // namespace engine
