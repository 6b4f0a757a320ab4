// ClippingNode: draws its children only where its stencil node draws (or, inverted, everywhere
// except there). A stencil pixel counts when its alpha is above the alpha threshold (0..1; 1, the
// default, counts every pixel the stencil covers). The stencil is drawn in the clipping node's
// space and owned by it, not a child.
#pragma once

#include "scene/node.h"

namespace stove {

class ClippingNode : public Node {
public:
    static ClippingNode* create(Node* stencil = nullptr);
    ClippingNode();
    ~ClippingNode() override;

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_; }
    void setInverted(bool inverted) {
        inverted_ = inverted;
        touchDraw();
    }
    bool isInverted() const { return inverted_; }
    void setAlphaThreshold(float t) {
        alphaThreshold_ = t;
        touchDraw();
    }
    float getAlphaThreshold() const { return alphaThreshold_; }

    void onEnter() override;
    void onExit() override;

private:
    Node* stencil_ = nullptr;
    bool inverted_ = false;
    float alphaThreshold_ = 1.0f;
};

}  // namespace stove
