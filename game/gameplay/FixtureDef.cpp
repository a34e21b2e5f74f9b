/*
 * Couples a Box2D fixture definition with the shape it points to.
 */
#include "game/gameplay/FixtureDef.h"

FixtureDef::FixtureDef(std::unique_ptr<b2Shape> shape, const std::string& name)
    : objectName(name), shape_(std::move(shape)) {
    // Taken from the member, because the moved-from parameter is already null.
    fixture.shape = shape_.get();
}

FixtureDef::~FixtureDef() = default;

std::string FixtureDef::getObjectName() const { return objectName; }

void FixtureDef::setObjectName(const std::string& name) { objectName = name; }
