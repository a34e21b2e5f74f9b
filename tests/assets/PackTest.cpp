// The stand-in pack as built: every listed file is there and readable, sheets and textures
// agree, frame names are unique, sounds are 44.1 kHz MP3s, fonts cover the game's texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "Manifest.h"
#include "engine/io/Image.h"
#include "engine/text/FontLibrary.h"
#include "PackFiles.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;
using namespace packfiles;

namespace {

// Compares two views of the assets: the manifest read from the source tree, which says what should
// exist, and the built pack, which is opened through the engine's own readers. The manifest is
// parsed on the first call and kept in a static, so the tests share one copy and must treat it as
// read-only. A typical test walks a manifest list, turns each entry into a pack path, then decodes
// or scans that file and compares sizes, names or contents. Non-fatal expectations let one run
// report many bad entries, while fatal ones guard the values that later lines index or
// dereference.
const assetgen::PackManifest& manifest() {
    static const assetgen::PackManifest m = assetgen::readPackManifest(BRIGHTFALL_ASSET_SOURCE_DIR);
    return m;
}

// Takes a name relative to the pack's root, so callers add the subfolder themselves, as in
// "sound/" or "Resources/".
std::string pack(const std::string& name) { return testenv::assetDir() + "/" + name; }

// Pins the counts as literals, so adding or removing a frame, sound, font or backdrop in the
// manifest has to be matched by a change here.
TEST(Pack, ManifestsReadCleanlyWithTheSheetsAndCountsTheGameNeeds) {
    const auto& m = manifest();
    // Manifest errors are reported without stopping, so one run lists them all together with the
    // counts that went wrong because of them.
    for (const std::string& e : m.errors) ADD_FAILURE() << e;
    // Frames per sheet, as the game's sheet sets and characters need them.
    const std::map<std::string, size_t> expected = {
        {"Loading", 3},   {"Ninja", 105},     {"NinjaSkill", 56}, {"NoiChuyen", 6},  {"Game", 19},
        {"TiengNhat", 4}, {"Bosung", 15},     {"NinjaMenu", 32},  {"Shop", 63},      {"Level", 21},
        {"HighScore", 14}, {"Help", 4},       {"Help1", 3},       {"BossOng", 12},   {"LonRung", 14},
        {"Nhim", 13},     {"Ong", 5},         {"BossNhen", 12},   {"Gau", 14},       {"Ho", 10},
        {"Nhen", 6},      {"BossCuop", 16},   {"Linh", 13},       {"Soi", 12},       {"Cuop", 11},
        {"DaiBang", 6},   {"BossTuong", 18},  {"QuanVan", 12},    {"Quan", 12},      {"Cu", 6},
        {"BossDragon", 17}, {"Chuot", 11},    {"Ran", 14},        {"Doi", 7},        {"RongCon", 6},
        {"BossCao", 14},  {"CungNu", 11},     {"PhuongHoang", 5}, {"BossRong", 13},  {"CaiNguc", 13}};
    std::map<std::string, size_t> actual;
    size_t total = 0;
    for (const auto& s : m.sheets) {
        // A base name listed twice overwrites its entry here but is still added to the total, so
        // the sum of 648 catches a duplicate sheet that the map comparison alone could miss.
        actual[s.base] = s.frames.size();
        total += s.frames.size();
        // The Loading sheet lies in the pack's root; the other sheets belong in Resources.
        EXPECT_EQ(s.folder, s.base == "Loading" ? "." : "Resources") << s.base;
    }
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(total, 648u);
    EXPECT_EQ(m.sounds.size(), 46u);
    EXPECT_EQ(m.fonts.size(), 3u);
    int backdrops = 0, tilesets = 0;
    for (const auto& p : m.images) {
        // The bool adds 0 or 1, so both counters are filled in one pass over the pictures. The two
        // suffixes exclude each other.
        backdrops += p.name.ends_with("_bg1.png");
        tilesets += p.name.ends_with("_tiles.png");
    }
    EXPECT_EQ(backdrops, 7);
    EXPECT_EQ(tilesets, 7);
}

TEST(Pack, EveryListedFileIsInThePack) {
    std::vector<std::string> files = manifest().files();
    // Guards against a vacuous pass: with an empty or badly cut list the loop below would have
    // nothing to fail on.
    ASSERT_GT(files.size(), 100u);
    for (const std::string& f : files) EXPECT_TRUE(fs::is_regular_file(pack(f))) << f << " missing from the pack";
}

TEST(Pack, FrameNamesAreUniqueOverAllSheets) {
    std::map<std::string, std::string> owner;
    for (const auto& s : manifest().sheets)
        for (const auto& f : s.frames) {
            // emplace leaves an existing entry alone, so on a duplicate the iterator still points
            // at the first owner and the message can name both sheets.
            auto [it, fresh] = owner.emplace(f.name, s.base);
            EXPECT_TRUE(fresh) << f.name << " is in both " << it->second << " and " << s.base;
            EXPECT_GE(f.width, 2) << f.name;
            EXPECT_GE(f.height, 2) << f.name;
        }
}

// Counts the pixels that differ clearly between two frames, leaving out the bottom band
// where assetgen writes the frame's own name (at a size of h / 12, clamped to 8..12 px).
int differingPixels(const engine::Image& t, std::vector<int> a, std::vector<int> b) {
    // The compared size comes from a, and b is read over that same size. Both limits must hold for
    // the name band to be cut: a 140 x 140 frame gives 140 / 12 = 11, a band of 11 * 2 + 2 = 24
    // rows, and so 116 rows compared. A frame narrower than 36 or lower than 24 is compared whole.
    int w = a[2], h = a[2] >= 36 && a[3] >= 24 ? a[3] - (std::clamp(a[3] / 12, 8, 12) * 2 + 2) : a[3], count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rectangles hold x, y, width and height in texture pixels, and a pixel is four bytes.
            // The cast to size_t comes before the multiplication by the width, so the offset is
            // computed in the wider type.
            const uint8_t* p = &t.rgba[(size_t(a[1] + y) * t.width + a[0] + x) * 4];
            const uint8_t* q = &t.rgba[(size_t(b[1] + y) * t.width + b[0] + x) * 4];
            for (int c = 0; c < 4; ++c)
                if (std::abs(int(p[c]) - int(q[c])) > 24) {
                    ++count;
                    // Leaves the channel loop after the first clear difference, so a pixel counts
                    // once however many of its channels changed.
                    break;
                }
        }
    return count;
}

