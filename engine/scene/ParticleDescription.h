// Particle descriptions: the emitter settings a particle system is made from, read from a
// property-list dict (the ".plist" emitter files; never sprite sheets). Colours are 0..1,
// angles degrees (0 = right, counter-clockwise), sizes and speeds design pixels and
// pixels per second. A file is outside input: every number is checked and bounded. A file
// is read once and its description shared by every system made from it.
#pragma once
#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace engine {

struct ParticleDescription {
    /// The most particles a system keeps at once; a larger maxParticles is cut down to it.
    static constexpr int kMaxParticlesLimit = 10000;
    /// finishSize's value for "the same as the start size".
    static constexpr float kSizeOfStart = -1;

    int maxParticles = 0;
    float duration = -1;  // seconds; any negative value emits for ever
    int emitterType = 0;  // 0 gravity, 1 radius
    Vec2 sourcePosition, sourcePositionVariance;
    float angle = 0, angleVariance = 0;
    float speed = 0, speedVariance = 0;
    Vec2 gravity;
    float radialAcceleration = 0, radialAccelVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelVariance = 0;
    float maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;
    float lifespan = 0, lifespanVariance = 0;
    float startSize = 0, startSizeVariance = 0, finishSize = kSizeOfStart, finishSizeVariance = 0;
    Color4F startColor, startColorVariance{0, 0, 0, 0}, finishColor, finishColorVariance{0, 0, 0, 0};
    float rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
    float emissionRate = 0;  // particles per second; maxParticles / lifespan when not given
    int positionType = 0;    // 0 free, 1 relative, 2 grouped
    std::string textureFileName;
    std::string textureImageData;  // base64 of a (usually gzipped) picture
    int blendSource = 0x0302, blendDestination = 0x0303;  // GL factors: source alpha, one minus it

    /// True when the particles add their light to what lies below (destination factor one).
    bool isAdditive() const { return blendDestination == 1; }
};

/// Reads a description from dict; false with why filled when it is not one (no
/// maxParticles, a number that is not finite, an unknown emitter type).
bool readParticleDescription(const ValueMap& dict, ParticleDescription& out, std::string& why);

/// The description in the file at fullPath, read and checked on the first call and kept
/// while the file keeps its size and time; null with one warning naming the file when it
/// cannot be read or is not a description (a bad file is read again at the next call).
std::shared_ptr<const ParticleDescription> particleDescriptionFromFile(const std::string& fullPath);
/// Times a description file was read and parsed since the process began (tests).
long particleDescriptionFileReads();

}  // namespace engine
