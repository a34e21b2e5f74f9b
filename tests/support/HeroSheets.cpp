/*
 * Builds the hero and skill sheets that tests need without any real artwork. Frame names are
 * generated from number ranges, written to a temporary folder as a frame list with one patterned
 * texture, and then added to the frame cache.
 */
#include "support/HeroSheets.h"

#include <algorithm>

#include "engine/scene/FrameCache.h"
#include "support/SheetWriter.h"
#include "support/TestEnvironment.h"

namespace testenv {

namespace {

// Both ends are included: "coin_" from 1 to 8 gives eight names, "coin_1.png" to "coin_8.png".
void numbered(std::vector<std::string>& out, const std::string& prefix, int from, int to) {
    for (int i = from; i <= to; ++i) out.push_back(prefix + std::to_string(i) + ".png");
}

struct Named {
    std::string name;
    int size;
};

// A frame list whose frames all cover the top-left corner of one texture.
void writeOverlappingSheet(const std::string& dir, const std::string& base, const std::vector<Named>& frames) {
    std::vector<FrameEntry> entries;
    // The texture is a square as large as the biggest frame, since the frames overlap. It starts
    // at 1, so an empty list still gives a valid picture size.
    int side = 1;
    for (const Named& f : frames) {
        entries.push_back({f.name, engine::Rect(0, 0, float(f.size), float(f.size)), false});
        side = std::max(side, f.size);
    }
    const std::string texture = base + ".pvr.ccz";
    writeFile(dir + "/" + texture, makeCcz(makePvr(patternImage(side, side))));
    writeText(dir + "/" + base + ".plist", frameListXml(texture, entries));
}

std::vector<Named> skillSheetFrames() {
    std::vector<Named> out;
    auto add = [&](const std::vector<std::string>& names, int size) {
        for (const std::string& n : names) out.push_back({n, size});
    };
    std::vector<std::string> weapons, skills, bursts, splash, coins;
    numbered(weapons, "phitieu", 1, 6);
    skills.push_back("skill_poison.png");
    numbered(skills, "skill_poison", 1, 8);
    skills.push_back("skill_lighting.png");
    numbered(skills, "skill_lighting", 1, 8);
    skills.push_back("skill_fire.png");
    numbered(skills, "skill_fire", 1, 7);
    numbered(skills, "skillbang", 1, 3);
    // Each colour has a plain name and four numbered ones, so this loop adds 15 names.
    for (const char* colour : {"green", "red", "blue"}) {
        bursts.push_back(std::string("chuongkiem_") + colour + ".png");
        numbered(bursts, std::string("chuongkiem_") + colour, 1, 4);
    }
    numbered(bursts, "skillbangchem", 1, 5);
    numbered(splash, "NinjaMau", 1, 3);
    numbered(coins, "coin_", 1, 8);  // the shared animations are collected together, at first use
    add(weapons, 30);
    add(skills, 43);  // 430 x 430 in the game; their size matters to nothing tested
    add(bursts, 160);
    add(splash, 60);
    add(coins, 40);
    add({"SkillDacBiet1.png"}, 100);
    return out;
}

}  // namespace

const std::vector<std::string>& heroFrameNames() {
    static const std::vector<std::string> names = [] {
        // The first skin mixes upper and lower case in its names, so it is spelled out by hand. It
        // has 27 frames.
        std::vector<std::string> n{"ninja1chay1.png"};
        numbered(n, "ninja1chay", 2, 6);
        n.push_back("Ninja1Nhay.png");
        numbered(n, "Ninja1Nhay", 1, 5);
        numbered(n, "ninja1chet-", 1, 4);
        numbered(n, "Ninja1Chem", 1, 11);
        // Skins 2 to 4 share one naming scheme with 26 frames each, which brings the whole list to
        // 105.
        for (int skin = 2; skin <= 4; ++skin) {
            const std::string p = "Ninja" + std::to_string(skin);
            numbered(n, p + "Run", 1, 6);
            n.push_back(p + "Move.png");
            numbered(n, p + "Move", 1, 5);
            numbered(n, p + "Die", 1, 4);
            numbered(n, p + "Chem", 1, 10);
        }
        return n;
    }();
    return names;
}

void loadHeroSheets() {
    // The static makes the files once per process, however many tests call this.
    static const std::string dir = [] {
        const std::string d = makeTempDir("herosheets");
        std::vector<Named> hero;
        for (const std::string& name : heroFrameNames()) hero.push_back({name, 140});
        writeOverlappingSheet(d, "Ninja", hero);
        writeOverlappingSheet(d, "NinjaSkill", skillSheetFrames());
        return d;
    }();
    // Adding is repeated on every call, unlike the writing, so a frame cache that was emptied
    // between tests is filled again.
    engine::FrameCache::instance().addSheet(dir + "/Ninja.plist");
    engine::FrameCache::instance().addSheet(dir + "/NinjaSkill.plist");
}

}  // namespace testenv
