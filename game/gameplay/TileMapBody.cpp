/*
 * Stores a body pointer beside the position it was given, in an autoreleased record that a caller
 * must retain to keep.
 */
#include "game/gameplay/TileMapBody.h"

TileMapBody* TileMapBody::createTileMapBody(b2Body* body, float x, float y) {
    auto* b = new TileMapBody();
    b->autorelease();
    b->setTileBody(body);
    b->setPositionX(x);
    b->setPositionY(y);
    return b;
}

// Releases the tag node's reference and leaves the body to its world.
TileMapBody::~TileMapBody() = default;

b2Body* TileMapBody::getTileBody() const { return tileBody; }
void TileMapBody::setTileBody(b2Body* body) { tileBody = body; }
float TileMapBody::getPositionX() const { return positionX; }
void TileMapBody::setPositionX(float x) { positionX = x; }
float TileMapBody::getPositionY() const { return positionY; }
void TileMapBody::setPositionY(float y) { positionY = y; }
