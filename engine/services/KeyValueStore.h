// The persistent key-value store: integers, booleans and strings read with defaults.
// Every value is kept as text (integers in decimal, booleans "true"/"false") together with
// the type it was written as; reading it as another type, or a value that does not parse,
// gives the default, exactly like a key that was never written. Writes are visible to the
// next read at once and are handed over together at the end of the frame (commit), so that
// several keys written by one action land all together or not at all. A store may write
// them to disk after the commit has returned; flush() waits until they are there.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// The type a value was written as; Untyped is a row saved before types were kept.
enum class StoredType : char { Integer = 'i', Boolean = 'b', String = 's', Untyped = '?' };

/// One stored value: its text and the type it was written as.
struct StoredValue {
    StoredType type = StoredType::Untyped;
    std::string text;
    bool operator==(const StoredValue& o) const { return type == o.type && text == o.text; }
};

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// The integer stored under key, or defaultValue when missing or not a decimal int.
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    /// The boolean stored under key, or defaultValue when missing or not "true"/"false".
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    /// The text stored under key, or defaultValue when missing.
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;

    /// Stores value in decimal under key; it reaches disk at the next commit.
    void setIntegerForKey(const std::string& key, int value);
    /// Stores "true" or "false" under key; it reaches disk at the next commit.
    void setBoolForKey(const std::string& key, bool value);
    /// Stores value under key exactly as given; it reaches disk at the next commit.
    void setStringForKey(const std::string& key, const std::string& value);

    /// Commits every pending write now and returns once they are on disk.
    virtual void flush() = 0;
    /// The end-of-frame commit: every write since the last commit in one transaction;
    /// nothing at all when nothing was written. It may return before the disk has it.
    virtual void commit() = 0;
    /// Every key with its stored text, sorted by key (tests read the whole store).
    virtual std::vector<std::pair<std::string, std::string>> entries() const = 0;

    /// The process's current store: an in-memory one until another is installed.
    static KeyValueStore& instance();
    /// Makes store the current one; the previous store flushes, waits and closes.
    static void setInstance(std::unique_ptr<KeyValueStore> store);
    /// Commits the current store (the last step of every frame).
    static void commitCurrent();
    /// Flushes the current store and waits for its disk (before the app may be killed).
    static void flushCurrent();
    /// Flushes the current store, waits, and closes it (on exit); the next instance()
    /// starts an in-memory one.
    static void destroyInstance();

protected:
    KeyValueStore() = default;
    /// The value under key, if any (pending writes included).
    virtual std::optional<StoredValue> readValue(const std::string& key) const = 0;
    /// Records value under key (visible at once, durable at the next commit).
    virtual void writeValue(const std::string& key, const StoredValue& value) = 0;

private:
    /// The text under key when it was written as type (or untyped), else nothing.
    std::optional<std::string> readTextAs(const std::string& key, StoredType type) const;
};

}  // namespace engine
