/*
 * Picks the folder for the player's save and opens a store in it. openSaveStore first sees to the
 * folder, then tries the SQLite store, and falls back to an in-memory one if either step fails, so
 * its result is not null on either path. Choosing the folder creates nothing; that waits for
 * ensureDirectory.
 */
#include "engine/services/SaveLocation.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "engine/services/SqliteKeyValueStore.h"

namespace engine {

namespace {

// An unset variable and an empty one both come back as "", so callers only test for empty.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string homeDirectory() {
    std::string home = environment("HOME");
    if (!home.empty()) return home;
    // Without HOME the user database is asked; the current directory is the last resort.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}

}  // namespace

std::string defaultSaveDirectory() {
    std::string chosen = environment("BRIGHTFALL_SAVE_DIR");
    if (!chosen.empty()) return chosen;
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
    std::string xdg = environment("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return xdg + "/brightfall";
    return homeDirectory() + "/.local/share/brightfall";
}

bool ensureDirectory(const std::string& folder) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    std::filesystem::create_directories(folder, ec);
    // create_directories returns false for a folder that already exists, so success is judged by
    // looking at the path again.
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        warn(WarningKind::Other, "cannot create the save folder %s: %s", folder.c_str(),
             ec ? ec.message().c_str() : "not a folder");
        return false;
    }
    return true;
}

std::unique_ptr<KeyValueStore> openSaveStore(const std::string& folder) {
    if (ensureDirectory(folder)) {
        if (auto store = SqliteKeyValueStore::open(folder + "/" + kSaveFileName)) return store;
    }
    warn(WarningKind::Other, "nothing will be saved this time: keeping the store in memory");
    return std::make_unique<MemoryKeyValueStore>();
}

}  // namespace engine
