/*
 * Keeps the scene tree and answers questions about it: who is whose child, in which order siblings
 * are drawn, where a node lies in the world and how it looks under its parents. Entering and
 * leaving walk the tree and set running_, which decides whether an added child is entered at once.
 * Timers, actions and listeners are not kept here but forwarded to the node host. Sibling order is
 * sorted lazily, and changes that affect drawing are stamped up the ancestors.
 */
#include "scene/node.h"

#include <algorithm>
#include <cmath>

#include "core/contract.h"
#include "core/log.h"
#include "scene/node_host.h"

namespace stove {

namespace {
// A rising number that settles the order of siblings with equal z.
uint64_t nextArrival() {
    static uint64_t n = 0;
    return ++n;
}
// How many living nodes have a global z other than 0. Only setGlobalZOrder and the destructor
// change it, and both must keep it in step with globalZ_.
int lifted = 0;
}  // namespace

int Node::liftedCount() {
    return lifted;
}

void Node::setGlobalZOrder(float z) {
    // Counts only crossings of zero: 0 to 5 adds one, 5 to 3 adds nothing, 5 to 0 takes one away.
    lifted += (z != 0.0f) - (globalZ_ != 0.0f);
    globalZ_ = z;
    touchDraw();
}

void Node::markDrawChanged() {
    // Stops at the first node already stamped in this epoch, as the climb that stamped it went on
    // to its ancestors. A node without a parent passes the change to its draw owner, which is how
    // a stencil reaches its clipping node.
    for (Node* n = this; n && n->changedAt_ != drawEpoch_;
         n = n->parent_ ? n->parent_ : n->drawOwner_)
        n->changedAt_ = drawEpoch_;
}

Node* Node::create() {
    return new Node();
}

Node::Node() {
    // Runs for subclasses too, so a label or clipping node needs no registration of its own.
    nodeHost().releaseAtFrameEnd(this);
}

Node::~Node() {
    if (globalZ_ != 0.0f) --lifted;
    NodeHost& host = nodeHost();
    host.forget(this);
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->changedMark();
        // Set directly, without exitTree, so children get no onExit from here. Code that relies on
        // onExit needs the node to be removed before its parent is destroyed.
        child->running_ = false;
        // A child the game still holds outlives its parent, detached.
        if (child->retainCount_ > 0) {
            host.releaseAtFrameEnd(child);
        } else {
            delete child;
        }
    }
    children_.clear();
}

// ---- Tree ------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    addChild(child, child ? child->localZ_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        log("node: addChild with no child ignored");
        return;
    }
    if (child == this || child->parent_) {
        brokenRule("node: addChild of a node that already has a parent ignored");
        return;
    }
    // The child has no parent at this point, so it can only turn up here as the root of this very
    // tree.
    for (Node* p = this; p; p = p->parent_) {
        if (p == child) {
            brokenRule("node: addChild would make a cycle; ignored");
            return;
        }
    }
    child->parent_ = this;
    child->changedMark();
    child->localZ_ = localZOrder;
    // A fresh number on each add, so a child that is removed and added again goes after the
    // siblings of its z.
    child->arrival_ = nextArrival();
    children_.push_back(child);
    refreshRowQuad();
    childrenDirty_ = true;
    touchDraw();
    child->markTransformDirty();
    // Last, so that the child's onEnter already finds its parent, its order and its place in
    // children_.
    if (running_) child->enterTree();
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Set before the add so that the child's onEnter can read it.
    if (child) child->tag_ = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->name_ = name;
    addChild(child, localZOrder);
}

void Node::detach(bool doCleanup) {
    // Leaves while still linked, so onExit can reach the parent and the siblings.
    if (running_) exitTree();
    if (doCleanup) cleanup();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
        parent_->refreshRowQuad();
        parent_->touchDraw();
        parent_ = nullptr;
        changedMark();
    }
    nodeHost().releaseAtFrameEnd(this);
}