// Works from the outside in for each sheet: the property list, its metadata, the decoded texture,
// then the frames, and last the neighbouring frames against each other. A failed ASSERT ends the
// whole test, so the sheets after a broken one are not looked at in that run.
TEST(Pack, EverySheetParsesAndMatchesItsDecodedTexture) {
    for (const auto& s : manifest().sheets) {
        SCOPED_TRACE(s.base);
        engine::ValueMap plist;
        std::string error;
        ASSERT_TRUE(readPlist(pack(s.plistPath()), plist, error)) << error;
        const engine::ValueMap& meta = engine::valueAt(plist, "metadata").asValueMap();
        EXPECT_EQ(engine::valueAt(meta, "format").asInt(), 2);
        EXPECT_EQ(engine::valueAt(meta, "textureFileName").asString(), s.base + ".pvr.ccz");
        engine::Image tex = engine::decodeImage(pack(s.texturePath()));
        ASSERT_FALSE(tex.empty()) << s.texturePath() << " does not decode";
        EXPECT_LE(tex.width, 4096);
        EXPECT_LE(tex.height, 4096);
        // Compares the size written in the property list with the decoded picture, so a list left
        // over from a differently sized texture is noticed.
        EXPECT_EQ(numbersOf(engine::valueAt(meta, "size").asString()), (std::vector<int>{tex.width, tex.height}));

        const engine::ValueMap& frames = engine::valueAt(plist, "frames").asValueMap();
        // Equal counts, together with the lookup of every manifest name below, leave no room for
        // an extra frame in the property list.
        EXPECT_EQ(frames.size(), s.frames.size());
        std::vector<std::vector<int>> rects;
        for (const auto& f : s.frames) {
            const engine::ValueMap& fr = engine::valueAt(frames, f.name).asValueMap();
            ASSERT_FALSE(fr.empty()) << f.name << " missing from " << s.plistPath();
            std::vector<int> r = numbersOf(engine::valueAt(fr, "frame").asString());
            // Must be fatal, because the lines below index all four numbers.
            ASSERT_EQ(r.size(), 4u) << f.name;
            EXPECT_EQ(r[2], f.width) << f.name;
            EXPECT_EQ(r[3], f.height) << f.name;
            // The far edges may equal the texture's size, since a frame covers x up to but not
            // including x + width.
            EXPECT_TRUE(r[0] >= 0 && r[1] >= 0 && r[0] + r[2] <= tex.width && r[1] + r[3] <= tex.height) << f.name;
            // A source size equal to the frame and a zero offset together mean that the frame was
            // packed untrimmed, so it is drawn without any shift.
            EXPECT_EQ(numbersOf(engine::valueAt(fr, "sourceSize").asString()), (std::vector<int>{f.width, f.height}));
            EXPECT_EQ(numbersOf(engine::valueAt(fr, "offset").asString()), (std::vector<int>{0, 0}));
            EXPECT_FALSE(engine::valueAt(fr, "rotated").asBool()) << f.name;
            // Frames that share an edge pass, because the comparisons are strict: with {0,0,10,10}
            // and {10,0,10,10} the test 10 < 0 + 10 is false. Since r is stored after this loop,
            // it is compared with earlier frames and not with itself.
            for (const auto& o : rects)
                EXPECT_FALSE(r[0] < o[0] + o[2] && o[0] < r[0] + r[2] && r[1] < o[1] + o[3] && o[1] < r[1] + r[3])
                    << f.name << " overlaps another frame";
            // Looks for one pixel whose alpha, the fourth byte, is not zero. The flag stands in
            // both loop conditions, so the search ends at the first hit.
            bool drawn = false;
            for (int y = r[1]; y < r[1] + r[3] && !drawn; ++y)
                for (int x = r[0]; x < r[0] + r[2] && !drawn; ++x) drawn = tex.rgba[(size_t(y) * tex.width + x) * 4 + 3];
            EXPECT_TRUE(drawn) << f.name << " is blank";
            rects.push_back(r);
        }
        // Frames of one animation (one manifest line) must differ so that motion shows.
        for (size_t i = 1; i < s.frames.size(); ++i) {
            // Two neighbours are compared when they come from the same manifest line; where one
            // animation ends and the next begins there is nothing to compare.
            if (s.frames[i].source != s.frames[i - 1].source || rects.size() != s.frames.size()) continue;
            int area = rects[i][2] * rects[i][3];
            // More than one pixel in 200 of the full frame must differ. For 140 x 140 the area is
            // 19600 and the limit 98, so 99 differing pixels are the least that pass.
            EXPECT_GT(differingPixels(tex, rects[i - 1], rects[i]), area / 200)
                << s.frames[i - 1].name << " and " << s.frames[i].name << " look the same";
        }
    }
}

