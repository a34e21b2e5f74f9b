// Collision bodies from a map chunk's object groups: one body per object with one
// fixture shaped like it (rectangle, convex polygon, polyline or circle), parked far to
// the left until the chunk streamer places it. Pixel values are divided by 32.
//
// Box2D as shipped aborts the process on a degenerate shape, so every shape is checked
// before Box2D sees it; a refused object gets one "Skipping TMX ..." log line and its
// body is made without a fixture. Polylines become one-sided chains with their solid side
// facing up, so that the ground holds what lands on it.
#pragma once
#include <box2d/box2d.h>

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/base/Vector.h"
#include "game/gameplay/FixtureDef.h"
#include "game/gameplay/TileMapBody.h"

namespace engine {
class Sprite;
class TileMap;
}  // namespace engine

class TiledBodyCreator {
public:
    /// The one instance, made on first use and never freed.
    static TiledBodyCreator* getInstance();

    /// One body per object of group groupName of map in world, in the group's order;
    /// "ground" tags the bodies' nodes 4, "endmap" 9. A missing group gives none.
    engine::Vector<TileMapBody*> initCollisionMap(engine::TileMap* map, b2World* world, const std::string& groupName);
    /// The description of the object's shape, or null when the shape is refused.
    std::unique_ptr<FixtureDef> createFixture(const engine::ValueMap& properties);
    /// A convex polygon from "points" (at most 8), or null.
    std::unique_ptr<FixtureDef> createPolygon(const engine::ValueMap& properties);
    /// An open chain from "polylinePoints", solid side up, or null.
    std::unique_ptr<FixtureDef> createPolyline(const engine::ValueMap& properties);
    /// A circle of radius "width" / 2, or null.
    std::unique_ptr<FixtureDef> createCircle(const engine::ValueMap& properties);
    /// A rectangle of "width" x "height", or null.
    std::unique_ptr<FixtureDef> createRect(const engine::ValueMap& properties);
    /// Debugging aid: "YellowSquare.png" scaled by size / 100 (position unused). Nothing calls it.
    engine::Sprite* makeBox(const engine::Vec2& position, const engine::Size& size);

private:
    TiledBodyCreator() = default;
};