void Node::removeFromParent(bool doCleanup) {
    if (parent_) parent_->removeChild(this, doCleanup);
}

void Node::removeChild(Node* child, bool doCleanup) {
    if (!child || child->parent_ != this) return;
    child->detach(doCleanup);
}

void Node::removeChildByTag(int tag, bool doCleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, doCleanup);
}

void Node::removeChildByName(const std::string& name, bool doCleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, doCleanup);
}

void Node::removeAllChildren(bool doCleanup) {
    // Each removal erases from children_, so this walks a copy. A child that a callback has
    // already detached is passed over by the parent check in removeChild.
    std::vector<Node*> copy = children_;
    for (Node* c : copy) removeChild(c, doCleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (child && child->parent_ == this) child->setLocalZOrder(localZOrder);
}

void Node::setLocalZOrder(int z) {
    // Setting the same z again keeps the node's place; going on would move it behind its equals.
    if (z == localZ_) return;
    localZ_ = z;
    // A node moved to another z goes after the siblings already there.
    arrival_ = nextArrival();
    if (parent_) parent_->childrenDirty_ = true;
    touchDraw();
}

void Node::sortChildren() const {
    if (!childrenDirty_) return;
    // std::sort does not keep the order of equals, so arrival_ must break ties. Arrivals 1, 2 and
    // 3 with z 0, -1 and 0 come out as 2, 1, 3.
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only and returns the first match, so removal by tag takes away at
    // most one node.
    for (Node* c : getChildren())
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : getChildren())
        if (c->name_ == name) return c;
    return nullptr;
}

Node* Node::getRoot() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

// ---- Geometry --------------------------------------------------------------------------------

void Node::setAnchorPoint(Vec2 a) {
    anchor_ = a;
    markTransformDirty();
}

void Node::setContentSize(Size s) {
    size_ = s;
    markTransformDirty();
}

