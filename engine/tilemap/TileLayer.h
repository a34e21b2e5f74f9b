// One tile layer of a tile map as a node: its tiles laid out once for drawing, each with
// its place in the layer (y up, lower-left corner), its tileset picture and the picture's
// rectangle. The layer is as large as the map and anchored at its lower-left corner.
// Pictures are fetched from the texture cache on the first draw, so headless runs that
// never draw never touch them. A draw hands the renderer the cells in view only, in one
// batch.
#pragma once
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Texture.h"
#include "engine/tilemap/TileMapInfo.h"

namespace engine {

struct TileQuad {
    uint32_t gid = 0;
    int column = 0, row = 0;  // row 0 is the top row, as in the file
    Vec2 origin;              // the tile's lower-left corner in layer space
    Size size;
    int tileset = 0;          // index into the map's tilesets
    Rect textureRect;         // pixels of the tileset picture, y down
    uint8_t flips = TileFlipNone;
};

class TileLayer : public Node {
public:
    /// A layer node for layer of map (autoreleased); map must hold the layer's tilesets.
    static TileLayer* create(const TileMapInfo& map, const TileLayerInfo& layer);

    /// The layer's name in the file.
    const std::string& getLayerName() const { return name_; }
    /// Size in tiles.
    Size getLayerSize() const { return {float(width_), float(height_)}; }
    /// The tile id at column col and row row (row 0 at the top, flip bits masked), 0 when empty.
    uint32_t getTileGIDAt(int col, int row) const;
    /// Every non-empty tile, row by row from the top, as it is drawn.
    const std::vector<TileQuad>& getQuads() const { return quads_; }
    /// Asset names of the tileset pictures, by tileset index.
    const std::vector<std::string>& getTilesetImages() const { return images_; }
    /// Draws the tiles in the renderer's view from their tileset pictures, as one batch.
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    /// The box of every tile (a tile larger than the grid stands out above its cell).
    Rect getDrawnBounds() const override { return bounds_; }

protected:
    TileLayer() = default;

private:
    std::string name_;
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> gids_;
    std::vector<TileQuad> quads_;
    std::vector<std::string> images_;
    std::vector<RefPtr<Texture>> textures_;  // filled on the first draw
    bool texturesLoaded_ = false;
    Rect bounds_;
    std::vector<QuadDraw> batch_;  // the cells in view, kept between draws to reuse its memory
};

}  // namespace engine
