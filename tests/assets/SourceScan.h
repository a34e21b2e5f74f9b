// Finds the asset names the game's sources look up (quoted strings ending in .png, .jpg,
// .plist, .mp3, .ttf or .tmx) and checks each against the built pack: a frame of some sheet,
// or a file found through the game's search paths.
#pragma once
#include <set>
#include <string>
#include <vector>

namespace packfiles {

struct LookedUp {
    std::string name;
    std::string where;  ///< file:line
};

/// The quoted asset names in every .cpp and .h below dir (comments skipped); in the sheet
/// manager, bare quoted words are sheet base names and come back as "<word>.plist".
std::vector<LookedUp> scanSources(const std::string& dir);

/// The names the pack lacks, each as "file:line: name (why)". frames holds every frame name.
std::vector<std::string> missingNames(const std::vector<LookedUp>& names, const std::set<std::string>& frames,
                                      const std::string& packDir);

}  // namespace packfiles
