// Making and destroying the one physics body of a game node (hero, monster, weapon, skill,
// boss projectile, pick-up). Box2D aborts on body work inside its world step, so both
// refuse it there; the node is the body's user data and its position, divided by 32,
// the body's starting point.
#pragma once
#include <box2d/box2d.h>

namespace engine {
class Node;
}

/// A body of def placed at node's position with one fixture, user data node; null, with
/// one log line naming who, when the world is stepping.
b2Body* createNodeBody(b2World* world, engine::Node* node, b2BodyDef& def, const b2FixtureDef& fixture,
                       const char* who);
/// Destroys body and clears it; nothing when there is none, no world, or the world is
/// stepping (the owner's next update tries again).
void destroyNodeBody(b2World* world, b2Body*& body);
