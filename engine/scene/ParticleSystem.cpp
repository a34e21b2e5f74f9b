/*
 * Turns a particle description into a node that emits, ages and draws particles. The factories
 * resolve the description and its picture, then copy the settings into the node; from onEnter on,
 * update drives everything else. Each update emits what is due, checks the duration, steps the
 * particles (new ones included) and erases the dead, so draw sees only living ones. Particles
 * carry per-second deltas fixed at emission, which step applies without looking back at the start
 * and end values. The active_ flag governs emission alone, and particles_ can outlive it.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/AssetLocator.h"
#include "engine/render/Renderer.h"
#include "engine/scene/EmbeddedImage.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"

namespace engine {

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

// Each system gets its own seed from this count, so runs repeat exactly (screenshots)
// and nothing is drawn from the game's generators.
uint32_t nextSeed() {
    static uint32_t made = 0;
    return 0x9E3779B9u * ++made + 0x7F4A7C15u;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Clamping comes before the cast, since a colour drifting past 1 would otherwise wrap to a dark
// byte. Rounds to nearest: 0.5 gives 127.5 and so 128.
uint8_t toByte(float v) { return uint8_t(std::lround(clamp01(v) * 255.0f)); }

bool isSafeAssetName(const std::string& name) {
    std::filesystem::path p(name);
    if (p.is_absolute()) return false;
    // Compares whole path components, so "a..b.png" passes while "../b.png" does not.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

// The description's picture: beside the description first, then through the search
// paths, then the embedded data; null (plain points) when there is none.
Texture* loadTexture(const ParticleDescription& d, const std::string& descriptionPath) {
    const std::string& name = d.textureFileName;
    if (!name.empty()) {
        if (!isSafeAssetName(name)) {
            warn(WarningKind::MalformedAsset, "particle description %s: its texture name %s leaves the assets",
                 descriptionPath.c_str(), name.c_str());
            // A refused name ends the search here, even when the description also carries embedded
            // picture data.
            return nullptr;
        }
        std::string beside = (std::filesystem::path(descriptionPath).parent_path() / name).string();
        if (AssetLocator::instance().exists(beside)) return TextureCache::instance().addImage(beside);
        if (AssetLocator::instance().exists(name)) return TextureCache::instance().addImage(name);
    }
    if (!d.textureImageData.empty()) {
        // The suffix keeps this key apart from the description's own path. A second system from
        // the same description finds the picture under it and skips the decoding.
        std::string key = descriptionPath + "#textureImageData";
        if (Texture* cached = TextureCache::instance().textureForKey(key)) return cached;
        Image image = decodeEmbeddedImage(d.textureImageData, descriptionPath);
        if (image.empty()) return nullptr;  // the decoder has said why
        Texture* made = Texture::createFromImage(std::move(image), key);
        if (!made) return nullptr;
        // Must come before the release below, which gives up the reference held since creation.
        TextureCache::instance().addTexture(key, made);
        made->release();  // the cache holds it now
        return made;
    }
    if (!name.empty())
        warn(WarningKind::MissingFile, "particle description %s names a missing texture %s",
             descriptionPath.c_str(), name.c_str());
    return nullptr;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& descriptionFile) {
    auto* system = new ParticleSystem();
    system->autorelease();
    std::string path = AssetLocator::instance().resolve(descriptionFile);
    if (path.empty()) {
        warn(WarningKind::MissingFile, "missing particle description %s", descriptionFile.c_str());
        system->initEmpty();
        return system;
    }
    // Uses the resolved path, not the name passed in, because loadTexture looks for the picture in
    // that path's directory.
    std::shared_ptr<const ParticleDescription> description = particleDescriptionFromFile(path);
    if (!description) {  // the reader has said why
        system->initEmpty();
        return system;
    }
    system->initWithDescription(*description, loadTexture(*description, path));
    return system;
}

ParticleSystem* ParticleSystem::createWithDescription(const ParticleDescription& description, Texture* texture) {
    auto* system = new ParticleSystem();
    system->autorelease();
    system->initWithDescription(description, texture);
    return system;
}

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::initWithDescription(const ParticleDescription& description, Texture* texture) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    description_ = description;
    texture_ = texture;
    // A negative count becomes 0, and update then never finds room to emit.
    totalParticles_ = std::max(0, description.maxParticles);
    if (totalParticles_ > ParticleDescription::kMaxParticlesLimit) {
        warn(WarningKind::MalformedAsset, "particle system of %d particles cut down to %d", totalParticles_,
             ParticleDescription::kMaxParticlesLimit);
        totalParticles_ = ParticleDescription::kMaxParticlesLimit;
    }
    duration_ = description.duration;
    emissionRate_ = std::max(0.0f, description.emissionRate);
    // Clamped before the cast so that the enum holds a named value: 7 becomes Grouped, -1 becomes
    // Free.
    positionType_ = PositionType(std::clamp(description.positionType, 0, 2));
    // The source position moves the node itself, which is why emit places particles around the
    // origin with the variance alone.
    setPosition(description.sourcePosition);
    random_.seed(nextSeed());
    active_ = true;
    return true;
}

// Leaves the system already finished: inactive and without particles, it meets the auto-remove
// condition at its first update.
bool ParticleSystem::initEmpty() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    empty_ = true;
    active_ = false;
    duration_ = 0;
    return true;
}

bool ParticleSystem::isSimulating() { return Director::getInstance()->getRenderer() != nullptr; }

// The clock stops too, as elapsed_ advances only while active. Of the methods here, only
// resetSystem starts emission again.
void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

// An empty system stays inactive. The random generator is not seeded again, so a second run
// continues its sequence instead of repeating the first run.
void ParticleSystem::resetSystem() {
    active_ = !empty_;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Here and not at creation: a removal cleans the update away, and a system added
    // again must run again.
    scheduleUpdate();
}

// Maps one draw onto -1 to 1, both ends included. The arithmetic is in double because a float
// cannot hold every 31-bit draw exactly.
float ParticleSystem::random11() {
    constexpr double span = double(std::minstd_rand::max() - std::minstd_rand::min());
    return float(double(random_() - std::minstd_rand::min()) / span * 2.0 - 1.0);
}

void ParticleSystem::update(float dt) {
    // Written as a negated test so that NaN is caught along with negative steps.
    if (!(dt > 0)) dt = 0;
    bool simulating = isSimulating();
    if (active_) {
        elapsed_ += dt;
        if (simulating && emissionRate_ > 0) {
            float interval = 1.0f / emissionRate_;
            // A frame that starts with the system full adds no time, so a long full spell does not
            // end in a burst.
            if (getParticleCount() < totalParticles_) emitCounter_ += dt;
            // The remainder carries over to the next frame: at 10 particles a second and a dt of
            // 0.25, two are emitted and 0.05 stays in the counter.
            while (getParticleCount() < totalParticles_ && emitCounter_ > interval) {
                emit();
                emitCounter_ -= interval;
            }
        }
        // Checked after emission, so the frame that reaches the duration still emits its share; a
        // duration of 0 therefore gets one frame.
        if (duration_ >= 0 && elapsed_ >= duration_) stopSystem();
    }
    if (simulating) {
        for (Particle& p : particles_) step(p, dt);
        particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                        [](const Particle& p) { return p.timeToLive <= 0; }),
                         particles_.end());
    } else {
        // If the renderer goes away during a run, the particles are dropped, not frozen.
        particles_.clear();
    }
    // Kept last because removal may release this system; no member is touched afterwards.
    if (!active_ && particles_.empty() && autoRemoveOnFinish_ && getParent()) removeFromParent();
}

void ParticleSystem::emit() {
    const ParticleDescription& d = description_;
    Particle p;
    p.timeToLive = d.lifespan + d.lifespanVariance * random11();
    // The particle is dropped, but update still charges its interval, so the emission loop ends.
    // Past this point the life is positive, which the divisions below rely on.
    if (p.timeToLive <= 0) return;
    // Counts in gravity mode only: in radius mode step replaces the position before the particle
    // is drawn.
    p.pos = Vec2(d.sourcePositionVariance.x * random11(), d.sourcePositionVariance.y * random11());

    auto vary = [&](const Color4F& base, const Color4F& variance) {
        // One statement per channel fixes the order of the random draws; as constructor arguments
        // their order would be unspecified.
        float r = clamp01(base.r + variance.r * random11());
        float g = clamp01(base.g + variance.g * random11());
        float b = clamp01(base.b + variance.b * random11());
        float a = clamp01(base.a + variance.a * random11());
        return Color4F(r, g, b, a);
    };
    Color4F start = vary(d.startColor, d.startColorVariance);
    Color4F end = vary(d.finishColor, d.finishColorVariance);
    float life = p.timeToLive;
    p.color = start;
    // Change per second: red going from 1 to 0 over a life of 2 gives -0.5.
    p.deltaColor = Color4F((end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                           (end.a - start.a) / life);

    float startSize = std::max(0.0f, d.startSize + d.startSizeVariance * random11());
    float endSize = startSize;
    // The special finish size keeps the start size for the whole life and takes no random draw.
    if (d.finishSize != ParticleDescription::kSizeOfStart)
        endSize = std::max(0.0f, d.finishSize + d.finishSizeVariance * random11());
    p.size = startSize;
    p.deltaSize = (endSize - startSize) / life;

    float startAngle = d.rotationStart + d.rotationStartVariance * random11();
    float endAngle = d.rotationEnd + d.rotationEndVariance * random11();
    p.rotation = startAngle;
    p.deltaRotation = (endAngle - startAngle) / life;

    // Recorded in the space that followOffset later compares with. Grouped particles need no
    // start.
    if (positionType_ == PositionType::Free) p.start = getNodeToWorldTransform().apply(Vec2());
    if (positionType_ == PositionType::Relative) p.start = getPosition();

    float angle = (d.angle + d.angleVariance * random11()) * kRadiansPerDegree;
    if (d.emitterType == 0) {
        float speed = d.speed + d.speedVariance * random11();
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = d.radialAcceleration + d.radialAccelVariance * random11();
        p.tangentialAccel = d.tangentialAcceleration + d.tangentialAccelVariance * random11();
    } else {
        // The radius runs from the maximum at birth to the minimum at death.
        float startRadius = d.maxRadius + d.maxRadiusVariance * random11();
        float endRadius = d.minRadius + d.minRadiusVariance * random11();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = angle;
        // After the conversion degreesPerSecond holds radians per second, and step adds it
        // directly to an angle in radians: 90 is stored as about 1.571.
        p.degreesPerSecond = (d.rotatePerSecond + d.rotatePerSecondVariance * random11()) * kRadiansPerDegree;
    }
    particles_.push_back(p);
}

// Advances one particle by dt. One that dies in this step is left where it was, for update to
// erase.
void ParticleSystem::step(Particle& p, float dt) const {
    p.timeToLive -= dt;
    if (p.timeToLive <= 0) return;
    if (description_.emitterType == 0) {
        Vec2 radial;
        float distance = p.pos.length();
        // A particle exactly on the source has no direction to divide out, so only gravity
        // accelerates it.
        if (distance > 0) radial = p.pos / distance;
        Vec2 tangential(-radial.y, radial.x);
        Vec2 acceleration = radial * p.radialAccel + tangential * p.tangentialAccel + description_.gravity;
        // Velocity first, then position, so the new velocity already counts in this step.
        p.dir += acceleration * dt;
        p.pos += p.dir * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.pos = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

// How far, in node space, a particle must be drawn from its own position so that a free
// particle stays where it was emitted in the world, and a relative one where it was
// emitted in the parent.
Vec2 ParticleSystem::followOffset(const Particle& p, const AffineTransform& transform) const {
    if (positionType_ == PositionType::Grouped) return Vec2();
    AffineTransform linear;
    Vec2 moved;
    if (positionType_ == PositionType::Free) {
        linear = transform;
        // With the node now at x 100 and the particle emitted at 60, this is -40. Under a node
        // scale of 2 the result is -20, which draws as -40 in the world.
        moved = p.start - transform.apply(Vec2());
    } else {
        linear = getNodeToParentTransform();
        moved = p.start - getPosition();
    }
    // The move is a difference between two points, so only scale and rotation may act on it; a
    // translation would shift it.
    linear.tx = linear.ty = 0;
    return linear.inverted().apply(moved);
}

Rect ParticleSystem::getDrawnBounds() const { return Renderer::kEverywhere; }

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform) {
    if (particles_.empty()) return;
    Texture* texture = texture_.get();
    for (const Particle& p : particles_) {
        float s = p.size;
        if (s <= 0) continue;
        Vec2 at = p.pos + followOffset(p, transform);
        // Translation before rotation, together with an origin of minus half the size, makes the
        // particle turn about its own centre.
        AffineTransform t = transform * AffineTransform::translation(at.x, at.y);
        if (p.rotation != 0) t = t * AffineTransform::rotation(-p.rotation * kRadiansPerDegree);
        Color3B color(toByte(p.color.r), toByte(p.color.g), toByte(p.color.b));
        // Adding 127 rounds to nearest: 100 times 130 is 13000, which gives 51 where plain
        // division would give 50.
        auto opacity = uint8_t((unsigned(toByte(p.color.a)) * getOpacity() + 127) / 255);
        if (texture) {
            QuadDraw q;
            q.texture = texture;
            q.textureRect = Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
            q.size = Size(s, s);
            q.origin = Vec2(-s / 2, -s / 2);
            q.color = color;
            q.opacity = opacity;
            q.additive = description_.isAdditive();
            renderer.drawQuad(t, q);
        } else {
            renderer.drawSolidRect(t, Rect(-s / 2, -s / 2, s, s), color, opacity);
        }
    }
}

}  // namespace engine
