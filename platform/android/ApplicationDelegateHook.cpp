// Where the entry point makes the game's application delegate.
#include "game/shell/AppDelegate.h"
#include "platform/android/NativeEntry.h"

// The delegate makes itself the engine's application on creation and lives for the process.
void createApplicationDelegate() { new AppDelegate(); }