void Node::setScaleX(float sx) {
    setScale(sx, scaleY_);
}
void Node::setScaleY(float sy) {
    setScale(scaleX_, sy);
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

AffineTransform Node::rotatedScale() const {
    const float r = degreesToRadians(rotation_);
    const float sn = std::sin(r), cs = std::cos(r);
    AffineTransform t;
    // Positive degrees turn clockwise with y up: at 90 degrees the x axis becomes (0, -scaleX_)
    // and the y axis (scaleY_, 0).
    t.a = cs * scaleX_;
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each parent is multiplied on the left, so a point goes through the node's own transform
    // first and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverted();
}

Rect Node::getBoundingBox() const {
    // The box is in the parent's space and covers this node's content size only, not its children.
    return getNodeToParentTransform().apply(Rect(Vec2(), size_));
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    // Measured from the anchor instead of the node's origin: with the anchor at (50, 25) in
    // points, the node point (60, 25) comes out as (10, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// ---- Look ------------------------------------------------------------------------------------

uint8_t Node::getDisplayedOpacity() const {
    // Multiplies up the chain until a parent does not cascade, rounding down at each level: 128
    // under a displayed 128 gives 64.
    if (parent_ && parent_->cascadeOpacity_)
        return static_cast<uint8_t>(look_.a * parent_->getDisplayedOpacity() / 255);
    return look_.a;
}

Color3B Node::getDisplayedColor() const {
    if (parent_ && parent_->cascadeColor_) {
        Color3B p = parent_->getDisplayedColor();
        return {static_cast<uint8_t>(look_.r * p.r / 255),
                static_cast<uint8_t>(look_.g * p.g / 255),
                static_cast<uint8_t>(look_.b * p.b / 255)};
    }
    return look_.rgb();
}

// ---- Lifecycle -------------------------------------------------------------------------------

void Node::enterTree() {
    // Set before onEnter, so that a child added there is entered by addChild at once. The loop
    // below then skips it because it is already running, and no child is entered twice.
    running_ = true;
    changedMark();
    onEnter();
    sortChildren();
    // A child's onEnter may add or remove siblings; walk a snapshot.
    std::vector<Node*> copy = children_;
    for (Node* c : copy)
        if (c->parent_ == this && !c->running_) c->enterTree();
}

void Node::exitTree() {
    std::vector<Node*> copy = children_;
    for (Node* c : copy)
        if (c->parent_ == this && c->running_) c->exitTree();
    // The children have left by now, while this node still counts as running during its own
    // onExit.
    onExit();
    running_ = false;
    changedMark();
}

void Node::finishTransitionTree() {
    onEnterTransitionDidFinish();
    std::vector<Node*> copy = children_;
    for (Node* c : copy)
        if (c->parent_ == this) c->finishTransitionTree();
}

void Node::release() {
    if (retainCount_ <= 0) {
        brokenRule("node: release without retain ignored");
        return;
    }
    // A node with a parent stays when its last reference goes, because the parent deletes it in
    // its destructor.
    if (--retainCount_ == 0 && !parent_) nodeHost().releaseAtFrameEnd(this);
}

// ---- Time ------------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    nodeHost().scheduleUpdate(this);
}
void Node::unscheduleUpdate() {
    nodeHost().unscheduleUpdate(this);
}

void Node::schedule(ScheduleCallback cb, const std::string& key) {
    // An interval of 0 means one call each frame.
    schedule(std::move(cb), 0.0f, kRepeatForever, 0.0f, key);
}

void Node::schedule(ScheduleCallback cb, float interval, const std::string& key) {
    schedule(std::move(cb), interval, kRepeatForever, 0.0f, key);
}

void Node::schedule(ScheduleCallback cb, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    nodeHost().schedule(this, key, std::move(cb), interval, repeat, delay);
}

// The delay is passed as the interval, with no repeats. Without a delay of its own, a timer makes
// its first call after one interval, so 0.5 fires at 0.5 s and the callback receives 0.5.
void Node::scheduleOnce(ScheduleCallback cb, float delay, const std::string& key) {
    // Fires once, `delay` after now (a zero delay fires on the next frame).
    nodeHost().schedule(this, key, std::move(cb), delay, 0, 0.0f);
}

void Node::unschedule(const std::string& key) {
    nodeHost().unschedule(this, key);
}

void Node::unscheduleAllCallbacks() {
    nodeHost().unscheduleAll(this);
}

bool Node::isScheduled(const std::string& key) const {
    return nodeHost().isScheduled(this, key);
}

Action* Node::runAction(std::unique_ptr<Action>&& action) {
    if (!action) return nullptr;
    // Ownership goes to the host, and the pointer returned is only for finding or stopping the
    // action.
    return nodeHost().addAction(this, std::move(action));
}

void Node::stopAllActions() {
    nodeHost().removeAllActions(this);
}
void Node::stopAction(Action* action) {
    nodeHost().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    nodeHost().removeActionByTag(this, tag);
}
Action* Node::getActionByTag(int tag) const {
    return nodeHost().getActionByTag(this, tag);
}
int Node::getNumberOfRunningActions() const {
    return runningActions_;
}

void Node::pause() {
    // Sets the flag on this node alone; the children keep their own.
    paused_ = true;
    changedMark();
}
void Node::resume() {
    paused_ = false;
    changedMark();
}

// ---- Input -----------------------------------------------------------------------------------

TouchListener* Node::addTouchListener() {
    return nodeHost().addTouchListener(this);
}

KeyListener* Node::addKeyListener() {
    return nodeHost().addKeyListener(this);
}

void Node::removeTouchListener(TouchListener* l) {
    nodeHost().removeTouchListener(l);
}

void Node::removeKeyListener(KeyListener* l) {
    nodeHost().removeKeyListener(l);
}

void Node::cleanup() {
    nodeHost().cleanup(this);
    // Walks children_ itself, not a copy, so nothing called during cleanup may add or remove
    // children of this node.
    for (Node* c : children_) c->cleanup();
}

}  // namespace stove
