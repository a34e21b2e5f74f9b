// The game's view of one entry of a parallax node: its child and its offset, which the
// endless rows move forward when a picture has left the screen.
#pragma once
#include "engine/scene/ParallaxEntry.h"

using PointObject = engine::ParallaxEntry;