TEST(Pack, PicturesDecodeAtTheirListedSize) {
    for (const auto& p : manifest().images) {
        engine::Image t = engine::decodeImage(pack(p.name));
        // Stops at a picture that does not decode, so that its size is not reported as a second,
        // misleading failure.
        ASSERT_FALSE(t.empty()) << p.name << " does not decode";
        EXPECT_EQ(t.width, p.width) << p.name;
        EXPECT_EQ(t.height, p.height) << p.name;
    }
}

TEST(Pack, SoundsAreDistinctMpegFilesAt44100HzOfTheListedLength) {
    std::map<std::string, std::string> byContent;
    for (const auto& s : manifest().sounds) {
        std::string path = pack("sound/" + s.name), error;
        Mp3Info info;
        ASSERT_TRUE(scanMp3(path, info, error)) << error;
        // Also rejects a file of mixed sample rates, for which the scan reports 0.
        EXPECT_EQ(info.sampleRate, 44100) << s.name;
        // lame adds an info frame and up to a frame of padding at each end.
        EXPECT_NEAR(info.seconds, s.seconds, 0.1) << s.name;
        // The file's whole content is the key, so one lookup compares a sound with all those
        // before it, and a copy under another name shows up.
        auto [it, fresh] = byContent.emplace(readText(path), s.name);
        EXPECT_TRUE(fresh) << s.name << " sounds exactly like " << it->second;
    }
}

