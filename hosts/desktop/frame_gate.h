// Headless runs draw only the frames somebody keeps. Nobody watches a headless window: drawing
// and presenting every frame of an unpaced loop costs most of a run's time, and the software GL
// driver queues the presented frames, so memory grows with the run's length. The gate passes a
// frame on to the real renderer only while `shown` says so (the screenshot's frame).
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "backend/renderer.h"

namespace desktop {

class FrameGate : public stove::Renderer {
public:
    FrameGate(std::unique_ptr<stove::Renderer> inner, std::function<bool()> shown)
        : inner_(std::move(inner)), shown_(std::move(shown)) {}

    void render(const stove::DrawList& list, const stove::Viewport& viewport) override {
        if (shown_()) inner_->render(list, viewport);
    }

private:
    std::unique_ptr<stove::Renderer> inner_;
    std::function<bool()> shown_;
};

}  // namespace desktop
