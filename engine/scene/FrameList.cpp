/*
 * Checks a parsed property list and turns it into plain frame descriptions, without touching
 * textures or the cache. readFrameList validates the list as a whole first, then passes each entry
 * to readFrame, which reads either separate numbers or brace tuples, depending on the format. A
 * fault in the list fails the call, while a fault in one frame only moves that frame to the
 * refused names.
 */
#include "engine/scene/FrameList.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

bool isNumberValue(const Value& v) {
    auto t = v.getType();
    return t == Value::Type::Integer || t == Value::Type::Float || t == Value::Type::Double;
}

// A numeric field of format 0; tools write them as integers or reals.
bool number(const ValueMap& m, const char* key, float& out, bool required) {
    // A missing field yields 0 and fails only if required; a field of the wrong type fails even
    // when optional.
    const Value& v = valueAt(m, key);
    if (v.isNull()) {
        out = 0;
        return !required;
    }
    if (!isNumberValue(v)) return false;
    out = v.asFloat();
    return std::isfinite(out);
}

// The second key is consulted only when the first is absent, so a malformed value under the first
// is not rescued by a good one under the second. Formats 1 to 3 all read through this, which means
// either naming is accepted whichever of the three the list declares.
const Value& firstOf(const ValueMap& m, const char* a, const char* b) {
    const Value& v = valueAt(m, a);
    return v.isNull() ? valueAt(m, b) : v;
}

bool tupleField(const ValueMap& m, const char* a, const char* b, float* numbers, int count, bool required) {
    const Value& v = firstOf(m, a, b);
    // An absent optional field leaves numbers as the caller set them, so readFrame starts its
    // arrays at zero.
    if (v.isNull()) return !required;
    if (v.getType() != Value::Type::String) return false;
    return parseNumberTuple(v.asString(), numbers, count);
}

// Fills spec from one frame's dict; false with why set.
bool readFrame(const ValueMap& m, int format, FrameSpec& spec, std::string& why) {
    // r holds x, y, width, height. On failure spec may be half filled; the caller drops it because
    // why is set.
    float r[4] = {0, 0, 0, 0}, off[2] = {0, 0}, src[2] = {0, 0};
    if (format == 0) {
        if (!number(m, "x", r[0], true) || !number(m, "y", r[1], true) || !number(m, "width", r[2], true) ||
            !number(m, "height", r[3], true) || !number(m, "offsetX", off[0], false) ||
            !number(m, "offsetY", off[1], false) || !number(m, "originalWidth", src[0], false) ||
            !number(m, "originalHeight", src[1], false)) {
            why = "bad or missing numbers";
            return false;
        }
        // Old tools wrote negative original sizes.
        src[0] = std::fabs(src[0]);
        src[1] = std::fabs(src[1]);
    } else {
        if (!tupleField(m, "frame", "textureRect", r, 4, true)) {
            why = "bad or missing rectangle";
            return false;
        }
        if (!tupleField(m, "offset", "spriteOffset", off, 2, false) ||
            !tupleField(m, "sourceSize", "spriteSourceSize", src, 2, false)) {
            why = "bad offset or source size";
            return false;
        }
        const Value& rot = firstOf(m, "rotated", "textureRotated");
        // Only a real boolean is accepted; a string or number here refuses the frame.
        if (!rot.isNull() && rot.getType() != Value::Type::Boolean) {
            why = "bad rotated flag";
            return false;
        }
        spec.rotated = rot.asBool();
        const Value& aliases = valueAt(m, "aliases");
        if (!aliases.isNull()) {
            if (aliases.getType() != Value::Type::Vector) {
                why = "bad aliases";
                return false;
            }
            for (const Value& a : aliases.asValueVector()) {
                if (a.getType() != Value::Type::String || a.asString().empty()) {
                    why = "bad alias";
                    return false;
                }
                spec.aliases.push_back(a.asString());
            }
        }
    }
    // Offsets are left out of this test because they may be negative.
    if (r[0] < 0 || r[1] < 0 || r[2] < 0 || r[3] < 0 || src[0] < 0 || src[1] < 0) {
        why = "negative rectangle or size";
        return false;
    }
    spec.rect = Rect(r[0], r[1], r[2], r[3]);
    spec.offset = Vec2(off[0], off[1]);
    // If either source dimension is 0 or absent, both come from the rect: a source of {0,40} with
    // a 30 x 50 rect gives 30 x 50.
    spec.originalSize = (src[0] > 0 && src[1] > 0) ? Size(src[0], src[1]) : spec.rect.size;
    return true;
}

