// The hero's resident sheets as small fixture sheets: "Ninja" with every hero frame of the
// four armour skins (140 x 140) and "NinjaSkill" with the weapons (30 x 30), the skill
// animations, the strike bursts and the blood splash, under their real names. The frames
// share one small texture, so the sheets are cheap to write and load.
#pragma once
#include <string>
#include <vector>

namespace testenv {

/// Every hero frame name, in the order the hero looks them up.
const std::vector<std::string>& heroFrameNames();
/// Writes both sheets once per process into a temporary folder and loads them into the
/// frame cache (again if they were removed since).
void loadHeroSheets();

}  // namespace testenv