TEST(Pack, FontsOpenAndCoverTheLanguagesTheyShow) {
    // The file itself draws the Latin and Vietnamese; Japanese (a typed name) may come
    // from the fallback font behind it, as a label draws it.
    struct Case {
        const char* file;
        // Characters in own must be in the file itself; those in withFallback may come from any
        // face of the stack. An empty string skips the second check.
        std::u32string own, withFallback;
    };
    const Case cases[] = {
        {"fonts/hlbrush3.ttf", U"0123456789 Vàng", U""},
        {"fonts/font.ttf", U"Enter your name", U""},
        {"fonts/Helvetica-Bold.ttf", U"Mời bạn nhập tên Nguyễn Thị Đức", U"攻撃ゴールド、やまだ。"},
    };
    engine::FontLibrary& fonts = engine::FontLibrary::instance();
    // The font library is one shared instance, so it is reset before the checks and again after
    // them to keep this test apart from what other tests load.
    fonts.reset();
    for (const Case& c : cases) {
        auto stack = fonts.fontFor(pack(c.file), 25);
        ASSERT_NE(stack, nullptr) << c.file;
        // Without this check a substitute opened in the file's place could supply the glyphs, and
        // the coverage test would say nothing about the pack's own font.
        ASSERT_EQ(stack->primary().path(), pack(c.file)) << c.file << " does not open as a font";
        for (char32_t ch : c.own)
            EXPECT_TRUE(ch == U' ' || stack->primary().hasGlyph(ch)) << c.file << " lacks U+" << std::hex << int(ch);
        for (char32_t ch : c.withFallback) {
            bool drawn = false;
            // The stack passes as soon as one face has the character, the way a label may mix
            // faces within one line.
            for (const auto& face : stack->faces()) drawn = drawn || face->hasGlyph(ch);
            EXPECT_TRUE(drawn) << c.file << " and its fallbacks lack U+" << std::hex << int(ch);
        }
    }
    fonts.reset();
}

TEST(Pack, ParticleDescriptionsNameTheirTextureAndLastAsTheGameNeeds) {
    struct Case {
        const char* file;
        double duration;  // -1 endless
    };
    const Case cases[] = {{"particle_rain.plist", -1}, {"LeaveStorm.plist", -1}, {"Fire.plist", -1}};
    for (const Case& c : cases) {
        engine::ValueMap d;
        std::string error;
        ASSERT_TRUE(readPlist(pack(std::string("Resources/") + c.file), d, error)) << error;
        // The exact comparison of doubles is sound here, because -1 is represented exactly.
        EXPECT_EQ(engine::valueAt(d, "duration").asDouble(), c.duration) << c.file;
    }
    engine::ValueMap jump, rain;
    std::string error;
    ASSERT_TRUE(readPlist(pack("Resources/particle_jump.plist"), jump, error)) << error;
    double puff = engine::valueAt(jump, "duration").asDouble();
    // The bounds are inclusive and also rule out -1, which would leave the puff running without
    // end.
    EXPECT_TRUE(puff >= 0.3 && puff <= 0.5) << "a jump puff must end: " << puff;
    ASSERT_TRUE(readPlist(pack("Resources/particle_rain.plist"), rain, error)) << error;
    // The variance reaches to both sides of the emitter, so 600 spreads the rain over at least
    // 1200 units.
    EXPECT_GE(engine::valueAt(rain, "sourcePositionVariancex").asDouble(), 600.0);

    const char* keys[] = {"maxParticles", "duration", "emitterType", "angle", "angleVariance", "speed",
                          "speedVariance", "gravityx", "gravityy", "particleLifespan", "startParticleSize",
                          "finishParticleSize", "startColorRed", "startColorAlpha", "finishColorAlpha",
                          "sourcePositionVariancex", "sourcePositionVariancey", "textureFileName"};
    for (const char* file : {"particle_rain.plist", "LeaveStorm.plist", "particle_jump.plist", "Fire.plist"}) {
        engine::ValueMap d;
        ASSERT_TRUE(readPlist(pack(std::string("Resources/") + file), d, error)) << error;
        // Asks for the key's presence and not its value, so every description has to spell out the
        // full set.
        for (const char* k : keys) EXPECT_FALSE(engine::valueAt(d, k).isNull()) << file << " lacks " << k;
        std::string texture = engine::valueAt(d, "textureFileName").asString();
        // The texture name is taken relative to Resources, the folder the description itself lies
        // in.
        EXPECT_FALSE(engine::decodeImage(pack("Resources/" + texture)).empty()) << file << ": " << texture;
    }
}

