// Reading a sheet's frame list (a property list) into plain frame descriptions, for the
// frame cache. Accepts the customary layouts: format 0 (numbers per field), 1 and 2
// ("frame", "offset", "sourceSize", "rotated") and 3 ("textureRect", "spriteOffset",
// "spriteSourceSize", "textureRotated", "aliases"), with rectangles written "{{x,y},{w,h}}".
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace engine {

/// Most frames accepted from one frame list.
constexpr size_t kMaxFramesPerList = 65536;

/// One frame as the list describes it.
struct FrameSpec {
    std::string name;
    Rect rect;  // as in the file: a rotated frame keeps its unrotated width and height
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::vector<std::string> aliases;
    /// The area the frame covers in the texture.
    Rect footprint() const {
        return rotated ? Rect(rect.origin, Size(rect.size.height, rect.size.width)) : rect;
    }
};

/// A whole frame list: the texture it names and its frames.
struct FrameList {
    std::string textureName;  // as written in the list, or derived from the list's own name
    std::vector<FrameSpec> frames;
    std::vector<std::string> refused;  // "name (why)" for each frame left out
};

/// Reads root (the parsed list of plistName); false with error when the list as a whole is
/// unusable. Frames with bad fields are left out and named in out.refused.
bool readFrameList(const Value& root, const std::string& plistName, FrameList& out, std::string& error);

/// Reads "{x,y}" (count 2) or "{{x,y},{w,h}}" (count 4) into numbers; false when malformed.
bool parseNumberTuple(const std::string& text, float* numbers, int count);

}  // namespace engine
