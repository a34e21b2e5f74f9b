#include "game/gameplay/MyContactListener.h"

MyContactListener myContactListenerInstance;

MyContactListener::~MyContactListener() = default;

void MyContactListener::BeginContact(b2Contact*) {}

void MyContactListener::EndContact(b2Contact*) {}

void MyContactListener::PreSolve(b2Contact*, const b2Manifold*) {}