TEST(Pack, StaticFilesAreCopiedVerbatimAndTileMapsFindTheirTilesets) {
    for (const auto& c : manifest().statics) {
        EXPECT_EQ(readText(pack(c.target)), readText(c.sourceFile.string())) << c.target;
        // Other static files are done after the byte comparison; map files go on to have their
        // picture references followed.
        if (!c.target.ends_with(".tmx")) continue;
        // A tileset image is resolved relative to its map's folder.
        std::string tmx = readText(c.sourceFile.string());
        // find moves at to the next image tag, and the increment steps past its first character so
        // that the same tag is not found again. The loop ends when no tag is left.
        for (size_t at = 0; (at = tmx.find("<image", at)) != std::string::npos; ++at) {
            size_t src = tmx.find("source=\"", at);
            ASSERT_NE(src, std::string::npos) << c.target;
            // Skips the eight characters of source=" to reach the name. With <image source="a.png"
            // the match is at 7, the name starts at 15, the closing quote is at 20, and 20 - 15
            // gives the five characters of a.png.
            src += 8;
            std::string image = tmx.substr(src, tmx.find('"', src) - src);
            // The source file is read for the names, but the tileset is looked for in the pack,
            // beside the copied map.
            fs::path resolved = fs::path(pack(c.target)).parent_path() / image;
            EXPECT_TRUE(fs::is_regular_file(resolved)) << c.target << " names missing tileset " << image;
        }
    }
}

// A scan for quoted file names cannot see names put together at run time, so the ones the shop
// needs are written out here.
TEST(Pack, ShopIconNamesBuiltByRuleAreFrames) {
    // The shop builds these from a base name and a state suffix instead of writing them out.
    const char* names[] = {"fitieu1khoa.png", "fitieu4khoa.png", "fitieu1an.png",  "fitieu2an.png",
                           "fitieu3an.png",   "fitieu4an.png",   "fitieu5an.png",  "aogiap0.png",
                           "aogiap1khoa.png", "aogiap2khoa.png", "aogiap3khoa.png", "aogiap1an.png",
                           "aogiap3an.png",   "Skill4khoa.png",  "Skill3khoa.png", "Skill2khoa.png",
                           "Skill4an.png",    "Skill2an.png"};
    std::set<std::string> shop;
    for (const auto& s : manifest().sheets) {
        if (s.base != "Shop") continue;
        for (const auto& f : s.frames) shop.insert(f.name);
    }
    // If the Shop sheet were missing the set would be empty and every name would fail, so this
    // test cannot pass by finding nothing.
    for (const char* n : names) EXPECT_TRUE(shop.count(n)) << n;
}

// With one size for all, changing from one hero frame to another leaves the sprite's size as it
// was. That the sheet exists and has 105 frames is checked by the manifest test.
TEST(Pack, HeroFramesShareOneSize) {
    for (const auto& s : manifest().sheets) {
        if (s.base != "Ninja") continue;
        for (const auto& f : s.frames) EXPECT_TRUE(f.width == 140 && f.height == 140) << f.name;
    }
}

}  // namespace
