/*
 * Writes one small sheet for each listed base name, adding the frames that a test asks for. The
 * name list drives the loop, so an entry in extra whose key is not listed there is ignored.
 */
#include "support/GameSheets.h"

#include "support/SheetWriter.h"

namespace testenv {

const std::vector<std::string>& gameSheetNames() {
    static const std::vector<std::string> names = {
        "Loading",   "Ninja",   "NinjaSkill", "NoiChuyen", "Game",     "TiengNhat",  "Bosung",  "NinjaMenu",
        "Shop",      "Level",   "HighScore",  "Help",      "Help1",    "BossOng",    "LonRung", "Nhim",
        "Ong",       "BossNhen", "Gau",       "Ho",        "Nhen",     "BossCuop",   "Linh",    "Soi",
        "Cuop",      "DaiBang", "BossTuong",  "QuanVan",   "Quan",     "Cu",         "BossDragon", "Chuot",
        "Ran",       "Doi",     "RongCon",    "BossCao",   "CungNu",   "PhuongHoang", "BossRong", "CaiNguc"};
    return names;
}

void writeGameSheets(const std::string& dir, const std::map<std::string, std::vector<std::string>>& extra) {
    for (const std::string& base : gameSheetNames()) {
        // The default frame comes first, so no sheet is empty. For "Shop" with one extra name
        // "a.png" the sheet holds "Shop_f.png" and then "a.png".
        std::vector<SheetFrame> frames{{base + "_f.png", 4, 4}};
        auto it = extra.find(base);
        if (it != extra.end())
            for (const std::string& name : it->second) frames.push_back({name, 4, 4});
        // The loading sheet sits at the asset root; every other one under Resources/.
        writeSheet(base == "Loading" ? dir : dir + "/Resources", base, frames);
    }
}

}  // namespace testenv
