/*
 * Turns a property-list dict into a ParticleDescription and shares the descriptions read from
 * files. Reading goes through a Reader, which supplies defaults, bounds numbers and remembers the
 * first bad key, so the field-by-field code needs no error checks until the end. The file function
 * looks in a process-wide cache first, keyed by path and valid while the file's size and time are
 * unchanged. On a miss it parses the file, checks the dict and stores only a description that
 * passed.
 */
#include "engine/scene/ParticleDescription.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/io/PropertyList.h"

namespace engine {

namespace {

// Larger magnitudes than this mean nothing on a 960 x 640 screen and only risk overflow.
constexpr double kMagnitudeLimit = 1e6;

// Holds the dict by reference, so the dict must outlive the reader. Errors are sticky: reading
// goes on with fallbacks after a bad value, and the caller must look at bad() before using the
// results.
class Reader {
public:
    explicit Reader(const ValueMap& dict) : dict_(dict) {}

    bool has(const char* key) const { return dict_.count(key) > 0; }

    // A number under key, or fallback when absent; a value that is not a finite number
    // marks the description bad.
    float number(const char* key, float fallback) {
        const Value& v = valueAt(dict_, key);
        if (v.isNull()) return fallback;
        double d = v.asDouble();
        // Numbers may arrive as text. The leading number counts and the rest is ignored, so "12px"
        // gives 12; text with no leading number becomes NAN and is caught by the finite check
        // below.
        if (v.getType() == Value::Type::String) {
            const std::string text = v.asString();
            char* end = nullptr;
            d = std::strtod(text.c_str(), &end);
            if (end == text.c_str()) d = NAN;
        }
        if (v.getType() == Value::Type::Map || v.getType() == Value::Type::Vector || !std::isfinite(d)) {
            // Only the first bad key is kept. It is copied into a string because color() passes
            // pointers into temporaries that die with its return statement.
            if (bad_.empty()) bad_ = key;
            return fallback;
        }
        // The bound also keeps the later int casts defined: 5e9 comes back as 1e6, which fits an
        // int.
        return float(std::clamp(d, -kMagnitudeLimit, kMagnitudeLimit));
    }

    Color4F color(const std::string& prefix, const Color4F& fallback) {
        return Color4F(number((prefix + "Red").c_str(), fallback.r), number((prefix + "Green").c_str(), fallback.g),
                       number((prefix + "Blue").c_str(), fallback.b), number((prefix + "Alpha").c_str(), fallback.a));
    }

    std::string text(const char* key) const { return valueAt(dict_, key).asString(); }

