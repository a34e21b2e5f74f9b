// Asset lookup: a name is tried under the asset root first, then under each search path
// in the order added; the first existing regular file wins. Names are case-sensitive and
// may carry folders ("map1/map1_bg1.png"). Every reader of an asset (textures, sheets,
// fonts, sounds, tile maps) goes through here, so that loading and unloading a resource
// by the same name always meet the same file.
#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class AssetLocator {
public:
    /// Files larger than this are refused: no asset of ours comes near it.
    static constexpr std::uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;

    /// The one locator of the process (never freed).
    static AssetLocator& instance();

    /// Sets the asset root; relative search paths hang below it. "" means the working folder.
    void setRoot(const std::string& dir);
    /// The asset root as set.
    const std::string& root() const { return root_; }
    /// Appends a search path, relative to the root unless absolute.
    void addSearchPath(const std::string& path);
    /// Replaces every search path.
    void setSearchPaths(std::vector<std::string> paths);
    /// The search paths in lookup order.
    const std::vector<std::string>& searchPaths() const { return paths_; }

    /// The full path of the first existing file for name, or "" when there is none.
    /// An absolute path that exists resolves to itself; a relative name that climbs out
    /// with ".." resolves to nothing.
    std::string resolve(const std::string& name) const;
    /// True when name resolves to a file.
    bool exists(const std::string& name) const { return !resolve(name).empty(); }
    /// The whole file, or nothing with one warning naming it (missing, unreadable, too large).
    std::optional<std::vector<uint8_t>> readBytes(const std::string& name) const;
    /// The whole file as text, under the same rules as readBytes.
    std::optional<std::string> readText(const std::string& name) const;

    /// No root, no search paths, empty cache (for tests).
    void reset();

private:
    AssetLocator() = default;
    std::string resolveUncached(const std::string& name) const;
    void clearCache();

    std::string root_;
    std::vector<std::string> paths_;
    mutable std::mutex cacheMutex_;
    mutable std::unordered_map<std::string, std::string> cache_;
};

}  // namespace engine
