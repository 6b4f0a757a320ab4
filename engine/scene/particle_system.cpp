/*
 * Turns a particle plist into a ParticleConfig, then simulates and draws the particles it
 * describes. Live particles fill the first count_ slots of a pool sized by setConfig, so emitting
 * and removing only move that boundary. An update first emits what the elapsed time is owed, then
 * checks the duration, then ages and moves the live particles; draw turns them into textured
 * quads. Offsets are simulated around each particle's origin, and the position type decides in
 * draw how they are placed. Random values come from one shared generator, so the number and order
 * of draws matter for replay.
 */
#include "scene/particle_system.h"

#include <algorithm>
#include <cmath>

#include "backend/texture.h"
#include "core/log.h"
#include "core/random.h"
#include "services/file_system.h"
#include "services/plist.h"
#include "services/texture_cache.h"

namespace stove {

namespace {
float minus1To1() {
    return static_cast<float>(random().uniformReal(-1.0, 1.0));
}

// The key is the prefix plus a channel name, such as "startColorRed", and each channel falls back
// on its own.
Color4F colorFrom(const PlistValue& d, const std::string& prefix, Color4F fallback) {
    return {static_cast<float>(d.number(prefix + "Red", fallback.r)),
            static_cast<float>(d.number(prefix + "Green", fallback.g)),
            static_cast<float>(d.number(prefix + "Blue", fallback.b)),
            static_cast<float>(d.number(prefix + "Alpha", fallback.a))};
}

Color4F varied(Color4F base, Color4F var) {
    // Clamping after the variance keeps both ends of a particle's fade within 0..1. The braces
    // below evaluate left to right, so the channels draw their random numbers in the order r, g,
    // b, a.
    auto c = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    return {c(base.r + var.r * minus1To1()), c(base.g + var.g * minus1To1()),
            c(base.b + var.b * minus1To1()), c(base.a + var.a * minus1To1())};
}
}  // namespace

ParticleConfig ParticleConfig::fromPlist(const PlistValue& d) {
    ParticleConfig c;
    auto num = [&](const char* key, float fallback) {
        return static_cast<float>(d.number(key, fallback));
    };
    // Any emitter type other than 1 becomes Gravity, just as an unknown position type becomes Free
    // below.
    c.mode = static_cast<int>(num("emitterType", 0)) == 1 ? Mode::Radius : Mode::Gravity;
    int pt = static_cast<int>(num("positionType", 0));
    c.positionType = pt == 1   ? PositionType::Relative
                     : pt == 2 ? PositionType::Grouped
                               : PositionType::Free;
    // The clamp bounds the pool that setConfig allocates from this number.
    c.maxParticles = std::clamp(static_cast<int>(num("maxParticles", 100)), 0, 100000);
    c.duration = num("duration", -1.0f);
    c.lifespan = num("particleLifespan", 1.0f);
    c.lifespanVariance = num("particleLifespanVariance", 0.0f);
    c.emissionRate = num("emissionRate", 0.0f);
    c.angle = num("angle", 90.0f);
    c.angleVariance = num("angleVariance", 0.0f);
    c.sourcePositionVariance =
        Vec2(num("sourcePositionVariancex", 0), num("sourcePositionVariancey", 0));
    c.startColor = colorFrom(d, "startColor", {1, 1, 1, 1});
    c.startColorVariance = colorFrom(d, "startColorVariance", {0, 0, 0, 0});
    c.finishColor = colorFrom(d, "finishColor", {1, 1, 1, 0});
    c.finishColorVariance = colorFrom(d, "finishColorVariance", {0, 0, 0, 0});
    c.startSize = num("startParticleSize", 10.0f);
    c.startSizeVariance = num("startParticleSizeVariance", 0.0f);
    c.finishSize = num("finishParticleSize", -1.0f);
    c.finishSizeVariance = num("finishParticleSizeVariance", 0.0f);
    c.rotationStart = num("rotationStart", 0.0f);
    c.rotationStartVariance = num("rotationStartVariance", 0.0f);
    c.rotationEnd = num("rotationEnd", 0.0f);
    c.rotationEndVariance = num("rotationEndVariance", 0.0f);
    c.gravity = Vec2(num("gravityx", 0), num("gravityy", 0));
    c.speed = num("speed", 0.0f);
    c.speedVariance = num("speedVariance", 0.0f);
    c.radialAcceleration = num("radialAcceleration", 0.0f);
    c.radialAccelerationVariance = num("radialAccelVariance", 0.0f);
    c.tangentialAcceleration = num("tangentialAcceleration", 0.0f);
    c.tangentialAccelerationVariance = num("tangentialAccelVariance", 0.0f);
    c.maxRadius = num("maxRadius", 0.0f);
    c.maxRadiusVariance = num("maxRadiusVariance", 0.0f);
    c.minRadius = num("minRadius", 0.0f);
    c.minRadiusVariance = num("minRadiusVariance", 0.0f);
    c.rotatePerSecond = num("rotatePerSecond", 0.0f);
    c.rotatePerSecondVariance = num("rotatePerSecondVariance", 0.0f);
    c.textureFileName = d.string("textureFileName");
    c.blend.src = static_cast<int>(num("blendFuncSource", BlendFunc::kSrcAlpha));
    c.blend.dst = static_cast<int>(num("blendFuncDestination", BlendFunc::kOneMinusSrcAlpha));
    return c;
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    std::string text;
    if (!readAssetText(plistFile, text)) {
        log("particles: cannot read \"%s\"", plistFile.c_str());
        return nullptr;
    }
    PlistValue root;
    std::string error;
    if (!parsePlist(text, root, error)) {
        log("particles: \"%s\" is not a plist: %s", plistFile.c_str(), error.c_str());
        return nullptr;
    }
    // fromPlist would accept any dict by filling in defaults, so the presence of maxParticles is
    // what marks a particle file.
    if (!root.isDict() || !root.find("maxParticles")) {
        log("particles: \"%s\" is not a particle file", plistFile.c_str());
        return nullptr;
    }
    ParticleConfig config = ParticleConfig::fromPlist(root);
    // Textures are named next to the plist unless the name already works.
    size_t slash = plistFile.find_last_of('/');
    // For "fx/fire.plist" naming "spark.png", this tries "fx/spark.png". The name stays as written
    // when it already resolves or when neither path exists.
    if (slash != std::string::npos && !config.textureFileName.empty() &&
        !assetExists(config.textureFileName) &&
        assetExists(plistFile.substr(0, slash + 1) + config.textureFileName))
        config.textureFileName = plistFile.substr(0, slash + 1) + config.textureFileName;
    return createWithConfig(config);
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    auto* p = new ParticleSystem();
    p->setConfig(config);
    return p;
}

ParticleSystem::ParticleSystem() = default;

// Replaces the pool and drops live particles, but leaves the active flag, elapsed time and
// emission counter alone; resetSystem restarts those.
void ParticleSystem::setConfig(const ParticleConfig& config) {
    config_ = config;
    texture_ =
        config_.textureFileName.empty() ? nullptr : textureCache().get(config_.textureFileName);
    // A config given to createWithConfig has not been through fromPlist's clamp, and a negative
    // count cast to size_t would become enormous.
    particles_.assign(static_cast<size_t>(std::max(0, config_.maxParticles)), Particle{});
    count_ = 0;
    touchDraw();
}

void ParticleSystem::resetSystem() {
    touchDraw();
    active_ = true;
    elapsed_ = 0.0f;
    emitCounter_ = 0.0f;
    // The old slots need no clearing, because emitOne overwrites each field that the current mode
    // reads.
    count_ = 0;
}

// Leaves count_ alone, so update goes on ageing the live particles. The fraction of a particle
// still owed is dropped.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0.0f;
}

