// Asset names that a file names relative to itself (a map's tileset, a tileset's picture).
// The result is again an asset name below the asset root: absolute paths, drive letters,
// backslashes and ".." segments that climb above the root are refused, because a map is
// outside input and must not make the game open files elsewhere.
#pragma once
#include <optional>
#include <string>

namespace engine::assetpath {

/// The folder part of an asset name ("map1/map1_1.tmx" gives "map1", "a.tmx" gives "").
std::string folderOf(const std::string& name);
/// folder joined with relative and normalised, or nullopt (with why) when refused.
std::optional<std::string> join(const std::string& folder, const std::string& relative, std::string* why);

}  // namespace engine::assetpath
