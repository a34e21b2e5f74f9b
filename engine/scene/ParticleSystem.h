// Particle systems: a node that emits particles by the settings of a particle description
// file ("*.plist" emitter settings, never a sprite sheet). The node's position is the
// emitter's source in its parent's space; its scale and opacity apply to the particles.
// Position types: free particles stay where they were emitted in the world when the node
// or its ancestors move, relative ones follow the parent but not the node, grouped ones
// move with the node.
//
// Particles draw from a random generator of their own, never from the game's, so that
// the number of particles on screen cannot shift the game's random sequences.
//
// Headless (the director has no renderer) a system is a node that exists and can be
// counted and simulates nothing: it holds no particles. Its clock still runs, so a
// finite system still finishes at its duration and, when asked to, removes itself.
// A missing or malformed description gives an empty system (no particles, already
// finished) and one warning, never null.
#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleDescription.h"

namespace engine {

class Texture;

class ParticleSystem : public Node {
public:
    enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };

    /// A system from the description file (found through the search paths); autoreleased,
    /// never null.
    static ParticleSystem* create(const std::string& descriptionFile);
    /// A system from settings already read; texture (may be null) stands for the
    /// description's picture. Autoreleased, never null.
    static ParticleSystem* createWithDescription(const ParticleDescription& description, Texture* texture);
    ~ParticleSystem() override;

    /// Sets how particles follow the node's moves.
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    /// When on, a finished system with no particle left removes itself from its parent.
    void setAutoRemoveOnFinish(bool on) { autoRemoveOnFinish_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    /// Stops emitting; the particles alive live out their lives.
    void stopSystem();
    /// Starts again from the beginning: clock at 0, no particles, emitting.
    void resetSystem();
    /// True while the system emits (false once a finite duration has passed).
    bool isActive() const { return active_; }
    /// The time since the system started emitting, in seconds.
    float getElapsed() const { return elapsed_; }
    /// The emitting time in seconds; negative for ever.
    float getDuration() const { return duration_; }
    /// Sets the emitting time in seconds (negative for ever).
    void setDuration(float seconds) { duration_ = seconds; }
    /// Particles emitted per second.
    float getEmissionRate() const { return emissionRate_; }
    /// Sets the particles emitted per second (negative counts as 0).
    void setEmissionRate(float rate) { emissionRate_ = rate > 0 ? rate : 0; }
    /// The most particles alive at once.
    int getTotalParticles() const { return totalParticles_; }
    /// Particles alive now.
    int getParticleCount() const { return int(particles_.size()); }
    /// True when the system was made from a missing or malformed description.
    bool isEmpty() const { return empty_; }
    /// The settings the system was made from.
    const ParticleDescription& getDescription() const { return description_; }
    /// The particle picture, or null for plain square points.
    Texture* getTexture() const { return texture_.get(); }
    /// Sets the particle picture (null for plain square points).
    void setTexture(Texture* texture) { texture_ = texture; }
    /// True when the director has a renderer, the only time particles are simulated.
    static bool isSimulating();

    /// Comes on stage and starts the per-frame update (again after a removal).
    void onEnter() override;
    /// Advances the clock and, when simulating, emits and moves the particles.
    void update(float dt) override;
    /// Draws each particle as a textured quad, or a filled square without a texture.
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    /// Everywhere: free particles stay where they were emitted, wherever the node goes.
    Rect getDrawnBounds() const override;

protected:
    ParticleSystem() = default;
    /// Initialiser run by the factories.
    bool initWithDescription(const ParticleDescription& description, Texture* texture);
    /// Initialiser for a system whose description could not be read.
    bool initEmpty();

private:
    struct Particle {
        Vec2 pos;    // node space, emitter source at the origin
        Vec2 start;  // where the emitter was (world or parent space) when it was emitted
        Vec2 dir;    // gravity mode: velocity
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radius mode
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
    };

    float random11();
    void emit();
    void step(Particle& p, float dt) const;
    Vec2 followOffset(const Particle& p, const AffineTransform& transform) const;

    ParticleDescription description_;
    RefPtr<Texture> texture_;
    std::vector<Particle> particles_;
    std::minstd_rand random_;
    PositionType positionType_ = PositionType::Free;
    int totalParticles_ = 0;
    float duration_ = -1;
    float emissionRate_ = 0;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    bool empty_ = false;
};

}  // namespace engine
