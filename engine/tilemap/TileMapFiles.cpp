/*
 * Two sources of file bytes for the tile-map reader, one on disk and one in memory, which both
 * report failure as an empty optional.
 */
#include "engine/tilemap/TileMapFiles.h"

#include <filesystem>
#include <fstream>

namespace engine {

std::optional<std::vector<uint8_t>> FolderTileMapFiles::read(const std::string& name) const {
    std::ifstream in(root_ + "/" + name, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file is a success with no bytes; only a stream error gives nullopt.
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool FolderTileMapFiles::exists(const std::string& name) const {
    std::error_code ec;
    // The error_code overload reports failure as false instead of throwing.
    return std::filesystem::is_regular_file(root_ + "/" + name, ec);
}

std::optional<std::vector<uint8_t>> MemoryTileMapFiles::read(const std::string& name) const {
    auto it = files_.find(name);
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
