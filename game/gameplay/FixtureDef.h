// The description of one fixture made from one tile-map object: the Box2D fixture
// definition with its shape, and the object's name. The description owns the shape;
// Box2D copies it when the fixture is made, so both may go once the fixture exists.
#pragma once
#include <box2d/box2d.h>

#include <memory>
#include <string>

class FixtureDef {
public:
    /// A description of shape (owned) for the object called objectName.
    FixtureDef(std::unique_ptr<b2Shape> shape, const std::string& objectName);
    virtual ~FixtureDef();
    FixtureDef(const FixtureDef&) = delete;
    FixtureDef& operator=(const FixtureDef&) = delete;

    /// The object's "name" ("" when it has none).
    virtual std::string getObjectName() const;
    virtual void setObjectName(const std::string& name);

    /// Always null: one object makes one fixture.
    FixtureDef* next = nullptr;
    /// Only its shape is filled in; every other member keeps Box2D's default.
    b2FixtureDef fixture;
    std::string objectName;

private:
    std::unique_ptr<b2Shape> shape_;
};
