/*
 * Builds a map node in steps: read the file into plain data, take ownership of that data, then
 * make a child node for each tile layer.
 */
#include "engine/tilemap/TileMap.h"

#include "engine/tilemap/TileMapReader.h"

namespace engine {

TileMap* TileMap::create(const std::string& name) { return create(name, TileMapFiles::assets()); }

TileMap* TileMap::create(const std::string& name, const TileMapFiles& files) {
    auto info = TileMapReader(files).read(name);
    if (!info) return nullptr;
    return createWithInfo(std::move(*info));
}

TileMap* TileMap::createWithInfo(TileMapInfo info) {
    auto* m = new TileMap();
    if (m->init() && m->initWithInfo(std::move(info))) {
        m->autorelease();
        return m;
    }
    // Not yet autoreleased on this path, so it is deleted directly.
    delete m;
    return nullptr;
}

bool TileMap::initWithInfo(TileMapInfo info) {
    info_ = std::move(info);
    setContentSize(info_.sizeInPixels());
    setAnchorPoint(Vec2::ZERO);
    int z = 0;
    for (const auto& layer : info_.layers) {
        // Uses info_, since info has been moved from; z rises in file order.
        TileLayer* node = TileLayer::create(info_, layer);
        addChild(node, z++);
        layers_.pushBack(node);
    }
    return true;
}

TileLayer* TileMap::getLayer(const std::string& name) const {
    for (TileLayer* l : layers_) {
        // With duplicate names the first layer in file order wins.
        if (l->getLayerName() == name) return l;
    }
    return nullptr;
}

}  // namespace engine