float ParticleSystem::emissionRate() const {
    // An explicit rate wins. Otherwise the rate is the one that keeps the pool full: 100 particles
    // living 2 seconds give 50 a second. A lifespan of zero or less gives 0, which update takes as
    // no emission.
    if (config_.emissionRate > 0.0f) return config_.emissionRate;
    return config_.lifespan > 0.0f ? static_cast<float>(config_.maxParticles) / config_.lifespan
                                   : 0.0f;
}

void ParticleSystem::onEnter() {
    scheduleUpdate();
}

void ParticleSystem::emitOne() {
    // The caller must have checked that count_ is below maxParticles; nothing here guards the end
    // of the pool.
    Particle& p = particles_[static_cast<size_t>(count_++)];
    const ParticleConfig& c = config_;
    p.timeToLive = std::max(0.0f, c.lifespan + c.lifespanVariance * minus1To1());
    p.position =
        Vec2(c.sourcePositionVariance.x * minus1To1(), c.sourcePositionVariance.y * minus1To1());
    // Free records the node's origin in world space and Relative its position in the parent's
    // space, so later moves of the emitter do not drag these particles along. Grouped needs no
    // record, since draw applies the node's current transform.
    switch (c.positionType) {
        case ParticleConfig::PositionType::Free:
            p.startPosition = convertToWorldSpace(Vec2());
            break;
        case ParticleConfig::PositionType::Relative:
            p.startPosition = getPosition();
            break;
        case ParticleConfig::PositionType::Grouped:
            p.startPosition = Vec2();
            break;
    }
    Color4F start = varied(c.startColor, c.startColorVariance);
    Color4F end = varied(c.finishColor, c.finishColorVariance);
    p.color = start;
    // The rates below divide by this. A particle born with no time to live gets 1 here to avoid
    // dividing by zero.
    float life = p.timeToLive > 0.0f ? p.timeToLive : 1.0f;
    // Linear change per second: alpha going from 1 to 0 over 2 seconds gives -0.5.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};
    p.size = std::max(0.0f, c.startSize + c.startSizeVariance * minus1To1());
    // The sign is tested before any variance is added, so a negative finish size means a constant
    // size and its variance is ignored.
    if (c.finishSize < 0.0f) {
        p.deltaSize = 0.0f;
    } else {
        float endSize = std::max(0.0f, c.finishSize + c.finishSizeVariance * minus1To1());
        p.deltaSize = (endSize - p.size) / life;
    }
    float rs = c.rotationStart + c.rotationStartVariance * minus1To1();
    float re = c.rotationEnd + c.rotationEndVariance * minus1To1();
    p.rotation = rs;
    p.deltaRotation = (re - rs) / life;
    // In Gravity mode this is the launch direction; in Radius mode it is the starting angle on the
    // circle.
    float a = degreesToRadians(c.angle + c.angleVariance * minus1To1());
    if (c.mode == ParticleConfig::Mode::Gravity) {
        float speed = c.speed + c.speedVariance * minus1To1();
        p.velocity = Vec2(std::cos(a), std::sin(a)) * speed;
        p.radialAcceleration = c.radialAcceleration + c.radialAccelerationVariance * minus1To1();
        p.tangentialAcceleration =
            c.tangentialAcceleration + c.tangentialAccelerationVariance * minus1To1();
    } else {
        float startR = c.maxRadius + c.maxRadiusVariance * minus1To1();
        float endR = c.minRadius + c.minRadiusVariance * minus1To1();
        p.radius = startR;
        p.deltaRadius = (endR - startR) / life;
        p.angle = a;
        // Despite its name, the field holds radians per second, to match p.angle.
        p.degreesPerSecond =
            degreesToRadians(c.rotatePerSecond + c.rotatePerSecondVariance * minus1To1());
    }
}

