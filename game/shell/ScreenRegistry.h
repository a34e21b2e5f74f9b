// Where every screen tells the loading screen how to build it. The launch calls this once,
// before the first hand-over; each screen adds its own line to ScreenRegistry.cpp.
#pragma once

/// Registers the creation function of every scene kind whose screen exists.
void registerGameScreens();
