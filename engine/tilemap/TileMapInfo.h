// The data of one orthogonal tile map as the reader leaves it: sizes, tilesets with their
// images resolved to asset names, tile layers with their tile ids, and object groups whose
// objects are property maps already in the engine's conventions (y measured upwards from
// the map's bottom edge). Plain data: the tile map node and tools read it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace engine {

/// Flip bits that Tiled stores in the top bits of a tile id; the reader masks them off
/// the id and keeps them beside it.
enum TileFlip : uint8_t {
    TileFlipNone = 0,
    TileFlipHorizontal = 1,
    TileFlipVertical = 2,
    TileFlipDiagonal = 4,
};

struct TilesetInfo {
    std::string name;
    uint32_t firstGid = 1;
    int tileWidth = 0, tileHeight = 0;
    int spacing = 0, margin = 0;
    int tileCount = 0, columns = 0;
    std::string imageName;  // asset name of the tileset picture, e.g. "map1/map1_tiles.png"
    int imageWidth = 0, imageHeight = 0;

    /// True when gid (flip bits masked) is one of this tileset's tiles.
    bool containsGid(uint32_t gid) const {
        return gid >= firstGid && gid - firstGid < static_cast<uint32_t>(tileCount);
    }
    /// The picture's pixels of gid, y down from the image's top-left corner.
    Rect tileRect(uint32_t gid) const;
};

struct TileLayerInfo {
    std::string name;
    int width = 0, height = 0;  // in tiles, equal to the map's
    bool visible = true;
    float opacity = 1;
    Vec2 offset;  // pixels, as Tiled writes them (y down)
    ValueMap properties;
    std::vector<uint32_t> tiles;  // width x height ids, row by row from the top row; 0 = empty
    std::vector<uint8_t> flips;   // TileFlip bits of each entry of tiles

    /// The id at column col and row row (row 0 at the top), 0 outside the layer.
    uint32_t tileAt(int col, int row) const {
        if (col < 0 || row < 0 || col >= width || row >= height) return 0;
        return tiles[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)];
    }
};

struct ObjectGroupInfo {
    std::string name;
    ValueMap properties;
    ValueVector objects;  // one ValueMap per object, in file order
};

struct TileMapInfo {
    std::string fileName;  // the asset name the map was read from
    int width = 0, height = 0;          // in tiles
    int tileWidth = 0, tileHeight = 0;  // in pixels
    ValueMap properties;
    std::vector<TilesetInfo> tilesets;  // in file order (rising first ids)
    std::vector<TileLayerInfo> layers;  // tile layers in drawing order
    std::vector<ObjectGroupInfo> objectGroups;

    /// Map size in pixels: tiles x tile size.
    Size sizeInPixels() const {
        return {static_cast<float>(width) * static_cast<float>(tileWidth),
                static_cast<float>(height) * static_cast<float>(tileHeight)};
    }
    /// The tileset that holds gid, or null.
    const TilesetInfo* tilesetForGid(uint32_t gid) const;
    /// The first object group called name, or null.
    const ObjectGroupInfo* objectGroup(const std::string& name) const;
    /// The first tile layer called name, or null.
    const TileLayerInfo* layer(const std::string& name) const;
};

}  // namespace engine
