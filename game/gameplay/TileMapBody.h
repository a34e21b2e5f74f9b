// One collision body of a map chunk. The physics world owns the body; this record owns
// the scene node that the body's user data points to (it carries the body's tag), so
// the world must be destroyed before the last record of its bodies goes.
#pragma once
#include <box2d/box2d.h>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

class TileMapBody : public engine::Ref {
public:
    /// A record of body with the object's place in metres (autoreleased).
    static TileMapBody* createTileMapBody(b2Body* body, float x, float y);
    ~TileMapBody() override;

    virtual b2Body* getTileBody() const;
    virtual void setTileBody(b2Body* body);
    /// The object's "x" / 32; kept for reference, nothing reads it.
    virtual float getPositionX() const;
    virtual void setPositionX(float x);
    /// The object's "y" / 32; kept for reference, nothing reads it.
    virtual float getPositionY() const;
    virtual void setPositionY(float y);

    /// Keeps node (the body's user data) alive with this record.
    void setTagNode(engine::Node* node) { tagNode = node; }
    /// The node the body's user data points to, or null.
    engine::Node* getTagNode() const { return tagNode.get(); }

protected:
    TileMapBody() = default;

private:
    b2Body* tileBody = nullptr;
    float positionX = 0;
    float positionY = 0;
    engine::RefPtr<engine::Node> tagNode;
};
