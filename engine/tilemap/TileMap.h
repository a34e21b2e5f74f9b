// A tile map as a node: read from a Tiled ".tmx" asset, sized map size x tile size,
// anchored at its lower-left corner, with one TileLayer child per tile layer in file
// order, and its object groups kept as property maps for the game to read.
// A missing or damaged file gives null after one warning (see TileMapReader).
#pragma once
#include <string>
#include <vector>

#include "engine/base/Vector.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TileLayer.h"
#include "engine/tilemap/TileMapInfo.h"

namespace engine {

class TileMapFiles;

class TileMap : public Node {
public:
    /// The map of asset name, read through the asset locator (autoreleased), or null.
    static TileMap* create(const std::string& name);
    /// The map of asset name, read from files (autoreleased), or null.
    static TileMap* create(const std::string& name, const TileMapFiles& files);
    /// A map from data already read (autoreleased).
    static TileMap* createWithInfo(TileMapInfo info);

    /// The asset name the map was read from.
    const std::string& getFileName() const { return info_.fileName; }
    /// Size in tiles.
    Size getMapSize() const { return {float(info_.width), float(info_.height)}; }
    /// Size of one tile in pixels.
    Size getTileSize() const { return {float(info_.tileWidth), float(info_.tileHeight)}; }
    /// The map's own properties.
    const ValueMap& getProperties() const { return info_.properties; }
    /// The object group called name, or null (callers treat a missing group as empty).
    const ObjectGroupInfo* getObjectGroup(const std::string& name) const { return info_.objectGroup(name); }
    /// Every object group in file order.
    const std::vector<ObjectGroupInfo>& getObjectGroups() const { return info_.objectGroups; }
    /// The tile layer node called name, or null.
    TileLayer* getLayer(const std::string& name) const;
    /// The tile layer nodes in file order.
    const std::vector<TileLayer*>& getLayers() const { return layers_.data(); }
    /// Everything the file held.
    const TileMapInfo& getInfo() const { return info_; }

protected:
    TileMap() = default;
    /// Builds the layer children from info.
    bool initWithInfo(TileMapInfo info);

private:
    TileMapInfo info_;
    Vector<TileLayer*> layers_;  // also children; held here too, so that removing one leaves no dangling entry
};

}  // namespace engine
