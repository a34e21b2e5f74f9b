// Where the player's save lives and how the desktop program opens it. The save is one
// SQLite file in the player's data folder, away from the game's assets.
#pragma once
#include <memory>
#include <string>

#include "engine/services/KeyValueStore.h"

namespace engine {

/// The save file's name inside the save folder.
inline constexpr const char* kSaveFileName = "save.db";

/// The save folder: $BRIGHTFALL_SAVE_DIR when set, else $XDG_DATA_HOME/brightfall (an
/// absolute XDG_DATA_HOME only), else ~/.local/share/brightfall.
std::string defaultSaveDirectory();
/// Creates folder and its parents when missing; false with one log line when it cannot.
bool ensureDirectory(const std::string& folder);
/// Opens the save in folder (created when missing). When no file store can be had there,
/// one log line and an in-memory store, so the game runs on without saving.
std::unique_ptr<KeyValueStore> openSaveStore(const std::string& folder);

}  // namespace engine
