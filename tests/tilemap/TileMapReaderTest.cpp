/*
 * Checks the parser that turns map files into plain data, without nodes or textures. Good maps
 * come from the fixture folder through readFixture() and are compared value by value: objects,
 * properties, tile ids and tilesets. Damaged maps are assembled as strings by makeMap() and its
 * layer helpers and read from memory, where each must give no map and one warning. Path joining,
 * external entities and reading through the global asset locator have tests of their own.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/io/AssetLocator.h"
#include "engine/tilemap/AssetPath.h"
#include "engine/tilemap/TileMapReader.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {

// Row by row from the top, four to a row: cell (x, y) is at index y * 4 + x. A 0 is an empty cell.
const std::vector<uint32_t> kExpectedIds = {1, 2, 3, 4, 0, 1, 2, 0, 4, 3, 2, 1};

// An empty result means the reader refused the map, so callers assert on it before using it.
std::optional<TileMapInfo> readFixture(const std::string& name) {
    FolderTileMapFiles files(testenv::fixture("tilemap"));
    return TileMapReader(files).read(name);
}

// Finds an object by its id. The reference points into group, which must outlive it. When nothing
// matches, the test is marked as failed and a static empty map is returned, so the reference stays
// valid and the caller can go on.
const ValueMap& objectNamed(const ObjectGroupInfo& group, int id) {
    for (const auto& o : group.objects) {
        if (valueAt(o.asValueMap(), "id").asInt() == id) return o.asValueMap();
    }
    static const ValueMap none;
    ADD_FAILURE() << "no object " << id;
    return none;
}

Vec2 pointAt(const ValueMap& object, const char* list, size_t i) {
    const auto& pts = valueAt(object, list).asValueVector();
    // A point far outside the map makes the comparison fail, where indexing would read past the
    // end of a short list.
    if (i >= pts.size()) return {-1e9f, -1e9f};
    const auto& p = pts[i].asValueMap();
    return {valueAt(p, "x").asFloat(), valueAt(p, "y").asFloat()};
}

}  // namespace

// The file measures y downwards from the top, the reader's objects upwards from the bottom, so a y
// is subtracted from the map height of 96. The points of a polygon or polyline are offsets from
// their object and are not flipped: adding them to the object's y as they stand would mirror the
// shape.
TEST(TileMapReader, ObjectsUseYUpwardsFromTheBottomAndPointOffsetsAsWritten) {
    auto map = readFixture("conventions.tmx");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->width, 4);
    EXPECT_EQ(map->height, 3);
    EXPECT_EQ(map->sizeInPixels(), Size(128, 96));
    const ObjectGroupInfo* ground = map->objectGroup("ground");
    ASSERT_NE(ground, nullptr);
    ASSERT_EQ(ground->objects.size(), 6u);
    // File order is kept.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(valueAt(ground->objects[i].asValueMap(), "id").asInt(), i + 1);

    const ValueMap& rect = objectNamed(*ground, 1);
    EXPECT_EQ(valueAt(rect, "x").asFloat(), 64);
    EXPECT_EQ(valueAt(rect, "y").asFloat(), 32);  // 96 - 32 - 32: the lower-left corner
    EXPECT_EQ(valueAt(rect, "width").asFloat(), 96);
    EXPECT_EQ(valueAt(rect, "height").asFloat(), 32);
    EXPECT_EQ(valueAt(rect, "name").asString(), "floor");
    EXPECT_EQ(valueAt(rect, "type").asString(), "");

    const ValueMap& polygon = objectNamed(*ground, 2);
    EXPECT_EQ(valueAt(polygon, "y").asFloat(), 64);  // the first point, measured upwards
    EXPECT_EQ(valueAt(polygon, "type").asString(), "Slope");
    EXPECT_EQ(pointAt(polygon, "points", 1), Vec2(32, 0));
    EXPECT_EQ(pointAt(polygon, "points", 2), Vec2(32, 32));  // offsets keep y downwards
    // The two kinds of point list have separate keys, so the presence of one tells a closed shape
    // from an open line.
    EXPECT_TRUE(valueAt(polygon, "polylinePoints").isNull());

    const ValueMap& polyline = objectNamed(*ground, 3);
    EXPECT_EQ(valueAt(polyline, "y").asFloat(), 48);
    ASSERT_EQ(valueAt(polyline, "polylinePoints").asValueVector().size(), 3u);
    // A negative offset points upwards here, since offsets keep the file's direction.
    EXPECT_EQ(pointAt(polyline, "polylinePoints", 1), Vec2(32, -8));

    const ValueMap& circle = objectNamed(*ground, 4);
    EXPECT_EQ(valueAt(circle, "type").asString(), "Circle");  // from the newer "class"
    EXPECT_EQ(valueAt(circle, "y").asFloat(), 24);
    EXPECT_TRUE(valueAt(circle, "ellipse").asBool());

    const ValueMap& point = objectNamed(*ground, 5);
    EXPECT_EQ(valueAt(point, "y").asFloat(), 76);
    EXPECT_EQ(valueAt(point, "width").asFloat(), 0);
    EXPECT_TRUE(valueAt(point, "point").asBool());
    // A missing key reads as 0, and looking it up does not insert it.
    EXPECT_EQ(valueAt(point, "missing").asInt(), 0);
    EXPECT_EQ(point.count("missing"), 0u);
}

TEST(TileMapReader, CustomPropertiesAreTypedAndNeverHideTheBuiltInKeys) {
    auto map = readFixture("conventions.tmx");
    ASSERT_TRUE(map);
    EXPECT_EQ(valueAt(map->properties, "weather").asString(), "rain");
    const ValueMap& o = objectNamed(*map->objectGroup("ground"), 6);
    EXPECT_EQ(valueAt(o, "x").asFloat(), 1.5f);
    // That is 89.75: fractions survive the change of direction.
    EXPECT_EQ(valueAt(o, "y").asFloat(), 96 - 2.25f - 4);
    EXPECT_EQ(valueAt(o, "hp"), Value(-12));
    EXPECT_EQ(valueAt(o, "speed"), Value(2.5f));
    EXPECT_EQ(valueAt(o, "boss"), Value(true));
    EXPECT_EQ(valueAt(o, "label").asString(), "tôi & bạn");
    EXPECT_EQ(valueAt(o, "note").asString(), "two\nlines");
    // A colour stays the text that stood in the file.
    EXPECT_EQ(valueAt(o, "tint").asString(), "#ff00ff00");
    // A property with members becomes a nested map.
    EXPECT_EQ(valueAt(valueAt(o, "stats").asValueMap(), "armour"), Value(3));
    // A group inside a layer group is still found by name.
    const ObjectGroupInfo* endmap = map->objectGroup("endmap");
    ASSERT_NE(endmap, nullptr);
    EXPECT_EQ(valueAt(endmap->objects.at(0).asValueMap(), "y").asFloat(), 80);
    EXPECT_EQ(map->objectGroup("monster"), nullptr);
}

// Compares the CSV layer and the four encoded layers of the other file with one list. The flips
// stand in the upper bits of a tile id in the file; the reader moves them to a list of their own,
// so the ids compare equal whatever the flip.
TEST(TileMapReader, EveryEncodingGivesTheSameIdsWithFlipBitsMasked) {
    auto csv = readFixture("conventions.tmx");
    auto enc = readFixture("encodings.tmx");
    ASSERT_TRUE(csv);
    ASSERT_TRUE(enc);
    ASSERT_EQ(enc->layers.size(), 4u);
    // The pointers reach into csv and enc, which both live to the end of the test.
    std::vector<const TileLayerInfo*> layers = {&csv->layers[0]};
    for (const auto& l : enc->layers) layers.push_back(&l);
    for (const TileLayerInfo* l : layers) {
        SCOPED_TRACE(l->name);
        EXPECT_EQ(l->tiles, kExpectedIds);
        ASSERT_EQ(l->flips.size(), 12u);
        // Index 5 is cell (1, 1), index 6 is (2, 1) and index 11 is (3, 2).
        EXPECT_EQ(l->flips[5], TileFlipHorizontal);
        EXPECT_EQ(l->flips[6], TileFlipVertical);
        EXPECT_EQ(l->flips[11], TileFlipDiagonal);
        EXPECT_EQ(l->flips[0], TileFlipNone);
        EXPECT_EQ(l->tileAt(3, 0), 4u);
        // With four columns the last valid x is 3, so x = 4 reads as 0.
        EXPECT_EQ(l->tileAt(4, 0), 0u);
    }
}

// Runs the same checks on a tileset written inside the map and on one in its own file. Tile 4 has
// index 3 after the first id 1 is taken off; with 2 columns that is column 1, row 1, so its
// rectangle starts at (32, 32).
TEST(TileMapReader, TilesetPicturesResolveRelativeToTheirFileAndGiveTileRectangles) {
    auto inline_ = readFixture("conventions.tmx");
    auto external = readFixture("encodings.tmx");
    ASSERT_TRUE(inline_ && external);
    for (const TileMapInfo* m : {&*inline_, &*external}) {
        ASSERT_EQ(m->tilesets.size(), 1u);
        const TilesetInfo& ts = m->tilesets[0];
        EXPECT_EQ(ts.imageName, "tiles.png");
        EXPECT_EQ(ts.imageWidth, 64);  // the external set gives no size: read from the PNG
        EXPECT_EQ(ts.columns, 2);
        EXPECT_EQ(ts.tileCount, 4);
        EXPECT_EQ(ts.tileRect(4), Rect(32, 32, 32, 32));
        EXPECT_EQ(ts.tileRect(2), Rect(32, 0, 32, 32));
        // Four tiles from id 1 on end at 4, so 5 belongs to no tileset.
        EXPECT_EQ(m->tilesetForGid(5), nullptr);
    }
    EXPECT_EQ(external->tilesets[0].name, "outside");
}

TEST(AssetPath, JoinsBelowTheRootAndRefusesEverythingElse) {
    struct Case {
        const char* folder;
        const char* relative;
        const char* expected;  // null: refused
    };
    // Dots are resolved first, and what counts is where the path ends up: one step up from "map1"
    // is still inside the root, two steps or one from the root itself are not. Absolute paths,
    // drive letters and backslashes are refused in any position shown. So are an empty path and a
    // lone "..", which name no file.
    const Case cases[] = {
        {"map1", "map1_tiles.png", "map1/map1_tiles.png"},
        {"map1", "./x/../map1_tiles.png", "map1/map1_tiles.png"},
        {"map1", "../Map/shared.png", "Map/shared.png"},
        {"", "tiles.png", "tiles.png"},
        {"map1", "../../etc/passwd", nullptr},
        {"", "../x.png", nullptr},
        {"map1", "/etc/passwd", nullptr},
        {"map1", "C:/x.png", nullptr},
        {"map1", "..\\x.png", nullptr},
        {"map1", "", nullptr},
        {"map1", "..", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " + " + c.relative);
        auto got = assetpath::join(c.folder, c.relative, nullptr);
        if (c.expected) {
            // An assertion here, because the next line dereferences the result.
            ASSERT_TRUE(got);
            EXPECT_EQ(*got, c.expected);
        } else {
            EXPECT_FALSE(got);
        }
    }
    EXPECT_EQ(assetpath::folderOf("map3/map3_2.tmx"), "map3");
    // A file at the top has the empty folder, which join() accepts as the root.
    EXPECT_EQ(assetpath::folderOf("a.tmx"), "");
}

namespace {

// Twelve ids for a 4 x 3 map, all within the tileset's range of 1 to 4. Used unchanged, they make
// sure a damaged map fails for the fault under test and not for its tiles.
const char* kCsv12 = "1,2,3,4,0,0,0,0,4,3,2,1";
const char* kTileset =
    R"(<tileset firstgid="1" name="t" tilewidth="32" tileheight="32" tilecount="4" columns="2">)"
    R"(<image source="tiles.png" width="64" height="64"/></tileset>)";

// Puts a map together around body. The defaults are valid, so a case replaces just the part it
// wants to break; mapAttrs stands for the whole size, which is how a missing height is made.
std::string makeMap(const std::string& body, const std::string& mapAttrs = R"(width="4" height="3")",
                    const std::string& tileset = kTileset) {
    return R"(<?xml version="1.0"?><map orientation="orthogonal" tilewidth="32" tileheight="32" )" + mapAttrs +
           ">" + tileset + body + "</map>";
}

std::string csvLayer(const std::string& data, const std::string& attrs = R"(width="4" height="3")") {
    return R"(<layer name="ground" )" + attrs + R"(><data encoding="csv">)" + data + "</data></layer>";
}

// An empty compression leaves the attribute out altogether, meaning plain base64.
std::string b64Layer(const std::string& data, const std::string& compression) {
    std::string c = compression.empty() ? "" : R"( compression=")" + compression + "\"";
    return R"(<layer name="ground" width="4" height="3"><data encoding="base64")" + c + ">" + data + "</data></layer>";
}

}  // namespace

// Each map has one fault, and the reader must give up with a single warning that names the file
// and the fault. Matching part of the text proves that the intended check stopped it and not an
// earlier one.
TEST(TileMapReader, ADamagedMapGivesOneWarningNamingFileAndFaultAndNoMap) {
    struct Case {
        const char* what;
        std::string xml;
        const char* fault;  // part of the warning
    };
    // Some rows need their exact numbers. A 3 x 4 layer has 12 cells like the 4 x 3 map, so
    // counting entries would not reveal it. 65536 x 65536 passes the limit on each side, but its
    // area is 2^32, which wraps to 0 in 32 bits. The short base64 text holds 8 bytes, or 2 ids of
    // 4 bytes each. The missing tileset is reported as "maps/gone.tsx" because its path starts
    // from the map's folder.
    const Case cases[] = {
        {"truncated XML", "<map width=\"4\"", "not valid XML"},
        {"no map element", "<tileset/>", "no <map> element"},
        {"short CSV", makeMap(csvLayer("1,2,3")), "fewer CSV entries"},
        {"long CSV", makeMap(csvLayer(std::string(kCsv12) + ",1")), "more CSV entries"},
        {"CSV garbage", makeMap(csvLayer("1,2,x,4,0,0,0,0,4,3,2,1")), "not a number"},
        {"CSV overflow", makeMap(csvLayer("99999999999,2,3,4,0,0,0,0,4,3,2,1")), "too large"},
        {"bad base64", makeMap(b64Layer("AQAA*AIA", "")), "not valid base64"},
        {"short base64", makeMap(b64Layer("AQAAAAIAAAA=", "")), "holds 2 tiles where 12 were expected"},
        {"bad zlib", makeMap(b64Layer("eJxjZGBgYAJiZiBmYYAAAAAA", "zlib")), "does not inflate"},
        {"zstd", makeMap(b64Layer("AQAAAA==", "zstd")), "unsupported compression"},
        {"unknown encoding", makeMap(R"(<layer name="g" width="4" height="3"><data encoding="hex">00</data></layer>)"),
         "unknown encoding"},
        {"no data", makeMap(R"(<layer name="g" width="4" height="3"/>)"), "has no data"},
        {"missing image", makeMap(csvLayer(kCsv12), R"(width="4" height="3")",
                                  R"(<tileset firstgid="1" name="t" tilewidth="32" tileheight="32">)"
                                  R"(<image source="nothere.png" width="64" height="64"/></tileset>)"),
         "image \"nothere.png\" is missing"},
        {"absolute image", makeMap(csvLayer(kCsv12), R"(width="4" height="3")",
                                   R"(<tileset firstgid="1" name="t" tilewidth="32" tileheight="32">)"
                                   R"(<image source="/etc/passwd" width="64" height="64"/></tileset>)"),
         "is absolute"},
        {"image above the root", makeMap(csvLayer(kCsv12), R"(width="4" height="3")",
                                         R"(<tileset firstgid="1" name="t" tilewidth="32" tileheight="32">)"
                                         R"(<image source="../../x.png" width="64" height="64"/></tileset>)"),
         "leaves the asset root"},
        {"tileset without image", makeMap(csvLayer(kCsv12), R"(width="4" height="3")",
                                          R"(<tileset firstgid="1" name="t" tilewidth="32" tileheight="32"/>)"),
         "has no image"},
        {"missing external tileset", makeMap(csvLayer(kCsv12), R"(width="4" height="3")",
                                             R"(<tileset firstgid="1" source="gone.tsx"/>)"),
         "\"maps/gone.tsx\" is missing"},
        {"absurd width", makeMap(csvLayer(kCsv12), R"(width="100000" height="3")"), "from 1 to 65536"},
        {"absurd area", makeMap(csvLayer(kCsv12), R"(width="65536" height="65536")"), "more than a layer may hold"},
        {"negative width", makeMap(csvLayer(kCsv12), R"(width="-4" height="3")"), "not a whole number"},
        {"no height", makeMap(csvLayer(kCsv12), R"(width="4")"), "lacks"},
        {"layer size", makeMap(csvLayer(kCsv12, R"(width="3" height="4")")), "is 3 x 4 tiles, the map 4 x 3"},
        {"unknown tile id", makeMap(csvLayer("1,2,3,9,0,0,0,0,4,3,2,1")), "uses tile id 9"},
        {"infinite", makeMap(csvLayer(kCsv12), R"(width="4" height="3" infinite="1")"), "infinite"},
        {"isometric", R"(<map orientation="isometric" width="4" height="3" tilewidth="32" tileheight="32"/>)",
         "orientation \"isometric\""},
        {"bad points", makeMap(R"(<objectgroup name="ground"><object id="1" x="0" y="0"><polygon points="0,0 1"/>)"
                               R"(</object></objectgroup>)"),
         "malformed point"},
        {"bad x", makeMap(R"(<objectgroup name="ground"><object id="1" x="abc" y="0"/></objectgroup>)"),
         "x=\"abc\", not a number"},
        {"infinite x", makeMap(R"(<objectgroup name="ground"><object id="1" x="1e999" y="0"/></objectgroup>)"),
         "not a number"},
        {"bad int property", makeMap(R"(<objectgroup name="ground"><object id="1"><properties>)"
                                     R"(<property name="hp" type="int" value="many"/></properties></object>)"
                                     R"(</objectgroup>)"),
         "property \"hp\" is not a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryTileMapFiles files;
        // Not a real picture, which is enough here: the default tileset states the image size, so
        // the file just has to exist.
        files.put("maps/tiles.png", std::string("png"));
        files.put("maps/broken.tmx", c.xml);
        // The counters are global; without a reset each case would add to the count of the one
        // before.
        resetWarningCounts();
        LogCapture capture;
        auto map = TileMapReader(files).read("maps/broken.tmx");
        EXPECT_FALSE(map);
        EXPECT_EQ(warningCountTotal(), 1);
        // An assertion, because the next lines index the first warning. If it fails, the remaining
        // cases are not run.
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_NE(capture.lines()[0].find("maps/broken.tmx"), std::string::npos) << capture.lines()[0];
        EXPECT_NE(capture.lines()[0].find(c.fault), std::string::npos) << capture.lines()[0];
    }
}

TEST(TileMapReader, AMissingMapIsOneMissingFileWarning) {
    MemoryTileMapFiles files;
    resetWarningCounts();
    LogCapture capture;
    EXPECT_FALSE(TileMapReader(files).read("map9/map9_1.tmx"));
    // A missing file has a warning kind of its own, which sets it apart from a damaged map.
    EXPECT_EQ(warningCount(WarningKind::MissingFile), 1);
    EXPECT_EQ(capture.countContaining("map9/map9_1.tmx"), 1);
}

// The entity is declared in a DOCTYPE, which must come after the XML declaration and before the
// root element. makeMap() writes that declaration itself, so it is cut off by its length and put
// in front of the DOCTYPE instead. The map must still load, with the reference left as literal
// text in the property.
TEST(TileMapReader, ExternalEntitiesAreNeverExpanded) {
    // A DOCTYPE that would pull in a local file; the reader must not fetch it.
    std::string xml = R"(<?xml version="1.0"?><!DOCTYPE map [<!ENTITY leak SYSTEM "file:///etc/hostname">]>)" +
                      makeMap(csvLayer(kCsv12) + R"(<objectgroup name="g"><object id="1"><properties>)"
                                                 R"(<property name="p" value="&leak;"/></properties></object>)"
                                                 R"(</objectgroup>)")
                          .substr(std::string(R"(<?xml version="1.0"?>)").size());
    MemoryTileMapFiles files;
    // Beside the map this time, since m.tmx lies at the root and its tileset names the picture
    // without a folder.
    files.put("tiles.png", std::string("png"));
    files.put("m.tmx", xml);
    auto map = TileMapReader(files).read("m.tmx");
    ASSERT_TRUE(map);
    const auto& o = map->objectGroup("g")->objects.at(0).asValueMap();
    EXPECT_EQ(valueAt(o, "p").asString(), "&leak;");
}

TEST(TileMapReader, TheGamesReaderFindsMapsAndTilesetsThroughTheAssetLocator) {
    auto& locator = AssetLocator::instance();
    locator.reset();
    locator.setRoot(testenv::fixtureDir());
    // The root is one level above the maps, so "encodings.tmx" can be found through the search
    // path alone.
    locator.addSearchPath("tilemap");
    resetWarningCounts();
    // Found through the search path; its tileset picture then through the same path.
    auto map = TileMapReader().read("encodings.tmx");
    // Done before the assertion, which would leave the test on failure with the global locator
    // still pointing at the fixtures.
    locator.reset();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->tilesets.at(0).imageName, "tiles.png");
    // Trying the root before the search path must not be reported as a missing file.
    EXPECT_EQ(warningCountTotal(), 0);
}
