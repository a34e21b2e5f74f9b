// The contact rules of a level. Every body's user data is its scene node and the node's
// tag says what the body is (BodyTag); the listener reads the two tags of a contact and
// decides which pairs push each other apart and what a new touch does. It only marks and
// changes state: nothing is created or destroyed inside the world step, and the objects
// it marks remove themselves in their own updates.
//
// One instance serves every level's world in turn; it keeps no state between calls.
#pragma once
#include <box2d/box2d.h>

class MyContactListener : public b2ContactListener {
public:
    ~MyContactListener() override;

    /// A new touch between two fixtures: applies at most one rule (also for disabled contacts).
    void BeginContact(b2Contact* contact) override;
    /// Does nothing; it is also called outside the step, when a body is destroyed.
    void EndContact(b2Contact* contact) override;
    /// Before each solve: only ground contacts (and coin against coin) respond physically.
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
};

/// The one contact listener of the program, installed in every level's world.
extern MyContactListener myContactListenerInstance;
