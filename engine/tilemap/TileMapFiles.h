// Where the tile-map reader gets its files. The game reads through the asset locator (the
// asset root, then the search paths); tests and tools hand the reader a folder or files
// held in memory, so that damaged maps can be tried without touching the asset pack.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class TileMapFiles {
public:
    virtual ~TileMapFiles() = default;
    /// The bytes of the asset name, or nullopt when it cannot be found or read.
    virtual std::optional<std::vector<uint8_t>> read(const std::string& name) const = 0;
    /// True when the asset name exists.
    virtual bool exists(const std::string& name) const = 0;

    /// The files of the asset locator (the game's own).
    static const TileMapFiles& assets();
};

/// Files below one folder of the file system.
class FolderTileMapFiles : public TileMapFiles {
public:
    /// Files below root.
    explicit FolderTileMapFiles(std::string root) : root_(std::move(root)) {}
    /// The bytes of root/name.
    std::optional<std::vector<uint8_t>> read(const std::string& name) const override;
    /// True when root/name is a regular file.
    bool exists(const std::string& name) const override;

private:
    std::string root_;
};

/// Files held in memory, by asset name.
class MemoryTileMapFiles : public TileMapFiles {
public:
    /// Adds or replaces the file name.
    void put(const std::string& name, const std::string& contents) {
        files_[name] = std::vector<uint8_t>(contents.begin(), contents.end());
    }
    /// Adds or replaces the file name.
    void put(const std::string& name, std::vector<uint8_t> contents) { files_[name] = std::move(contents); }
    /// The bytes of name.
    std::optional<std::vector<uint8_t>> read(const std::string& name) const override;
    /// True when name was put.
    bool exists(const std::string& name) const override { return files_.count(name) != 0; }

private:
    std::map<std::string, std::vector<uint8_t>> files_;
};

}  // namespace engine
