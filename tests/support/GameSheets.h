// Every sprite sheet the game's sheet sets name, written as tiny fixture sheets (a few
// small frames each) into a temporary asset root, so tests can load and unload them for
// real. Frame names are the sheet's own base name plus "_f.png", except where a test asks
// for real frame names of a sheet.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace testenv {

/// Writes the fixture sheets into dir; extra maps a sheet base name to the frame names it
/// must carry (each 4 x 4) besides its "<Base>_f.png".
void writeGameSheets(const std::string& dir, const std::map<std::string, std::vector<std::string>>& extra = {});
/// Every sheet base name the game loads.
const std::vector<std::string>& gameSheetNames();

}  // namespace testenv
