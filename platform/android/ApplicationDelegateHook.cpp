// Where the entry point makes the game's application delegate.
#include "platform/android/NativeEntry.h"

// HOOK for the lead: once game/shell/AppDelegate.h exists, include it and make this
// `new AppDelegate();` (the delegate makes itself the engine's application on creation).
void createApplicationDelegate() {}
