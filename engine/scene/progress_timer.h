// ProgressTimer: shows part of a sprite's picture by a percentage 0..100, either as a radial
// sweep (clockwise from 12 o'clock around the midpoint) or as a bar growing from the midpoint
// in the directions given by the bar change rate.
#pragma once

#include "scene/node.h"

namespace stove {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    // Takes the sprite (it is drawn by the timer, not added as a child). nullptr makes an empty
    // timer that draws nothing until it gets a sprite.
    static ProgressTimer* create(Sprite* sprite);
    ProgressTimer();
    ~ProgressTimer() override;

    void setType(Type t) {
        type_ = t;
        touchDraw();
    }
    Type getType() const { return type_; }
    // Clamped to 0..100.
    void setPercentage(float percent);
    float getPercentage() const { return percent_; }
    // Radial: the centre of the sweep; bar: where the bar starts (0..1 of the picture).
    void setMidpoint(Vec2 m) {
        midpoint_ = m;
        touchDraw();
    }
    Vec2 getMidpoint() const { return midpoint_; }
    // Bar: (1, 0) grows horizontally only, (0, 1) vertically only.
    void setBarChangeRate(Vec2 r) {
        barChangeRate_ = r;
        touchDraw();
    }
    Vec2 getBarChangeRate() const { return barChangeRate_; }
    // Radial: sweep counter-clockwise instead.
    void setReverseDirection(bool r) {
        reverse_ = r;
        touchDraw();
    }
    bool isReverseDirection() const { return reverse_; }
    // Replaces the picture; the content size follows.
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_; }

    void draw(DrawContext& ctx) override;

private:
    // The shape last drawn (in world points), kept while the timer and its sprite stay as they
    // were and it is drawn from the same place: a radial sweep costs a few arc tangents.
    struct Shape {
        uint32_t drawnAt = 0;  // the draw epoch it was worked out in (0: none)
        AffineTransform world;
        int count = 0;
        Vec2 pos[8], uv[8];
    };
    void workOut(const AffineTransform& world, Shape& shape) const;

    Shape shape_;
    Sprite* sprite_ = nullptr;
    Type type_ = Type::Radial;
    float percent_ = 0.0f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.0f, 1.0f};
    bool reverse_ = false;
};

}  // namespace stove
