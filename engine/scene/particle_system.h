// ParticleSystem: an emitter read from a particle plist (the usual keys: emitterType, maxParticles,
// duration, particleLifespan, speed, angle, gravityx/y, radial and tangential acceleration,
// start/finish colours and sizes with their variances, rotation, the radius mode's radii and
// rotation per second, sourcePositionVariance, textureFileName, blendFuncSource/Destination,
// positionType). Simulated from the node's update with the shared random engine, so a fixed seed
// replays it exactly. Live particles are exposed for backends that draw them themselves; the
// node also emits one quad per particle.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/renderer.h"
#include "scene/node.h"

namespace stove {

class PlistValue;
class Texture;

struct ParticleConfig {
    enum class Mode { Gravity = 0, Radius = 1 };
    // Free: particles stay where they were emitted in the world; Relative: they follow the
    // emitter's parent; Grouped: they follow the emitter.
    enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };

    Mode mode = Mode::Gravity;
    PositionType positionType = PositionType::Free;
    int maxParticles = 100;
    // Seconds; -1 emits forever.
    float duration = -1.0f;
    float lifespan = 1.0f, lifespanVariance = 0.0f;
    float emissionRate = 0.0f;  // particles a second; 0 = maxParticles / lifespan
    float angle = 90.0f, angleVariance = 0.0f;
    Vec2 sourcePositionVariance;
    Color4F startColor, startColorVariance{0, 0, 0, 0};
    Color4F finishColor, finishColorVariance{0, 0, 0, 0};
    float startSize = 10.0f, startSizeVariance = 0.0f;
    // -1 keeps the start size.
    float finishSize = -1.0f, finishSizeVariance = 0.0f;
    float rotationStart = 0.0f, rotationStartVariance = 0.0f;
    float rotationEnd = 0.0f, rotationEndVariance = 0.0f;
    // Gravity mode.
    Vec2 gravity;
    float speed = 0.0f, speedVariance = 0.0f;
    float radialAcceleration = 0.0f, radialAccelerationVariance = 0.0f;
    float tangentialAcceleration = 0.0f, tangentialAccelerationVariance = 0.0f;
    // Radius mode.
    float maxRadius = 0.0f, maxRadiusVariance = 0.0f;
    float minRadius = 0.0f, minRadiusVariance = 0.0f;
    float rotatePerSecond = 0.0f, rotatePerSecondVariance = 0.0f;

    std::string textureFileName;
    BlendFunc blend = BlendFunc::alpha();

    // Reads the keys of a plist dict; missing keys keep the defaults above.
    static ParticleConfig fromPlist(const PlistValue& dict);
};

struct Particle {
    Vec2 position;       // relative to the emission origin (see positionType)
    Vec2 startPosition;  // emitter position when it was born (Free / Relative)
    Color4F color, deltaColor;
    float size = 0.0f, deltaSize = 0.0f;
    float rotation = 0.0f, deltaRotation = 0.0f;
    float timeToLive = 0.0f;
    // Gravity mode.
    Vec2 velocity;
    float radialAcceleration = 0.0f, tangentialAcceleration = 0.0f;
    // Radius mode.
    float angle = 0.0f, degreesPerSecond = 0.0f, radius = 0.0f, deltaRadius = 0.0f;
};

class ParticleSystem : public Node {
public:
    // nullptr (logged) when the file is missing or is not a particle plist.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    ParticleSystem();

    // Starts emitting afresh (clears live particles). A new system starts active.
    void resetSystem();
    // Stops emitting; live particles play out.
    void stopSystem();
    bool isActive() const { return active_; }
    // Removes the node once it is stopped (or its duration is over) and no particle is left.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    const ParticleConfig& getConfig() const { return config_; }
    void setConfig(const ParticleConfig& config);
    void setDuration(float d) { config_.duration = d; }
    float getDuration() const { return config_.duration; }
    void setEmissionRate(float r) { config_.emissionRate = r; }
    void setPositionType(ParticleConfig::PositionType t) {
        config_.positionType = t;
        touchDraw();
    }
    const std::shared_ptr<Texture>& getTexture() const { return texture_; }
    // Live particles: the first getParticleCount() entries.
    const std::vector<Particle>& getParticles() const { return particles_; }
    int getParticleCount() const { return count_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(DrawContext& ctx) override;

private:
    void emitOne();
    float emissionRate() const;

    ParticleConfig config_;
    std::shared_ptr<Texture> texture_;
    std::vector<Particle> particles_;
    int count_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
    float elapsed_ = 0.0f;
    float emitCounter_ = 0.0f;
};

}  // namespace stove
