/*
 * Keeps a stencil node that is not in children_, so the care a parent gives its children is done
 * by hand here: a reference is held, entering and leaving are passed on, and a replaced stencil is
 * cleaned up. The draw owner link lets a change inside the stencil climb to this node.
 */
#include "scene/clipping_node.h"

#include "core/contract.h"
#include "core/log.h"

namespace stove {

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* c = new ClippingNode();
    c->setStencil(stencil);
    return c;
}

ClippingNode::ClippingNode() {
    setClipMode(ClipMode::Stencil);
}

ClippingNode::~ClippingNode() {
    setStencil(nullptr);
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_) return;
    if (stencil && stencil->getParent()) {
        brokenRule("clipping node: its stencil must not have a parent; ignored");
        return;
    }
    // The old stencil leaves the tree before its reference is given up.
    if (stencil_) {
        if (stencil_->isRunning()) stencil_->exitTree();
        stencil_->cleanup();
        stencil_->setDrawOwner(nullptr);
        stencil_->release();
    }
    stencil_ = stencil;
    touchDraw();
    if (stencil_) {
        stencil_->retain();
        stencil_->setDrawOwner(this);
        if (isRunning()) stencil_->enterTree();
    }
}

void ClippingNode::onEnter() {
    if (stencil_ && !stencil_->isRunning()) stencil_->enterTree();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->exitTree();
}

}  // namespace stove
