// Slider: a horizontal bar, a progress bar over it filled from the left to the percentage, and a
// thumb at the percentage. Touching or dragging the bar moves the thumb and reports the change.
#pragma once

#include <functional>
#include <string>

#include "scene/node.h"

namespace stove {

class Sprite;
class TouchListener;

enum class SliderEventType { PercentChanged, DragBegan, DragEnded };

class Slider : public Node {
public:
    using Handler = std::function<void(Slider* slider, SliderEventType type)>;

    // nullptr when the bar image cannot be loaded; thumb and progress images may be missing
    // (logged) and are then not drawn.
    static Slider* create(const std::string& bar, const std::string& thumb,
                          const std::string& progress);
    Slider();

    // Clamped to 0..100. Does not call the handler (only the player's drags do).
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    void setMaxPercent(int max) { maxPercent_ = max > 0 ? max : 100; }
    void addEventListener(Handler h) { handler_ = std::move(h); }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

    Sprite* getBar() const { return bar_; }
    Sprite* getThumb() const { return thumb_; }
    Sprite* getProgressBar() const { return progress_; }

    void draw(DrawContext& ctx) override;

private:
    void layoutParts();
    void setFromTouch(Vec2 world);

    Sprite* bar_ = nullptr;
    Sprite* thumb_ = nullptr;
    Sprite* progress_ = nullptr;
    TouchListener* listener_ = nullptr;
    Handler handler_;
    int percent_ = 0;
    int maxPercent_ = 100;
    bool enabled_ = true;
};

}  // namespace stove
