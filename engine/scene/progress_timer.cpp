/*
 * Draws part of a sprite's picture, as a quad for a bar or a triangle fan for a radial sweep. The
 * timer retains the sprite and registers as its draw owner instead of adding it as a child.
 * workOut builds the outline in a unit square with y up, then maps it to world points and texture
 * coordinates; draw keeps that result until something changes. Colour and blending are read from
 * the sprite at each draw.
 */
#include "scene/progress_timer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "backend/renderer.h"
#include "core/contract.h"
#include "core/log.h"
#include "scene/sprite.h"

namespace stove {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = new ProgressTimer();
    p->setSprite(sprite);
    return p;
}

ProgressTimer::ProgressTimer() = default;

ProgressTimer::~ProgressTimer() {
    setSprite(nullptr);
}

void ProgressTimer::setPercentage(float percent) {
    // NaN is the one value unequal to itself; clamp would let it through, so it becomes 0 here.
    percent_ = percent == percent ? std::clamp(percent, 0.0f, 100.0f) : 0.0f;
    touchDraw();
}

void ProgressTimer::setSprite(Sprite* sprite) {
    // Beyond saving work, this keeps the release below from dropping the last reference to a
    // sprite that is about to be retained again.
    if (sprite == sprite_) return;
    if (sprite && sprite->getParent()) {
        brokenRule("progress timer: its sprite must not have a parent; ignored");
        return;
    }
    if (sprite_) {
        // Must come before the release, which may destroy the sprite.
        sprite_->setDrawOwner(nullptr);
        sprite_->release();
    }
    sprite_ = sprite;
    touchDraw();
    if (sprite_) {
        sprite_->retain();
        sprite_->setDrawOwner(this);
        setContentSize(sprite_->getContentSize());
    }
}

namespace {
// Where a ray from c in direction d leaves the unit square.
Vec2 exitPoint(Vec2 c, Vec2 d) {
    float t = 1e9f;
    // Finds the nearest side ahead, so c must lie inside the square. From (0.5, 0.5) along (1, 0),
    // t is 0.5 and the exit is (1, 0.5). The thresholds skip sides the ray runs almost parallel
    // to, avoiding a division by nearly zero.
    if (d.x > 1e-6f) t = std::min(t, (1.0f - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.0f - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    return c + d * t;
}

// Clockwise angle from 12 o'clock, 0..2pi.
float clockAngle(Vec2 from, Vec2 to) {
    // Passing x before y puts zero straight up and makes angles grow clockwise: a point to the
    // right gives a quarter turn.
    float a = std::atan2(to.x - from.x, to.y - from.y);
    return a < 0.0f ? a + 2.0f * kPi : a;
}
}  // namespace

void ProgressTimer::draw(DrawContext& ctx) {
    if (!sprite_ || !sprite_->getTexture() || percent_ <= 0.0f) return;
    // Nothing of the timer or its sprite changed since the shape was worked out (a change to
    // either marks the timer) and it is drawn from the same place: the same shape.
    const bool same = shape_.drawnAt != 0 && changedAt() <= shape_.drawnAt &&
                      changedAt() != Node::drawEpoch() &&
                      std::memcmp(&shape_.world, &ctx.world, sizeof ctx.world) == 0;
    if (!same) {
        workOut(ctx.world, shape_);
        shape_.drawnAt = Node::drawEpoch();
        shape_.world = ctx.world;
    }
    Color3B sc = sprite_->getColor();
    Color4B color(static_cast<uint8_t>(ctx.color.r * sc.r / 255),
                  static_cast<uint8_t>(ctx.color.g * sc.g / 255),
                  static_cast<uint8_t>(ctx.color.b * sc.b / 255),
                  static_cast<uint8_t>(ctx.color.a * sprite_->getOpacity() / 255));
    const Texture* tex = sprite_->getTexture().get();
    if (type_ == Type::Bar) {
        ctx.list.addQuad(tex, sprite_->getBlendFunc(), shape_.pos, shape_.uv, color);
    } else {
        ctx.list.addFan(tex, sprite_->getBlendFunc(), shape_.pos, shape_.uv, shape_.count, color);
    }
}

void ProgressTimer::workOut(const AffineTransform& world, Shape& shape) const {
    Size s = getContentSize();
    auto toPos = [&](Vec2 n) { return world.apply(Vec2(n.x * s.width, n.y * s.height)); };
    auto toUv = [&](Vec2 n) {
        float u = sprite_->isFlippedX() ? 1.0f - n.x : n.x;
        // Texture v runs downwards while n.y runs upwards, so the unflipped case is the one that
        // inverts.
        float v = sprite_->isFlippedY() ? n.y : 1.0f - n.y;
        return Vec2(u, v);
    };
    float alpha = percent_ / 100.0f;

    if (type_ == Type::Bar) {
        // An axis with rate 0 stays at full size. With rate (1, 0), midpoint (0.5, 0.5) and 25
        // percent, grow is (0.25, 1) and the bar spans x from 0.375 to 0.625.
        Vec2 grow((1.0f - barChangeRate_.x) + alpha * barChangeRate_.x,
                  (1.0f - barChangeRate_.y) + alpha * barChangeRate_.y);
        Vec2 lo(midpoint_.x * (1.0f - grow.x), midpoint_.y * (1.0f - grow.y));
        Vec2 hi = lo + grow;
        Vec2 n[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
        for (int i = 0; i < 4; ++i) {
            shape.pos[i] = toPos(n[i]);
            shape.uv[i] = toUv(n[i]);
        }
        shape.count = 4;
        return;
    }

    Vec2 c(std::clamp(midpoint_.x, 0.0f, 1.0f), std::clamp(midpoint_.y, 0.0f, 1.0f));
    // A counter-clockwise sweep is the clockwise one in the mirror image.
    auto mirror = [this](Vec2 p) { return reverse_ ? Vec2(1.0f - p.x, p.y) : p; };
    c = mirror(c);
    float sweep = alpha * 2.0f * kPi;
    auto dirAt = [](float a) { return Vec2(std::sin(a), std::cos(a)); };
    const Vec2 corners[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    // The centre, the start, up to four corners and the end make at most seven points.
    Vec2 n[8];
    int count = 0;
    n[count++] = c;
    n[count++] = exitPoint(c, dirAt(0.0f));
    // Corners are listed clockwise from the top right, so the fan's points stay in order. At 50
    // percent around the middle, the two right-hand corners fall inside the sweep, giving five
    // points.
    for (Vec2 k : corners) {
        float a = clockAngle(c, k);
        if (a > 0.0f && a < sweep) n[count++] = k;
    }
    // A full sweep closes on the very point it started from, free of rounding in the sine and
    // cosine.
    n[count++] = alpha >= 1.0f ? n[1] : exitPoint(c, dirAt(sweep));
    for (int i = 0; i < count; ++i) n[i] = mirror(n[i]);
    for (int i = 0; i < count; ++i) {
        shape.pos[i] = toPos(n[i]);
        shape.uv[i] = toUv(n[i]);
    }
    shape.count = count;
}

}  // namespace stove
