// The hero's dust puff at a landing run and at every jump, made from "particle_jump.plist".
//
// The engine has no particle system yet, so for now the puff is a plain node named after
// its description file, with the position and opacity the hero gives it: it stands in
// the tree exactly where the particle system will, and tests count it there. When the
// engine's particle system arrives, only createDustEmitter changes (the puff removes
// itself when finished; the hero never removes a jump's puff).
#pragma once
#include "engine/scene/Node.h"

/// The description file of the hero's dust.
inline constexpr const char* kDustDescription = "particle_jump.plist";

/// A new dust puff (handed to the release pool), never null.
engine::Node* createDustEmitter();
