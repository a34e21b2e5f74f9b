/*
 * Loads and unloads named sprite sheets in the engine's shared frame and texture caches, which
 * hold all the state; the manager adds no fields of its own. The per-scene methods hand a fixed
 * name or list to loadSheet and removeSheet, directly or through loadAll and removeAll. For
 * monsters, loadDataQuai clears the sheets of all seven levels, purges unused textures and then
 * loads one row, so callers need not know which level came before.
 */
#include "game/shell/PlistManager.h"

#include <vector>

#include "engine/scene/FrameCache.h"
#include "engine/scene/TextureCache.h"

namespace {

using Sheets = std::vector<const char*>;

// Loaded by loadDataGame; no method here unloads them.
const Sheets kResident = {"Ninja", "NinjaSkill", "NoiChuyen", "Game", "TiengNhat", "Bosung"};

// Monster sheets per level, in load order. Shared sheets appear in every row that uses
// them, so a level always loads its whole row afresh.
const Sheets kMonsterSheets[7] = {
    {"BossOng", "LonRung", "Nhim", "Ong"},
    {"BossNhen", "Gau", "Ho", "Nhen"},
    {"BossCuop", "Linh", "Soi", "Cuop", "DaiBang"},
    {"BossTuong", "Linh", "QuanVan", "Quan", "Cu"},
    {"BossDragon", "Chuot", "Ran", "Doi", "RongCon"},
    {"BossCao", "CungNu", "QuanVan", "Quan", "PhuongHoang"},
    {"BossRong", "Chuot", "Linh", "CaiNguc", "RongCon", "Doi"},
};

// The unload order of each row; level 7 unloads its last two as "Doi", then "RongCon".
const Sheets kMonsterUnloadRow7 = {"BossRong", "Chuot", "Linh", "CaiNguc", "Doi", "RongCon"};

void loadAll(const Sheets& sheets) {
    for (const char* s : sheets) PlistManager::loadSheet(s);
}

void removeAll(const Sheets& sheets) {
    for (const char* s : sheets) PlistManager::removeSheet(s);
}

}  // namespace

PlistManager* PlistManager::getInstance() {
    static PlistManager* instance = new PlistManager();
    return instance;
}

void PlistManager::loadSheet(const std::string& base) { engine::FrameCache::instance().addSheet(base + ".plist"); }

// Both keys come from one base name, so a sheet's texture must be named like its plist: "Shop"
// gives Shop.plist and Shop.pvr.ccz.
void PlistManager::removeSheet(const std::string& base) {
    engine::FrameCache::instance().removeSheet(base + ".plist");
    engine::TextureCache::instance().removeTextureForKey(base + ".pvr.ccz");
}

void PlistManager::loadDataLoading() { loadSheet("Loading"); }
void PlistManager::loadDataGame() { loadAll(kResident); }
void PlistManager::loadDataMenu() { loadSheet("NinjaMenu"); }
void PlistManager::removeDataMenu() { removeSheet("NinjaMenu"); }
void PlistManager::loadDataShop() { loadSheet("Shop"); }
void PlistManager::removeDataShop() { removeSheet("Shop"); }
void PlistManager::loadDataMap() { loadSheet("Level"); }
void PlistManager::removeDataMap() { removeSheet("Level"); }
void PlistManager::loadDataHighScore() { loadSheet("HighScore"); }
void PlistManager::removeDataHighScore() { removeSheet("HighScore"); }
void PlistManager::loadDataHelp() { loadAll({"Help", "Help1"}); }
void PlistManager::removeDataHelp() { removeAll({"Help", "Help1"}); }

void PlistManager::loadDataQuaiLevel1() { loadAll(kMonsterSheets[0]); }
void PlistManager::loadDataQuaiLevel2() { loadAll(kMonsterSheets[1]); }
void PlistManager::loadDataQuaiLevel3() { loadAll(kMonsterSheets[2]); }
void PlistManager::loadDataQuaiLevel4() { loadAll(kMonsterSheets[3]); }
void PlistManager::loadDataQuaiLevel5() { loadAll(kMonsterSheets[4]); }
void PlistManager::loadDataQuaiLevel6() { loadAll(kMonsterSheets[5]); }
void PlistManager::loadDataQuaiLevel7() { loadAll(kMonsterSheets[6]); }

// A level outside 1..7 still unloads and purges, leaving no monster sheets loaded. A sheet shared
// by two levels is dropped and added again: going from level 3 to 4, "Linh" is removed first and
// then reloaded.
void PlistManager::loadDataQuai(int level) {
    removeDataQuai();
    engine::TextureCache::instance().removeUnusedTextures();
    switch (level) {
        case 1: loadDataQuaiLevel1(); break;
        case 2: loadDataQuaiLevel2(); break;
        case 3: loadDataQuaiLevel3(); break;
        case 4: loadDataQuaiLevel4(); break;
        case 5: loadDataQuaiLevel5(); break;
        case 6: loadDataQuaiLevel6(); break;
        case 7: loadDataQuaiLevel7(); break;
        default: break;  // no level: nothing to load
    }
}

void PlistManager::removeDataQuai() {
    // Row index is level minus one, so this covers levels 1 to 6. Shared sheets are removed once
    // per row that names them, and sheets that were never loaded are removed too.
    for (int level = 0; level < 6; ++level) removeAll(kMonsterSheets[level]);
    // Level 7 unloads from its own list, so a sheet added to kMonsterSheets[6] must be added there
    // as well or it stays loaded.
    removeAll(kMonsterUnloadRow7);
}

void PlistManager::loadDataNoiChuyen() {}
void PlistManager::removeDataNoiChuyen() {}
