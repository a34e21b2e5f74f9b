// The property-list reader on arbitrary text, and what the game reads from its result:
// a sprite sheet's frame list, a particle description and the picture it may embed.
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/base/Log.h"
#include "engine/io/PropertyList.h"
#include "engine/scene/EmbeddedImage.h"
#include "engine/scene/FrameList.h"
#include "engine/scene/ParticleDescription.h"

namespace {

// A list the reader refuses is an acceptable outcome; the checks hold for accepted lists only.
void readFrames(const engine::Value& root) {
    engine::FrameList list;
    std::string error;
    if (!engine::readFrameList(root, "sheet.plist", list, error)) return;
    fuzz::check(list.frames.size() <= engine::kMaxFramesPerList, "a frame list keeps to its frame limit");
    for (const auto& frame : list.frames) {
        // Arbitrary text can spell huge or odd numbers, so each component is tested for infinity
        // and NaN.
        const engine::Rect r = frame.footprint();
        fuzz::check(std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
                        std::isfinite(r.size.height),
                    "a frame's rectangle is finite");
    }
}

void readParticles(const engine::Value& root) {
    // The root can be of another type than a map, so this test comes before asValueMap.
    if (root.getType() != engine::Value::Type::Map) return;
    engine::ParticleDescription d;
    std::string why;
    if (!engine::readParticleDescription(root.asValueMap(), d, why)) return;
    fuzz::check(d.maxParticles >= 0, "a description never has a negative particle count");
    if (!d.textureImageData.empty()) {
        engine::Image image = engine::decodeEmbeddedImage(d.textureImageData, "particle.plist");
        // Both a refused and a decoded picture pass. Warnings are not counted here, because the
        // counter has been running since before the parse.
        fuzz::check(image.empty() || image.rgba.size() == size_t(image.width) * size_t(image.height) * 4,
                    "an embedded picture holds width x height pixels");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz::silenceLog(), true);
    (void)ready;
    // The explicit size keeps zero bytes inside the input as part of the text.
    const std::string xml(reinterpret_cast<const char*>(data), size);
    engine::resetWarningCounts();
    const engine::Value root = engine::parsePropertyList(xml, "fuzz.plist");
    // Null is the parser's sign of refusal, and the count was reset just before the parse, so the
    // one warning has to come from it.
    if (root.isNull()) {
        fuzz::check(engine::warningCountTotal() == 1, "a refused property list gives exactly one warning");
        return 0;
    }
    // Both readers get the same root whatever its shape, and each returns early on what it does
    // not accept.
    readFrames(root);
    readParticles(root);
    return 0;
}
