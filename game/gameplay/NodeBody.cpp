/*
 * Converts between the scene's pixels and Box2D's metres when a node gets its body, and clears the
 * caller's pointer when the body goes.
 */
#include "game/gameplay/NodeBody.h"

#include <cstdint>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace {
constexpr float kPixelsPerMetre = 32.0f;
}

b2Body* createNodeBody(b2World* world, engine::Node* node, b2BodyDef& def, const b2FixtureDef& fixture,
                       const char* who) {
    if (world->IsLocked()) {
        engine::log("%s: no body made inside the world step", who);
        return nullptr;
    }
    def.userData.pointer = reinterpret_cast<uintptr_t>(node);
    // A node at x = 320 starts its body at 10 m. The caller's def is written to and keeps this
    // position and user data.
    def.position.Set(node->getPositionX() / kPixelsPerMetre, node->getPositionY() / kPixelsPerMetre);
    b2Body* body = world->CreateBody(&def);
    body->CreateFixture(&fixture);
    return body;
}

void destroyNodeBody(b2World* world, b2Body*& body) {
    if (!world || !body || world->IsLocked()) return;
    world->DestroyBody(body);
    body = nullptr;
}
