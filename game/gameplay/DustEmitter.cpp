#include "game/gameplay/DustEmitter.h"

engine::Node* createDustEmitter() {
    engine::Node* puff = engine::Node::create();
    puff->setName(kDustDescription);
    // A particle system's anchor is its centre; keep the stand-in's the same.
    puff->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return puff;
}