void ParticleSystem::update(float dt) {
    // Live or emitting particles move every frame.
    if (active_ || count_ > 0) touchDraw();
    if (active_) {
        float rate = emissionRate();
        if (rate > 0.0f) {
            const float every = 1.0f / rate;
            emitCounter_ += dt;
            // At 10 particles a second every is 0.1, so a dt of 0.25 emits two and carries about
            // 0.05 over to the next update.
            while (count_ < config_.maxParticles && emitCounter_ > every) {
                emitOne();
                emitCounter_ -= every;
            }
            // While the pool is full the counter would keep growing, and the backlog would burst
            // out as soon as slots came free. The cap keeps at most one interval in hand.
            if (count_ >= config_.maxParticles) emitCounter_ = std::min(emitCounter_, every);
        }
        elapsed_ += dt;
        // A negative duration never ends. The check follows emission, so even a duration of 0
        // emits for one step, and the particles below still move in the update that stops the
        // system.
        if (config_.duration >= 0.0f && elapsed_ >= config_.duration) stopSystem();
    }
    for (int i = 0; i < count_;) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            // The last live particle fills the gap, and i stays put so that the moved one is also
            // aged in this update. Removal is cheap but does not preserve the order of particles.
            p = particles_[static_cast<size_t>(--count_)];
            continue;
        }
        if (config_.mode == ParticleConfig::Mode::Gravity) {
            // A particle exactly at its origin has no outward direction, so for that step only
            // gravity accelerates it.
            Vec2 radial = p.position.lengthSquared() > 0.0f ? p.position.normalized() : Vec2();
            // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
            Vec2 tangential(-radial.y * p.tangentialAcceleration,
                            radial.x * p.tangentialAcceleration);
            Vec2 accel = radial * p.radialAcceleration + tangential + config_.gravity;
            // Velocity changes before position, so the new speed already counts in this step.
            p.velocity += accel * dt;
            p.position += p.velocity * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Position is recomputed from angle and radius, not accumulated. Both signs are
            // negative, so angle 0 with radius 10 lies at (-10, 0).
            p.position = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    // Stays last, so no member is touched after the node has left its parent.
    if (!active_ && count_ == 0 && autoRemove_) removeFromParent();
}

