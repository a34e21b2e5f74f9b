/*
 * Turns the XML of a tile map into a TileMapInfo, or into a warning and no value. read fetches the
 * bytes and hands them to parse, which loads the XML and runs a Parser over its map element.
 * Parser takes sizes and properties first, then tilesets, then layers and object groups, and last
 * checks the layers' tile ids against the tilesets. A step that meets a fault stores a message
 * through fail and returns false, and parse puts that message in the warning. The order matters,
 * because layers are measured against the map's size and objects are flipped by its height.
 */
#include "engine/tilemap/TileMapReader.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/tilemap/AssetPath.h"
#include "engine/tilemap/TileData.h"

namespace engine {

namespace {

constexpr uint32_t kFlipHorizontal = 0x80000000u;
constexpr uint32_t kFlipVertical = 0x40000000u;
constexpr uint32_t kFlipDiagonal = 0x20000000u;
// Bit 28 rotates hexagonal tiles; it is masked off with the others.
constexpr uint32_t kIdMask = 0x0FFFFFFFu;
constexpr int kMaxTilesets = 256;
constexpr int kMaxTilesetTiles = 1 << 20;
// Deepest nesting followed, for class properties and layer groups alike. Both are read by
// recursion, so this bounds the stack a file can use. The outermost level is depth 0, so 16 levels
// inside it are read and a 17th fails.
constexpr int kMaxNesting = 16;
constexpr int kMaxMapSide = TileMapReader::kMaxMapSide;
constexpr int kMaxTileSide = TileMapReader::kMaxTileSide;
constexpr int kMaxImageSide = TileMapReader::kMaxImageSide;

// Accepts text only when strtoll uses it up to the end and the result lies from min to max, both
// included. "12" passes, while "12px", "1.5" and an empty string do not; out is written only on
// success. errno is cleared first because strtoll sets it on overflow but does not reset it.
bool parseWholeNumber(const char* text, long long min, long long max, long long& out) {
    if (!text || !*text) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

// Spaces on both sides are skipped, since strtod leaves trailing ones unread and the end test
// would refuse them. Words such as "nan" and "inf" get through strtod and are turned down by
// isfinite. The 3.0e38 limit lies just below the largest float, so the cast stays in range: 1e39
// fits a double but is refused.
bool parseNumber(const char* text, float& out) {
    if (!text) return false;
    while (*text == ' ') ++text;
    if (!*text) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    while (end && *end == ' ') ++end;
    if (errno == ERANGE || end == text || *end != '\0' || !std::isfinite(v) || std::fabs(v) > 3.0e38) return false;
    out = static_cast<float>(v);
    return true;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// One parse of one map file. The first fault found is kept in error and stops the parse.
class Parser {
public:
    Parser(const TileMapFiles& files, const std::string& name) : files_(files), mapName_(name) {}

    bool parseMap(const pugi::xml_node& map, TileMapInfo& out);
    const std::string& error() const { return error_; }

private:
    // Keeps the first message and drops later ones, so a caller that fails in turn cannot cover up
    // the original fault. It returns false so that a check can end in a single return statement.
    bool fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        return false;
    }
    bool intAttr(const pugi::xml_node& node, const char* attr, int min, int max, int fallback, int& out,
                 const std::string& where);
    bool floatAttr(const pugi::xml_node& node, const char* attr, float& out, const std::string& where);
    bool readProperties(const pugi::xml_node& owner, ValueMap& out, const std::string& where, int depth = 0);
    bool readTileset(const pugi::xml_node& node, const std::string& folder, TilesetInfo& out);
    bool readExternalTileset(const std::string& source, TilesetInfo& out);
    bool readImage(const pugi::xml_node& image, const std::string& folder, TilesetInfo& out, const std::string& where);
    bool readLayers(const pugi::xml_node& parent, TileMapInfo& out, int depth);
    bool readTileLayer(const pugi::xml_node& node, TileMapInfo& map, TileLayerInfo& out);
    bool readObjectGroup(const pugi::xml_node& node, const TileMapInfo& map, ObjectGroupInfo& out);
    bool readObject(const pugi::xml_node& node, float mapHeight, ValueMap& out, const std::string& where);
    bool readPoints(const char* text, ValueVector& out, const std::string& where);
    bool checkTileIds(const TileMapInfo& map);

    const TileMapFiles& files_;
    std::string mapName_;
    std::string error_;
    // Running sum over the map's tile layers, those inside groups included. It is not reset, and
    // neither is error_, so a Parser serves one map.
    size_t totalTiles_ = 0;
};

// An absent attribute yields fallback, which is not held to min and max. Callers use this to tell
// absent from wrong: with min 1 and fallback -1, a result of -1 means the attribute was not there,
// while a written "-1" is a fault.
bool Parser::intAttr(const pugi::xml_node& node, const char* attr, int min, int max, int fallback, int& out,
                     const std::string& where) {
    pugi::xml_attribute a = node.attribute(attr);
    if (!a) {
        out = fallback;
        return true;
    }
    long long v = 0;
    if (!parseWholeNumber(a.value(), min, max, v)) {
        return fail(where + " has " + attr + "=" + quoted(a.value()) + ", not a whole number from " +
                    std::to_string(min) + " to " + std::to_string(max));
    }
    out = static_cast<int>(v);
    return true;
}

// An absent attribute sets out to 0, whatever it held before, so a caller with another default has
// to test for the attribute first.
bool Parser::floatAttr(const pugi::xml_node& node, const char* attr, float& out, const std::string& where) {
    pugi::xml_attribute a = node.attribute(attr);
    if (!a) {
        out = 0;
        return true;
    }
    if (!parseNumber(a.value(), out)) return fail(where + " has " + attr + "=" + quoted(a.value()) + ", not a number");
    return true;
}

// Fills out from the owner's properties element; an owner without one adds nothing and succeeds.
// When a name occurs twice, the later entry replaces the earlier. where grows with each level, so
// a fault inside a class property names the whole chain that leads to it.
bool Parser::readProperties(const pugi::xml_node& owner, ValueMap& out, const std::string& where, int depth) {
    if (depth > kMaxNesting) return fail(where + " nests its properties too deeply");
    for (pugi::xml_node p : owner.child("properties").children("property")) {
        std::string name = p.attribute("name").value();
        std::string type = p.attribute("type").value();
        std::string what = where + " property " + quoted(name);
        pugi::xml_attribute valueAttr = p.attribute("value");
        // The text stands in the value attribute or, when that is absent, between the tags, as
        // Tiled writes strings of several lines. An attribute that is present but empty counts as
        // empty text.
        std::string text = valueAttr ? valueAttr.value() : p.text().get();
        // An object property refers to another object by its id, so it is kept as a plain int.
        // Empty text fails here instead of becoming 0.
        if (type == "int" || type == "object") {
            long long v = 0;
            if (!parseWholeNumber(text.c_str(), INT32_MIN, INT32_MAX, v)) return fail(what + " is not a whole number");
            out[name] = Value(static_cast<int>(v));
        } else if (type == "float") {
            float v = 0;
            if (!parseNumber(text.c_str(), v)) return fail(what + " is not a number");
            out[name] = Value(v);
        } else if (type == "bool") {
            if (text == "true" || text == "1") {
                out[name] = Value(true);
            } else if (text == "false" || text == "0") {
                out[name] = Value(false);
            } else {
                return fail(what + " is not true or false");
            }
        } else if (type == "class") {
            // A class property keeps its members in a properties element of its own, so the same
            // method reads them into a nested map.
            ValueMap members;
            if (!readProperties(p, members, what, depth + 1)) return false;
            out[name] = Value(std::move(members));
        } else {
            // string, color, file and anything newer are kept as text.
            out[name] = Value(text);
        }
    }
    return true;
}

// Finds the picture, then settles its size. The source is tried first from folder, which belongs
// to the file that names the image: the map for an inline tileset, the tileset file for an
// external one.
bool Parser::readImage(const pugi::xml_node& image, const std::string& folder, TilesetInfo& out,
                       const std::string& where) {
    std::string source = image.attribute("source").value();
    std::string why;
    auto joined = assetpath::join(folder, source, &why);
    if (!joined) return fail(where + " image " + quoted(source) + " " + why);
    if (files_.exists(*joined)) {
        out.imageName = *joined;
    } else {
        // Then the picture's own name through the search paths.
        auto bare = assetpath::join("", source, nullptr);
        if (!bare || !files_.exists(*bare)) return fail(where + " image " + quoted(source) + " is missing");
        out.imageName = *bare;
    }
    // The smallest size allowed is 1 and the fallback is 0, so a 0 afterwards can only mean an
    // absent attribute. If either side is absent, the header supplies both.
    if (!intAttr(image, "width", 1, kMaxImageSide, 0, out.imageWidth, where + " image") ||
        !intAttr(image, "height", 1, kMaxImageSide, 0, out.imageHeight, where + " image")) {
        return false;
    }
    if (out.imageWidth == 0 || out.imageHeight == 0) {
        // Older maps leave the size out; take it from the PNG header.
        auto bytes = files_.read(out.imageName);
        static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        // The length is tested first because the code below reads as far as byte 23. A PNG opens
        // with 8 signature bytes and a 4-byte chunk length, then has the name IHDR at 12, the
        // width at 16 and the height at 20.
        if (!bytes || bytes->size() < 24 || std::memcmp(bytes->data(), kSignature, 8) != 0 ||
            std::memcmp(bytes->data() + 12, "IHDR", 4) != 0) {
            return fail(where + " image " + quoted(source) + " has no size and is not a PNG");
        }
        // PNG stores numbers with the highest byte first, so the bytes 00 00 01 00 give 256. Each
        // byte is widened to uint32_t before its shift, which keeps a top byte of 0x80 or more out
        // of a signed int's sign bit.
        auto be32 = [&](size_t at) {
            const uint8_t* p = bytes->data() + at;
            return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
                   static_cast<uint32_t>(p[2]) << 8 | p[3];
        };
        uint32_t w = be32(16), h = be32(20);
        // Compared while still unsigned, since a value above INT32_MAX would turn negative as an
        // int and slip under the limit.
        if (w < 1 || h < 1 || w > static_cast<uint32_t>(kMaxImageSide) || h > static_cast<uint32_t>(kMaxImageSide)) {
            return fail(where + " image " + quoted(source) + " has an absurd size");
        }
        out.imageWidth = static_cast<int>(w);
        out.imageHeight = static_cast<int>(h);
    }
    return true;
}

// Reads a tileset element, whether it stands in the map or is the root of its own file. firstGid
// is left alone here, because it is an attribute of the map's element; parseMap fills it in.
bool Parser::readTileset(const pugi::xml_node& node, const std::string& folder, TilesetInfo& out) {
    out.name = node.attribute("name").value();
    std::string where = "tileset " + quoted(out.name);
    if (!intAttr(node, "tilewidth", 1, kMaxTileSide, -1, out.tileWidth, where) ||
        !intAttr(node, "tileheight", 1, kMaxTileSide, -1, out.tileHeight, where) ||
        !intAttr(node, "spacing", 0, kMaxTileSide, 0, out.spacing, where) ||
        !intAttr(node, "margin", 0, kMaxTileSide, 0, out.margin, where) ||
        !intAttr(node, "tilecount", 0, kMaxTilesetTiles, 0, out.tileCount, where) ||
        !intAttr(node, "columns", 0, kMaxImageSide, 0, out.columns, where)) {
        return false;
    }
    if (out.tileWidth < 0 || out.tileHeight < 0) return fail(where + " has no tile size");
    pugi::xml_node image = node.child("image");
    if (!image) return fail(where + " has no image");
    if (!readImage(image, folder, out, where)) return false;

    // The last tile of a row needs no spacing after it, so one spacing is added before dividing by
    // the step. An image 68 pixels wide with margin 1, spacing 2 and 32 pixel tiles has (68 - 2 +
    // 2) / 34 = 2 columns; without the added 2, 66 / 34 would give 1. A margin that uses up the
    // image counts as no fit.
    int usableW = out.imageWidth - 2 * out.margin + out.spacing;
    int usableH = out.imageHeight - 2 * out.margin + out.spacing;
    int fitColumns = usableW > 0 ? usableW / (out.tileWidth + out.spacing) : 0;
    int fitRows = usableH > 0 ? usableH / (out.tileHeight + out.spacing) : 0;
    // Written values win; the computed ones only stand in for an attribute that is absent or 0.
    // The check after them keeps columns above 0, as tileRect divides by it.
    if (out.columns == 0) out.columns = fitColumns;
    if (out.tileCount == 0) out.tileCount = fitColumns * fitRows;
    if (out.columns <= 0 || out.tileCount <= 0) return fail(where + " image is smaller than one tile");
    return true;
}

// The source is resolved from the map's folder, but the image named inside the tileset file from
// that file's own folder. A source attribute on the loaded root is not followed, so tileset files
// cannot chain or loop.
bool Parser::readExternalTileset(const std::string& source, TilesetInfo& out) {
    std::string why;
    auto path = assetpath::join(assetpath::folderOf(mapName_), source, &why);
    if (!path) return fail("tileset file " + quoted(source) + " " + why);
    auto bytes = files_.read(*path);
    if (!bytes) return fail("tileset file " + quoted(*path) + " is missing");
    if (bytes->size() > TileMapReader::kMaxFileBytes) return fail("tileset file " + quoted(*path) + " is too large");
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(bytes->data(), bytes->size());
    if (!r) {
        return fail("tileset file " + quoted(*path) + " is not valid XML (" + r.description() + " at byte " +
                    std::to_string(r.offset) + ")");
    }
    pugi::xml_node root = doc.child("tileset");
    if (!root) return fail("tileset file " + quoted(*path) + " holds no tileset");
    return readTileset(root, assetpath::folderOf(*path), out);
}

// Reads one layer into ids and flip bits. Each encoding has to deliver exactly count raw ids in
// the same form, so the loop at the end that splits off the flip bits serves them all.
bool Parser::readTileLayer(const pugi::xml_node& node, TileMapInfo& map, TileLayerInfo& out) {
    out.name = node.attribute("name").value();
    std::string where = "layer " + quoted(out.name);
    // A size left out is taken from the map, and a written one has to match it. count below
    // therefore stays within the limit for one layer that parseMap has already applied.
    if (!intAttr(node, "width", 0, kMaxMapSide, map.width, out.width, where) ||
        !intAttr(node, "height", 0, kMaxMapSide, map.height, out.height, where)) {
        return false;
    }
    if (out.width != map.width || out.height != map.height) {
        return fail(where + " is " + std::to_string(out.width) + " x " + std::to_string(out.height) +
                    " tiles, the map " + std::to_string(map.width) + " x " + std::to_string(map.height));
    }
    // Only the exact text "0" hides a layer; an absent attribute counts as "1".
    out.visible = std::strcmp(node.attribute("visible").as_string("1"), "0") != 0;
    // Tested for presence because floatAttr would turn an absent opacity into 0, where the default
    // is 1.
    if (node.attribute("opacity") && !floatAttr(node, "opacity", out.opacity, where)) return false;
    if (!floatAttr(node, "offsetx", out.offset.x, where) || !floatAttr(node, "offsety", out.offset.y, where)) {
        return false;
    }
    if (!readProperties(node, out.properties, where)) return false;

    const size_t count = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
    // Added up before the layer's data is decoded, so that many layers, each within its own limit,
    // cannot grow without bound together. Four layers of 2048 x 2048 tiles come to 16777216 and
    // still pass; any further tile fails.
    totalTiles_ += count;
    if (totalTiles_ > TileMapReader::kMaxTotalTiles) return fail("the layers hold too many tiles in all");

    pugi::xml_node data = node.child("data");
    if (!data) return fail(where + " has no data");
    if (data.child("chunk")) return fail(where + " is stored in chunks (infinite maps are not supported)");
    std::string encoding = data.attribute("encoding").value();
    std::string compression = data.attribute("compression").value();
    std::optional<std::vector<uint32_t>> ids;
    if (encoding == "csv") {
        if (!compression.empty()) return fail(where + " has compressed CSV data");
        std::string why;
        ids = tiledata::idsFromCsv(data.text().get(), count, &why);
        if (!ids) return fail(where + ": " + why);
    } else if (encoding == "base64") {
        auto bytes = tiledata::decodeBase64(data.text().get());
        if (!bytes) return fail(where + " data is not valid base64");
        if (compression == "zlib" || compression == "gzip") {
            // Each id takes 4 bytes, so a 10 x 10 layer asks for 400. The expected size comes from
            // the checked layer size, not from anything the compressed data says about itself.
            bytes = tiledata::inflateExactly(*bytes, count * 4);
            if (!bytes) return fail(where + " data does not inflate to " + std::to_string(count) + " tiles");
        } else if (!compression.empty()) {
            return fail(where + " uses the unsupported compression " + quoted(compression));
        }
        ids = tiledata::idsFromBytes(*bytes, count);
        if (!ids) {
            return fail(where + " data holds " + std::to_string(bytes->size() / 4) + " tiles where " +
                        std::to_string(count) + " were expected");
        }
    } else if (encoding.empty()) {
        std::vector<uint32_t> list;
        list.reserve(count);
        // One element per cell; a cell without a gid is empty and stores 0. The count is tested
        // before each push, so the list does not outgrow what was reserved. A gid may use all 32
        // bits because the flip bits are still in it.
        for (pugi::xml_node t : data.children("tile")) {
            if (list.size() == count) return fail(where + " holds more tiles than " + std::to_string(count));
            long long gid = 0;
            pugi::xml_attribute a = t.attribute("gid");
            if (a && !parseWholeNumber(a.value(), 0, 0xFFFFFFFFll, gid)) return fail(where + " has a bad tile id");
            list.push_back(static_cast<uint32_t>(gid));
        }
        if (list.size() != count) return fail(where + " holds fewer tiles than " + std::to_string(count));
        ids = std::move(list);
    } else {
        return fail(where + " uses the unknown encoding " + quoted(encoding));
    }

    out.tiles = std::move(*ids);
    out.flips.assign(count, TileFlipNone);
    // The flip bits have to be read before the mask removes them from the id. A raw value of
    // 0xA0000005 has bits 31 and 29 set, so it becomes id 5 with the flips horizontal and
    // diagonal, 1 | 4 = 5.
    for (size_t i = 0; i < count; ++i) {
        uint32_t raw = out.tiles[i];
        uint8_t f = TileFlipNone;
        if (raw & kFlipHorizontal) f |= TileFlipHorizontal;
        if (raw & kFlipVertical) f |= TileFlipVertical;
        if (raw & kFlipDiagonal) f |= TileFlipDiagonal;
        out.flips[i] = f;
        out.tiles[i] = raw & kIdMask;
    }
    return true;
}

// Splits the text at white space into pairs, so "0,0 32,-16" gives two points. Null or blank text
// gives an empty list and succeeds. A piece without a comma fails, and so does one with two, since
// the second comma stays in the y part and parseNumber refuses it.
bool Parser::readPoints(const char* text, ValueVector& out, const std::string& where) {
    std::string s = text ? text : "";
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\t' || s[i] == '\r')) ++i;
        if (i == s.size()) break;
        size_t end = i;
        while (end < s.size() && s[end] != ' ' && s[end] != '\n' && s[end] != '\t' && s[end] != '\r') ++end;
        std::string pair = s.substr(i, end - i);
        auto comma = pair.find(',');
        float x = 0, y = 0;
        if (comma == std::string::npos || !parseNumber(pair.substr(0, comma).c_str(), x) ||
            !parseNumber(pair.substr(comma + 1).c_str(), y)) {
            return fail(where + " has a malformed point " + quoted(pair));
        }
        out.push_back(Value(ValueMap{{"x", Value(x)}, {"y", Value(y)}}));
        i = end;
    }
    return true;
}

bool Parser::readObject(const pugi::xml_node& node, float mapHeight, ValueMap& out, const std::string& where) {
    float x = 0, y = 0, w = 0, h = 0, rotation = 0;
    if (!floatAttr(node, "x", x, where) || !floatAttr(node, "y", y, where) || !floatAttr(node, "width", w, where) ||
        !floatAttr(node, "height", h, where) || !floatAttr(node, "rotation", rotation, where)) {
        return false;
    }
    out["id"] = Value(node.attribute("id").as_int(0));
    out["name"] = Value(std::string(node.attribute("name").value()));
    pugi::xml_attribute type = node.attribute("type");
    if (!type) type = node.attribute("class");
    out["type"] = Value(std::string(type.value()));
    out["x"] = Value(x);
    out["width"] = Value(w);
    out["height"] = Value(h);
    if (rotation != 0) out["rotation"] = Value(rotation);

    // y is measured downwards to a rectangle's top edge, so its lower edge is y + h. In a map 320
    // pixels high, y 32 and height 64 give a bottom of 96 and a stored y of 320 - 96 = 224. The
    // cases below whose y is not a top edge set bottom back to y.
    float bottom = y + h;
    if (pugi::xml_attribute gid = node.attribute("gid")) {
        // A tile object's position is already its lower-left corner.
        long long v = 0;
        if (!parseWholeNumber(gid.value(), 0, 0xFFFFFFFFll, v)) return fail(where + " has a bad tile id");
        // The mask drops the flip bits and leaves at most 28 bits, which fit an int.
        out["gid"] = Value(static_cast<int>(static_cast<uint32_t>(v) & kIdMask));
        bottom = y;
    }
    if (pugi::xml_node poly = node.child("polygon")) {
        ValueVector pts;
        if (!readPoints(poly.attribute("points").value(), pts, where)) return false;
        out["points"] = Value(std::move(pts));
        // The points are offsets from the object's own position, so that position is what gets
        // flipped, whatever height is written.
        bottom = y;
    } else if (pugi::xml_node line = node.child("polyline")) {
        ValueVector pts;
        if (!readPoints(line.attribute("points").value(), pts, where)) return false;
        out["polylinePoints"] = Value(std::move(pts));
        bottom = y;
    } else if (node.child("ellipse")) {
        out["ellipse"] = Value(true);
    } else if (node.child("point")) {
        out["point"] = Value(true);
    }
    out["y"] = Value(mapHeight - bottom);

    ValueMap custom;
    if (!readProperties(node, custom, where)) return false;
    // emplace leaves a key that is already set alone, so a custom property called "x" or "name"
    // cannot replace the object's own value. That holds only while this step comes after the fixed
    // keys.
    for (auto& [k, v] : custom) out.emplace(k, std::move(v));
    return true;
}

// Needs the map's height and tile height to be read already, because each object's y is subtracted
// from their product. The first bad object ends the whole group.
bool Parser::readObjectGroup(const pugi::xml_node& node, const TileMapInfo& map, ObjectGroupInfo& out) {
    out.name = node.attribute("name").value();
    std::string where = "object group " + quoted(out.name);
    if (!readProperties(node, out.properties, where)) return false;
    const float mapHeight = map.sizeInPixels().height;
    for (pugi::xml_node o : node.children("object")) {
        ValueMap obj;
        if (!readObject(o, mapHeight, obj, where + " object " + std::to_string(o.attribute("id").as_int(0)))) {
            return false;
        }
        out.objects.push_back(Value(std::move(obj)));
    }
    return true;
}

// Walks the children in file order, so layers and object groups keep that order even when they
// come out of nested groups. Other tags are passed over; the map's own properties and tilesets are
// read by parseMap.
bool Parser::readLayers(const pugi::xml_node& parent, TileMapInfo& out, int depth) {
    if (depth > kMaxNesting) return fail("layer groups nest too deeply");
    for (pugi::xml_node child : parent.children()) {
        std::string tag = child.name();
        if (tag == "layer") {
            TileLayerInfo layer;
            if (!readTileLayer(child, out, layer)) return false;
            out.layers.push_back(std::move(layer));
        } else if (tag == "objectgroup") {
            ObjectGroupInfo group;
            if (!readObjectGroup(child, out, group)) return false;
            out.objectGroups.push_back(std::move(group));
        } else if (tag == "group") {
            // Group layers are flattened; their own offset and visibility are not applied.
            if (!readLayers(child, out, depth + 1)) return false;
        }
    }
    return true;
}

// Makes sure that tilesetForGid finds a tileset for every nonzero id in the layers, so looking one
// up in a finished map does not give null. It needs all tilesets and ids without flip bits, and
// therefore runs last. An id of 0 is an empty cell and is skipped.
bool Parser::checkTileIds(const TileMapInfo& map) {
    for (const auto& layer : map.layers) {
        for (uint32_t id : layer.tiles) {
            if (id != 0 && !map.tilesetForGid(id)) {
                return fail("layer " + quoted(layer.name) + " uses tile id " + std::to_string(id) +
                            " that no tileset holds");
            }
        }
    }
    return true;
}

// Stops at the first step that fails. out may be partly filled by then, and parse discards it.
bool Parser::parseMap(const pugi::xml_node& map, TileMapInfo& out) {
    std::string orientation = map.attribute("orientation").as_string("orthogonal");
    if (orientation != "orthogonal") return fail("orientation " + quoted(orientation) + " is not supported");
    if (map.attribute("infinite").as_int(0) != 0) return fail("infinite maps are not supported");
    if (!intAttr(map, "width", 1, kMaxMapSide, -1, out.width, "the map") ||
        !intAttr(map, "height", 1, kMaxMapSide, -1, out.height, "the map") ||
        !intAttr(map, "tilewidth", 1, kMaxTileSide, -1, out.tileWidth, "the map") ||
        !intAttr(map, "tileheight", 1, kMaxTileSide, -1, out.tileHeight, "the map")) {
        return false;
    }
    if (out.width < 0 || out.height < 0 || out.tileWidth < 0 || out.tileHeight < 0) {
        return fail("the map lacks its width, height or tile size");
    }
    // Two sides can each be within kMaxMapSide and still multiply to too much: 65536 x 64 is
    // 4194304 tiles, exactly the limit, and 65536 x 65 is refused.
    if (static_cast<size_t>(out.width) * static_cast<size_t>(out.height) > TileMapReader::kMaxLayerTiles) {
        return fail("the map is " + std::to_string(out.width) + " x " + std::to_string(out.height) +
                    " tiles, more than a layer may hold");
    }
    if (!readProperties(map, out.properties, "the map")) return false;

    // Tilesets get a pass of their own before any layer, so it does not matter where they stand
    // among the map's children.
    for (pugi::xml_node ts : map.children("tileset")) {
        if (out.tilesets.size() >= static_cast<size_t>(kMaxTilesets)) return fail("the map has too many tilesets");
        TilesetInfo info;
        int firstGid = 0;
        if (!intAttr(ts, "firstgid", 1, static_cast<int>(kIdMask), 0, firstGid, "a tileset")) return false;
        if (firstGid == 0) return fail("a tileset has no firstgid");
        std::string source = ts.attribute("source").value();
        bool ok = source.empty() ? readTileset(ts, assetpath::folderOf(mapName_), info)
                                 : readExternalTileset(source, info);
        if (!ok) return false;
        info.firstGid = static_cast<uint32_t>(firstGid);
        // The last id is firstGid + tileCount - 1 and has to fit in 28 bits, or it would run into
        // the masked bits. With firstGid 268435400, 56 tiles bring the sum to 268435456, which is
        // kIdMask + 1 and still passes; 57 fail.
        if (static_cast<uint64_t>(info.firstGid) + static_cast<uint64_t>(info.tileCount) > kIdMask + 1ull) {
            return fail("tileset " + quoted(info.name) + " runs past the largest tile id");
        }
        out.tilesets.push_back(std::move(info));
    }
    if (!readLayers(map, out, 0)) return false;
    return checkTileIds(out);
}

}  // namespace

// A missing file and a damaged one give different kinds of warning. The one for damage comes from
// parse, so nothing is added to it here.
std::optional<TileMapInfo> TileMapReader::read(const std::string& name) const {
    auto bytes = files_.read(name);
    if (!bytes) {
        warn(WarningKind::MissingFile, "tile map \"%s\" not found", name.c_str());
        return std::nullopt;
    }
    return parse(*bytes, name);
}

std::optional<TileMapInfo> TileMapReader::parse(const std::vector<uint8_t>& bytes, const std::string& name) const {
    // Failures leave through this one place, which keeps them to one warning per map: the Parser
    // only stores its message.
    auto damaged = [&](const std::string& why) -> std::optional<TileMapInfo> {
        warn(WarningKind::MalformedAsset, "tile map \"%s\" is damaged: %s", name.c_str(), why.c_str());
        return std::nullopt;
    };
    // Tested before the XML is loaded, so an oversized file costs no parsing.
    if (bytes.size() > kMaxFileBytes) return damaged("the file is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    pugi::xml_document doc;
    // Default parsing never reads a DOCTYPE's entities, so nothing outside the file is fetched.
    pugi::xml_parse_result r = doc.load_buffer(bytes.data(), bytes.size());
    if (!r) return damaged(std::string("not valid XML (") + r.description() + " at byte " + std::to_string(r.offset) + ")");
    pugi::xml_node map = doc.child("map");
    if (!map) return damaged("no <map> element");
    TileMapInfo info;
    info.fileName = name;
    Parser parser(files_, name);
    // info is returned only after each step has succeeded, so a caller does not see half a map.
    if (!parser.parseMap(map, info)) return damaged(parser.error());
    return info;
}

}  // namespace engine
