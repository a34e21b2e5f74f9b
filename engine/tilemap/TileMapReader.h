// The reader of Tiled ".tmx" maps (orthogonal, finite): map and tile sizes, tilesets inline
// or in external ".tsx" files, tile layers in CSV, base64, base64 + zlib and base64 + gzip,
// object groups and typed properties. Maps are outside input: every size and count is
// checked before anything is allocated from it, paths may not leave the asset root,
// external entities are never fetched, and a damaged map gives exactly one warning that
// names the file and the fault, and no map.
//
// Objects come out as property maps: "x" from the map's left edge; "y" measured upwards
// from the map's bottom edge (the lower-left corner of a rectangle, ellipse or point, the
// first point of a polygon or polyline); "width", "height", "name", "type" (Tiled's newer
// "class" is read as "type"), "id", "rotation"; "points" or "polylinePoints" as lists of
// {"x", "y"} offsets exactly as written (y measured downwards); "ellipse" or "point" set
// to true for those kinds; then every custom property, typed, unless it would hide one of
// those keys.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/tilemap/TileMapFiles.h"
#include "engine/tilemap/TileMapInfo.h"

namespace engine {

class TileMapReader {
public:
    /// Largest map or tileset file read, in bytes.
    static constexpr size_t kMaxFileBytes = 32u << 20;
    /// Largest map side, in tiles.
    static constexpr int kMaxMapSide = 1 << 16;
    /// Most tiles in one layer, and in all layers together.
    static constexpr size_t kMaxLayerTiles = 1u << 22;
    static constexpr size_t kMaxTotalTiles = 1u << 24;
    /// Largest tile side and tileset picture side, in pixels.
    static constexpr int kMaxTileSide = 4096;
    static constexpr int kMaxImageSide = 16384;

    /// A reader of the game's assets.
    TileMapReader() : files_(TileMapFiles::assets()) {}
    /// A reader of files (not owned; must outlive the reader).
    explicit TileMapReader(const TileMapFiles& files) : files_(files) {}

    /// Reads the map asset name; nullopt after one warning when it is missing or damaged.
    std::optional<TileMapInfo> read(const std::string& name) const;
    /// Parses a map already in memory; name anchors its relative paths and its messages.
    std::optional<TileMapInfo> parse(const std::vector<uint8_t>& bytes, const std::string& name) const;

private:
    const TileMapFiles& files_;
};

}  // namespace engine
