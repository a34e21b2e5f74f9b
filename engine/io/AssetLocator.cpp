/*
 * Finds asset files by name and reads them whole. resolve looks in the cache, then lets
 * resolveUncached try the root and the search paths in order, and readBytes and readText build on
 * its result. Changing the root or the paths clears the cache, because its entries depend on both.
 * The mutex guards the cache alone, not root_ or paths_.
 */
#include "engine/io/AssetLocator.h"

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

bool isRegularFile(const fs::path& p) {
    // The error_code form does not throw on a file system error, and an unreadable path simply
    // counts as no file.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Asset names come partly from asset files (a frame list names its texture), so a
// relative name may not step outside the folder it is looked up in.
bool climbsOut(const fs::path& p) {
    // Compares whole path components, so "a/../b" is refused but "a..b" is accepted.
    for (const auto& part : p)
        if (part == "..") return true;
    return false;
}

fs::path joinUnder(const std::string& base, const std::string& rel) {
    // With an empty base the name is relative to the working directory.
    return base.empty() ? fs::path(rel) : fs::path(base) / rel;
}

// Keys built from resolved paths must not depend on how the root was spelled.
std::string fullPathOf(const fs::path& p) {
    std::error_code ec;
    // Normalising is textual and does not follow symbolic links. Roots spelled "data" and "./data"
    // give the same string. If no absolute path can be made, the given one is normalised instead.
    fs::path abs = fs::absolute(p, ec);
    return (ec ? p : abs).lexically_normal().string();
}

}  // namespace

AssetLocator& AssetLocator::instance() {
    // Never deleted, so it can still be used while other static objects are being destroyed.
    static AssetLocator* locator = new AssetLocator();
    return *locator;
}

void AssetLocator::setRoot(const std::string& dir) {
    root_ = dir;
    clearCache();
}

void AssetLocator::addSearchPath(const std::string& path) {
    paths_.push_back(path);
    clearCache();
}

void AssetLocator::setSearchPaths(std::vector<std::string> paths) {
    paths_ = std::move(paths);
    clearCache();
}

void AssetLocator::reset() {
    root_.clear();
    paths_.clear();
    clearCache();
}

void AssetLocator::clearCache() {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    cache_.clear();
}

std::string AssetLocator::resolve(const std::string& name) const {
    if (name.empty()) return std::string();
    {
        // The lock ends with this block, so the disk is searched without it. Two threads may then
        // search for the same name, and emplace keeps the first result.
        std::lock_guard<std::mutex> lock(cacheMutex_);
        auto it = cache_.find(name);
        if (it != cache_.end()) return it->second;
    }
    std::string found = resolveUncached(name);
    // Only hits are cached: a file written after a failed lookup (tests, tools) is found.
    if (!found.empty()) {
        std::lock_guard<std::mutex> lock(cacheMutex_);
        cache_.emplace(name, found);
    }
    return found;
}

std::string AssetLocator::resolveUncached(const std::string& name) const {
    fs::path asked(name);
    // An absolute name is tried as it stands, without the root or the search paths.
    if (asked.is_absolute()) return isRegularFile(asked) ? fullPathOf(asked) : std::string();
    if (climbsOut(asked)) return std::string();

    fs::path candidate = joinUnder(root_, name);
    if (isRegularFile(candidate)) return fullPathOf(candidate);
    for (const auto& dir : paths_) {
        // A relative search path lies under the root. With root "data" and path "hd", "a.png" is
        // tried as data/a.png and then data/hd/a.png, and the first hit wins.
        fs::path base = fs::path(dir).is_absolute() ? fs::path(dir) : joinUnder(root_, dir);
        candidate = base / asked;
        if (isRegularFile(candidate)) return fullPathOf(candidate);
    }
    return std::string();
}

// Failure gives nullopt and a warning, while an empty file gives an empty vector, so callers can
// tell them apart.
std::optional<std::vector<uint8_t>> AssetLocator::readBytes(const std::string& name) const {
    std::string path = resolve(name);
    if (path.empty()) {
        warn(WarningKind::MissingFile, "missing file %s", name.c_str());
        return std::nullopt;
    }
    std::error_code ec;
    std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        warn(WarningKind::MissingFile, "cannot read file %s", path.c_str());
        return std::nullopt;
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMaxFileBytes) {
        warn(WarningKind::MalformedAsset, "refused file %s: %ju bytes is too large", path.c_str(), size);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        warn(WarningKind::MissingFile, "cannot read file %s", path.c_str());
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // An empty file skips the read. If the file shrank after its size was taken, the short read
    // fails and no partial data is returned.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        warn(WarningKind::MissingFile, "cannot read file %s", path.c_str());
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> AssetLocator::readText(const std::string& name) const {
    auto bytes = readBytes(name);
    if (!bytes) return std::nullopt;
    // The bytes are copied unchanged, zero bytes and line endings included.
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace engine
