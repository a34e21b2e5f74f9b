// The tile-map reader on arbitrary bytes: a map, then (after a part marker) the tileset
// file it may name, then a tile layer node built from what was read. A map that is
// refused must give exactly one warning; one that is read must hold the tiles it claims.
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/io/AssetLocator.h"
#include "engine/tilemap/TileMap.h"
#include "engine/tilemap/TileMapFiles.h"
#include "engine/tilemap/TileMapReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzz::silenceLog();
        // Tileset pictures are looked up in an empty folder: they are missing, as they
        // are when a pack is damaged.
        engine::AssetLocator::instance().setRoot(fuzz::scratchDir());
        return true;
    }();
    (void)ready;

    const auto parts = fuzz::splitParts(data, size, 2);
    engine::MemoryTileMapFiles files;
    if (parts.size() > 1) {
        // The tileset under the names the seed maps use, and one beside the map.
        files.put("maps/sets/outside.tsx", parts[1]);
        files.put("maps/tileset.tsx", parts[1]);
    }
    const std::vector<uint8_t> map(parts[0].begin(), parts[0].end());

    engine::resetWarningCounts();
    engine::TileMapReader reader(files);
    auto info = reader.parse(map, "maps/map.tmx");
    if (!info) {
        fuzz::check(engine::warningCountTotal() == 1, "a refused map gives exactly one warning");
        return 0;
    }
    for (const auto& layer : info->layers) {
        const size_t cells = size_t(layer.width) * size_t(layer.height);
        fuzz::check(layer.tiles.size() == cells && layer.flips.size() == cells,
                    "a layer holds width x height tiles and flips");
        for (uint32_t gid : layer.tiles) {
            if (const auto* set = info->tilesetForGid(gid)) (void)set->tileRect(gid);
        }
    }
    {
        engine::RefPtr<engine::TileMap> node(engine::TileMap::createWithInfo(std::move(*info)));
    }
    engine::AutoreleasePool::instance().drain();
    return 0;
}
