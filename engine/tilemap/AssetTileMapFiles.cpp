// The game's own files for the tile-map reader: the asset locator's root and search paths.
#include "engine/io/AssetLocator.h"
#include "engine/tilemap/TileMapFiles.h"

namespace engine {

namespace {

class AssetFiles : public TileMapFiles {
public:
    std::optional<std::vector<uint8_t>> read(const std::string& name) const override {
        // The reader words its own warning for a missing file; ask first so that only one is written.
        if (!AssetLocator::instance().exists(name)) return std::nullopt;
        return AssetLocator::instance().readBytes(name);
    }
    bool exists(const std::string& name) const override { return AssetLocator::instance().exists(name); }
};

}  // namespace

const TileMapFiles& TileMapFiles::assets() {
    static AssetFiles files;
    return files;
}

}  // namespace engine