void ParticleSystem::draw(DrawContext& ctx) {
    if (!texture_ || count_ == 0) return;
    const AffineTransform& w = ctx.world;
    // Undoing the node's own transform leaves the parent's, the space in which Relative start
    // positions were recorded.
    AffineTransform parentWorld = w * getNodeToParentTransform().inverted();
    // The square root of the determinant is one average scale for the square particles: 2 across
    // and 8 up give 4. The absolute value covers mirrored transforms, whose determinant is
    // negative.
    float scale = std::sqrt(std::fabs(w.a * w.d - w.b * w.c));
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < count_; ++i) {
        const Particle& p = particles_[static_cast<size_t>(i)];
        Vec2 centre;
        switch (config_.positionType) {
            case ParticleConfig::PositionType::Free:
                centre = p.startPosition + p.position;
                break;
            case ParticleConfig::PositionType::Relative:
                centre = parentWorld.apply(p.startPosition + p.position);
                break;
            case ParticleConfig::PositionType::Grouped:
                centre = w.apply(p.position);
                break;
        }
        float half = p.size * scale * 0.5f;
        float r = degreesToRadians(p.rotation);
        // Half the side is folded into the sine and cosine, so ax and ay reach from the centre to
        // the edges. The corners run bottom left, bottom right, top right, top left, matching uv.
        float cs = std::cos(r) * half, sn = std::sin(r) * half;
        // Corners of the rotated square (clockwise rotation, y up).
        Vec2 ax(cs, -sn), ay(sn, cs);
        Vec2 pos[4] = {centre - ax - ay, centre + ax - ay, centre + ax + ay, centre - ax + ay};
        Color4B c = p.color.toBytes();
        // Tints by the node's colour in 0..255 steps, rounding down: 200 under a tint of 128 gives
        // 100.
        c.r = static_cast<uint8_t>(c.r * ctx.color.r / 255);
        c.g = static_cast<uint8_t>(c.g * ctx.color.g / 255);
        c.b = static_cast<uint8_t>(c.b * ctx.color.b / 255);
        c.a = static_cast<uint8_t>(c.a * ctx.color.a / 255);
        ctx.list.addQuad(texture_.get(), config_.blend, pos, uv, c);
    }
}

}  // namespace stove