    const std::string& bad() const { return bad_; }

private:
    const ValueMap& dict_;
    std::string bad_;
};

// A description read from a file, and the file's size and time when it was read.
struct CachedDescription {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;
    std::shared_ptr<const ParticleDescription> description;
};

// Built on first use and kept until the process ends. Neither the map nor the read count is
// locked, so callers must stay on one thread.
std::unordered_map<std::string, CachedDescription>& descriptionCache() {
    static std::unordered_map<std::string, CachedDescription> cache;
    return cache;
}

long g_descriptionReads = 0;

}  // namespace

// Fills a local description and moves it to out only after every check, so a refused dict leaves
// out untouched.
bool readParticleDescription(const ValueMap& dict, ParticleDescription& out, std::string& why) {
    Reader r(dict);
    if (!r.has("maxParticles")) {
        why = "has no maxParticles";
        return false;
    }
    ParticleDescription d;
    d.maxParticles = int(r.number("maxParticles", 0));
    d.duration = r.number("duration", -1);
    d.emitterType = int(r.number("emitterType", 0));
    d.sourcePosition = Vec2(r.number("sourcePositionx", 0), r.number("sourcePositiony", 0));
    d.sourcePositionVariance = Vec2(r.number("sourcePositionVariancex", 0), r.number("sourcePositionVariancey", 0));
    d.angle = r.number("angle", 0);
    d.angleVariance = r.number("angleVariance", 0);
    d.speed = r.number("speed", 0);
    d.speedVariance = r.number("speedVariance", 0);
    d.gravity = Vec2(r.number("gravityx", 0), r.number("gravityy", 0));
    d.radialAcceleration = r.number("radialAcceleration", 0);
    d.radialAccelVariance = r.number("radialAccelVariance", 0);
    d.tangentialAcceleration = r.number("tangentialAcceleration", 0);
    d.tangentialAccelVariance = r.number("tangentialAccelVariance", 0);
    d.maxRadius = r.number("maxRadius", 0);
    d.maxRadiusVariance = r.number("maxRadiusVariance", 0);
    d.minRadius = r.number("minRadius", 0);
    d.minRadiusVariance = r.number("minRadiusVariance", 0);
    d.rotatePerSecond = r.number("rotatePerSecond", 0);
    d.rotatePerSecondVariance = r.number("rotatePerSecondVariance", 0);
    d.lifespan = r.number("particleLifespan", 0);
    d.lifespanVariance = r.number("particleLifespanVariance", 0);
    d.startSize = r.number("startParticleSize", 0);
    d.startSizeVariance = r.number("startParticleSizeVariance", 0);
    d.finishSize = r.number("finishParticleSize", ParticleDescription::kSizeOfStart);
    d.finishSizeVariance = r.number("finishParticleSizeVariance", 0);
    d.startColor = r.color("startColor", Color4F(1, 1, 1, 1));
    d.startColorVariance = r.color("startColorVariance", Color4F(0, 0, 0, 0));
    // Falls back channel by channel to the start colour, which must therefore be read first;
    // rotationEnd relies on rotationStart in the same way.
    d.finishColor = r.color("finishColor", d.startColor);
    d.finishColorVariance = r.color("finishColorVariance", Color4F(0, 0, 0, 0));
    d.rotationStart = r.number("rotationStart", 0);
    d.rotationStartVariance = r.number("rotationStartVariance", 0);
    d.rotationEnd = r.number("rotationEnd", d.rotationStart);
    d.rotationEndVariance = r.number("rotationEndVariance", 0);
    d.positionType = int(r.number("positionType", 0));
    d.blendSource = int(r.number("blendFuncSource", float(d.blendSource)));
    d.blendDestination = int(r.number("blendFuncDestination", float(d.blendDestination)));
    d.textureFileName = r.text("textureFileName");
    d.textureImageData = r.text("textureImageData");
    if (r.has("emissionRate")) {
        d.emissionRate = r.number("emissionRate", 0);
    } else {
        // Needs maxParticles and lifespan already read: 200 particles living 4 seconds give 50 per
        // second. A lifespan of zero or less gives 0 rather than a division by zero.
        d.emissionRate = d.lifespan > 0 ? float(d.maxParticles) / d.lifespan : 0;
    }
    if (!r.bad().empty()) {
        why = "has a bad number under " + r.bad();
        return false;
    }
    if (d.maxParticles < 0) {
        why = "has a negative maxParticles";
        return false;
    }
    // Tested after the cast to int, which drops the fraction: 1.9 counts as 1, while 2 is refused.
    if (d.emitterType != 0 && d.emitterType != 1) {
        why = "has an unknown emitterType " + std::to_string(d.emitterType);
        return false;
    }
    // Unlike an unknown emitterType, an unknown positionType does not refuse the description; it
    // becomes 0.
    if (d.positionType < 0 || d.positionType > 2) d.positionType = 0;
    if (d.emissionRate < 0) d.emissionRate = 0;
    out = std::move(d);
    return true;
}

std::shared_ptr<const ParticleDescription> particleDescriptionFromFile(const std::string& fullPath) {
    std::error_code sizeError, timeError;
    // Size and time are taken before the file is read, so a change made during the read leaves an
    // old stamp in the cache and the next call reads again. The error_code overloads report
    // failure without throwing.
    const std::uintmax_t size = std::filesystem::file_size(fullPath, sizeError);
    const auto time = std::filesystem::last_write_time(fullPath, timeError);
    auto& cache = descriptionCache();
    auto it = cache.find(fullPath);
    if (!sizeError && !timeError && it != cache.end() && it->second.size == size && it->second.time == time)
        return it->second.description;
    // Dropping a stale entry does not disturb its users, whose shared pointers keep the old
    // description alive.
    if (it != cache.end()) cache.erase(it);

    // Counted before parsing, so failed reads count and cache hits do not.
    ++g_descriptionReads;
    Value root = readPropertyList(fullPath);
    if (root.isNull()) return nullptr;  // the reader has said why
    auto description = std::make_shared<ParticleDescription>();
    // This text stands when the root is not a map, as the || then skips the reader; otherwise the
    // reader replaces it on failure.
    std::string why = "is not a dict";
    if (root.getType() != Value::Type::Map || !readParticleDescription(root.asValueMap(), *description, why)) {
        warn(WarningKind::MalformedAsset, "bad particle description %s: it %s", fullPath.c_str(), why.c_str());
        return nullptr;
    }
    // Without a reliable stamp the description is still returned, but not kept, since a later
    // change could not be noticed.
    if (!sizeError && !timeError) cache[fullPath] = CachedDescription{size, time, description};
    return description;
}

long particleDescriptionFileReads() { return g_descriptionReads; }

}  // namespace engine