// A dot before the last slash belongs to a directory: "ui/hero.plist" becomes "ui/hero.png", but
// "ui/v1.2/hero" becomes "ui/v1.2/hero.png".
std::string replaceExtension(const std::string& name, const std::string& ext) {
    size_t slash = name.find_last_of('/');
    size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + ext;
    return name.substr(0, dot) + ext;
}

}  // namespace

// With count 4, "{{2,4},{30,50}}" flattens to "2,4,30,50" with spaces where the braces were, then
// splits at the commas into 2, 4, 30 and 50. The spaces keep "1}{2" from fusing into 12. Nesting
// is checked only for balance, so "{2,4,30,50}" reads the same. numbers needs room for count
// floats and may be partly written when the result is false.
bool parseNumberTuple(const std::string& text, float* numbers, int count) {
    // Braces only group; what counts is count comma-separated numbers and nothing else.
    std::string flat;
    int depth = 0;
    for (char c : text) {
        if (c == '{') {
            ++depth;
            flat += ' ';
        } else if (c == '}') {
            if (--depth < 0) return false;
            flat += ' ';
        } else {
            flat += c;
        }
    }
    if (depth != 0) return false;
    int found = 0;
    size_t pos = 0;
    while (true) {
        size_t comma = flat.find(',', pos);
        std::string part = flat.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        size_t b = part.find_first_not_of(" \t\r\n");
        size_t e = part.find_last_not_of(" \t\r\n");
        // Refuses an empty part, as in "1,,2", and stops a surplus number before it is written
        // past the end of numbers.
        if (b == std::string::npos || found >= count) return false;
        const char* first = part.data() + b;
        const char* last = part.data() + e + 1;
        // std::from_chars does not accept a leading plus sign, so it is stepped over.
        if (*first == '+') ++first;
        float v = 0;
        auto res = std::from_chars(first, last, v);
        // Requiring the parse to reach last rejects trailing text such as "12px" or "1 2".
        if (res.ec != std::errc() || res.ptr != last || !std::isfinite(v)) return false;
        numbers[found++] = v;
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return found == count;
}

bool readFrameList(const Value& root, const std::string& plistName, FrameList& out, std::string& error) {
    out = FrameList();
    if (root.getType() != Value::Type::Map) {
        error = "is not a dictionary";
        return false;
    }
    const ValueMap& top = root.asValueMap();
    const Value& frames = valueAt(top, "frames");
    if (frames.getType() != Value::Type::Map) {
        error = "has no frames dictionary";
        return false;
    }
    const ValueMap& meta = valueAt(top, "metadata").asValueMap();
    // A list without a format field is read as format 0.
    int format = 0;
    const Value& formatValue = valueAt(meta, "format");
    if (!formatValue.isNull()) {
        if (!isNumberValue(formatValue)) {
            error = "has a bad format field";
            return false;
        }
        format = formatValue.asInt();
    }
    if (format < 0 || format > 3) {
        error = "has unknown format " + std::to_string(format);
        return false;
    }
    if (frames.asValueMap().size() > kMaxFramesPerList) {
        error = "has " + std::to_string(frames.asValueMap().size()) + " frames, too many";
        return false;
    }
    const Value& texture = firstOf(meta, "textureFileName", "realTextureFileName");
    if (!texture.isNull()) {
        if (texture.getType() != Value::Type::String || texture.asString().empty()) {
            error = "names its texture badly";
            return false;
        }
        out.textureName = texture.asString();
    } else {
        out.textureName = replaceExtension(plistName, ".png");
    }

    for (const auto& [name, value] : frames.asValueMap()) {
        FrameSpec spec;
        spec.name = name;
        std::string why;
        if (name.empty())
            why = "empty name";
        else if (value.getType() != Value::Type::Map)
            why = "not a dictionary";
        else
            readFrame(value.asValueMap(), format, spec, why);
        // An empty why is the sign of success, so every failing path in readFrame has to set it.
        if (!why.empty())
            out.refused.push_back("\"" + name + "\" (" + why + ")");
        else
            out.frames.push_back(std::move(spec));
    }
    // Sorting makes the order independent of how the dictionary iterates, and with it the first
    // three names FrameCache quotes in its warning.
    std::sort(out.refused.begin(), out.refused.end());
    return true;
}

}  // namespace engine
