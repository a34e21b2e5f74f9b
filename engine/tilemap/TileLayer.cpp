/*
 * Turns one layer's grid of tile ids into a list of positioned quads when the node is created,
 * then draws from that list. Creation settles each tile's place, tileset index and picture
 * rectangle, so a draw only filters by view and copies. The tileset index also picks the texture,
 * so image names and textures keep the order of the map's tilesets.
 */
#include "engine/tilemap/TileLayer.h"

#include "engine/scene/TextureCache.h"

namespace engine {

TileLayer* TileLayer::create(const TileMapInfo& map, const TileLayerInfo& layer) {
    auto* l = new TileLayer();
    l->init();
    l->name_ = layer.name;
    l->width_ = layer.width;
    l->height_ = layer.height;
    l->gids_ = layer.tiles;
    for (const auto& ts : map.tilesets) l->images_.push_back(ts.imageName);
    const float tw = float(map.tileWidth), th = float(map.tileHeight);
    for (int row = 0; row < layer.height; ++row) {
        for (int col = 0; col < layer.width; ++col) {
            // Tiles and flips share this row-major index, so both must hold width x height
            // entries.
            size_t i = size_t(row) * size_t(layer.width) + size_t(col);
            uint32_t gid = layer.tiles[i];
            if (gid == 0) continue;
            TileQuad q;
            q.gid = gid;
            q.column = col;
            q.row = row;
            // Rows count down from the top but y grows upward: with 10 rows of 32-pixel tiles, row
            // 0 lands at y 288 and row 9 at 0.
            q.origin = {float(col) * tw, float(layer.height - 1 - row) * th};
            q.flips = layer.flips[i];
            for (size_t t = 0; t < map.tilesets.size(); ++t) {
                if (!map.tilesets[t].containsGid(gid)) continue;
                q.tileset = int(t);
                q.textureRect = map.tilesets[t].tileRect(gid);
                // A tile larger than the map's grid stands on its cell's lower-left corner.
                q.size = q.textureRect.size;
                break;
            }
            l->quads_.push_back(q);
        }
    }
    l->setContentSize(map.sizeInPixels());
    l->bounds_ = Rect(Vec2(), l->getContentSize());
    for (const TileQuad& q : l->quads_) l->bounds_ = l->bounds_.unionWithRect(Rect(q.origin, q.size));
    l->setPosition(layer.offset.x, -layer.offset.y);
    l->setVisible(layer.visible);
    float opacity = layer.opacity < 0 ? 0 : layer.opacity > 1 ? 1 : layer.opacity;
    // Adding 0.5 rounds to nearest: 0.5 gives 128, and 1 still gives 255.
    l->setOpacity(uint8_t(opacity * 255.0f + 0.5f));
    l->autorelease();
    return l;
}

uint32_t TileLayer::getTileGIDAt(int col, int row) const {
    // Without the column check, column 10 of a 10-wide layer would read the next row's first tile.
    if (col < 0 || row < 0 || col >= width_ || row >= height_) return 0;
    return gids_[size_t(row) * size_t(width_) + size_t(col)];
}

void TileLayer::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!texturesLoaded_) {
        // Loading runs once, so a null texture stays null and its tiles are skipped on later draws
        // too.
        texturesLoaded_ = true;
        for (const auto& name : images_) textures_.emplace_back(TextureCache::instance().addImage(name));
    }
    QuadDraw d;
    d.color = getColor();
    d.opacity = getOpacity();
    batch_.clear();
    for (const TileQuad& q : quads_) {
        Texture* tex = textures_[size_t(q.tileset)].get();
        if (!tex || !renderer.isInView(transform, Rect(q.origin, q.size))) continue;
        d.texture = tex;
        d.textureRect = q.textureRect;
        d.size = q.size;
        d.origin = q.origin;
        // Diagonal flips (rotated tiles) are drawn unrotated; the game's maps have none.
        d.flipX = (q.flips & TileFlipHorizontal) != 0;
        d.flipY = (q.flips & TileFlipVertical) != 0;
        batch_.push_back(d);
    }
    if (!batch_.empty()) renderer.drawQuads(transform, batch_.data(), batch_.size());
}

}  // namespace engine
