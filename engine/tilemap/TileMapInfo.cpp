/*
 * Lookups in a loaded map, by tile id or by name; each scans in stored order, so the first match
 * wins.
 */
#include "engine/tilemap/TileMapInfo.h"

namespace engine {

// With firstGid 1, 8 columns, 32 pixel tiles, margin 1 and spacing 2, gid 11 is local tile 10,
// column 2, row 1, so x is 1 + 2 * 34 = 69 and y is 35.
Rect TilesetInfo::tileRect(uint32_t gid) const {
    if (!containsGid(gid) || columns <= 0) return Rect::ZERO;
    uint32_t local = gid - firstGid;
    auto col = static_cast<float>(local % static_cast<uint32_t>(columns));
    auto row = static_cast<float>(local / static_cast<uint32_t>(columns));
    return {static_cast<float>(margin) + col * static_cast<float>(tileWidth + spacing),
            static_cast<float>(margin) + row * static_cast<float>(tileHeight + spacing),
            static_cast<float>(tileWidth), static_cast<float>(tileHeight)};
}

const TilesetInfo* TileMapInfo::tilesetForGid(uint32_t gid) const {
    for (const auto& t : tilesets) {
        if (t.containsGid(gid)) return &t;
    }
    return nullptr;
}

const ObjectGroupInfo* TileMapInfo::objectGroup(const std::string& name) const {
    for (const auto& g : objectGroups) {
        if (g.name == name) return &g;
    }
    return nullptr;
}

const TileLayerInfo* TileMapInfo::layer(const std::string& name) const {
    for (const auto& l : layers) {
        if (l.name == name) return &l;
    }
    return nullptr;
}

}  // namespace engine
