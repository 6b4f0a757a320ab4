// Node: the element of the scene tree. Owns its children; carries position, anchor, size, scale,
// rotation, visibility, opacity, tint, z-orders, tag and name; runs actions, schedules and input
// listeners through the NodeHost the runtime installs (scene/node_host.h).
//
// Ownership: always create nodes on the heap (new, or a class's create()). A node belongs to its
// parent once added. A node that is never added, or is removed, is deleted at the end of the
// current frame (never earlier, so code running inside one of its own callbacks is safe), unless
// it was added again in the meantime or is retained.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/bits.h"
#include "core/math.h"

namespace stove {

class Action;
class DrawList;
class Texture;
class TouchListener;
class KeyListener;

// Everything a node needs to draw itself: its world transform and the colour and opacity it
// is displayed with (its own, or mixed with the parent's when the parent cascades).
struct DrawContext {
    DrawList& list;
    AffineTransform world;
    Color4B color;
};

// On a cache line of its own: a frame reads a node line by line (see the fields below).
class alignas(64) Node {
public:
    static constexpr int kInvalidTag = -1;
    // Repeat count meaning "until unscheduled".
    static constexpr unsigned kRepeatForever = UINT_MAX;
    using ScheduleCallback = std::function<void(float dt)>;

    static Node* create();

    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // ---- Tree --------------------------------------------------------------------------------
    // Adding a node that already has a parent logs and does nothing.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Cleanup stops the node's (and its subtree's) actions, schedules and listeners at once.
    void removeFromParent(bool cleanup = true);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void reorderChild(Node* child, int localZOrder);

    Node* getParent() const { return parent_; }
    // Sorted by local z-order, then by the order in which they were added. Adding or removing
    // children changes this list: copy it first to do that while walking it.
    const std::vector<Node*>& getChildren() const {
        if (childrenDirty_) sortChildren();
        return children_;
    }
    size_t getChildrenCount() const { return children_.size(); }
    // First direct child with the tag / name, or nullptr.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(getChildByTag(tag));
    }
    // The scene this node is in (nullptr when detached).
    Node* getRoot();

    // ---- Geometry ----------------------------------------------------------------------------
    void setPosition(Vec2 p) {
        setPositionUnmarked(p);
        touchDraw();
    }
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    // 0..1 of the content size; (0.5, 0.5) by default.
    void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const {
        return {anchor_.x * size_.width, anchor_.y * size_.height};
    }
    virtual void setContentSize(Size s);
    Size getContentSize() const { return size_; }

    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
        markTransformDirty();
    }
    void setScaleX(float sx);
    void setScaleY(float sy);
    // The x scale (both when they are equal).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // Layers and overlays: the node's bottom-left corner sits at its position, whatever the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    // Content rectangle in the parent's space (axis aligned around scale and rotation).
    Rect getBoundingBox() const;
    AffineTransform getNodeToParentTransform() const {
        if (transformDirty_) refreshTranslation();
        return {shape_.a, shape_.b, shape_.c, shape_.d, translation_.x, translation_.y};
    }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // As above, with node points measured from the anchor point.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;

    // ---- Look --------------------------------------------------------------------------------
    void setVisible(bool v) {
        visible_ = v;
        touchDraw();
    }
    bool isVisible() const { return visible_; }
    // The node's own opacity 0..255 (exact). Children are not affected unless this node cascades.
    virtual void setOpacity(uint8_t opacity) {
        look_.a = opacity;
        touchDraw();
    }
    uint8_t getOpacity() const { return look_.a; }
    // Own opacity mixed with the parents' that cascade.
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool on) {
        cascadeOpacity_ = on;
        touchDraw();
    }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    // Tint multiplied over the node's picture; white leaves it unchanged.
    virtual void setColor(Color3B c) {
        look_.r = c.r;
        look_.g = c.g;
        look_.b = c.b;
        touchDraw();
    }
    Color3B getColor() const { return look_.rgb(); }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool on) {
        cascadeColor_ = on;
        touchDraw();
    }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // Among siblings: lower first; negative ones are drawn before their parent.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    // A non-zero global z-order lifts the node out of the tree order, for drawing and for touch
    // priority: higher is drawn later and is touched first.
    void setGlobalZOrder(float z);
    float getGlobalZOrder() const { return globalZ_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // ---- Lifecycle ---------------------------------------------------------------------------
    // Hooks called when the node enters the running scene (before its children) and leaves it
    // (after its children). No need to call the base versions.
    virtual void onEnter() {}
    virtual void onExit() {}
    // After onEnter, when the scene's fade-in transition is over (at once without one).
    virtual void onEnterTransitionDidFinish() {}
    // In the running scene (entered and not yet exited).
    bool isRunning() const { return running_; }

    // Keeps a detached node alive past the end of the frame; balance with release().
    void retain() { ++retainCount_; }
    void release();
    int getRetainCount() const { return retainCount_; }

    // ---- Time --------------------------------------------------------------------------------
    // Calls update(dt) every frame while running and not paused.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}
    // Timer keyed by `key` on this node: first call after `delay` (after `interval` when delay is
    // 0), then every `interval` seconds without drift; fires repeat + 1 times (kRepeatForever for
    // no end). Interval 0 calls every frame. Scheduling a key again replaces the timer.
    void schedule(ScheduleCallback cb, const std::string& key);
    void schedule(ScheduleCallback cb, float interval, const std::string& key);
    void schedule(ScheduleCallback cb, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(ScheduleCallback cb, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // Takes the action and starts it on this node; it steps while the node is running and not
    // paused. Returns it for stopAction (valid until it ends or is stopped); nullptr is ignored.
    Action* runAction(std::unique_ptr<Action>&& action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    // Actions run on this node that have not finished nor been stopped.
    int getNumberOfRunningActions() const;

    // Freezes (and resumes) this node's actions, timers, updates and listeners. Not inherited:
    // children keep running unless paused themselves.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // ---- Input -------------------------------------------------------------------------------
    // Listeners live as long as the node (or until removed) and are owned by the dispatcher.
    TouchListener* addTouchListener();
    KeyListener* addKeyListener();
    void removeTouchListener(TouchListener* listener);
    void removeKeyListener(KeyListener* listener);

    // Stops actions, schedules and listeners of this node and its subtree.
    void cleanup();

    // ---- Drawing -----------------------------------------------------------------------------
    // Appends this node's own triangles (children are visited by the director).
    virtual void draw(DrawContext& ctx) {}
    // How this node clips its children (clipping nodes, scroll views).
    enum class ClipMode : uint8_t { None, Stencil, Scissor };
    ClipMode clipMode() const { return clipMode_; }
    // Says that what this node draws changed (what the frame keeps of its subtree, and of its
    // ancestors', is drawn again). The setters of the engine's nodes call it; a node class of its
    // own that draws from state of its own calls it when that state changes.
    void touchDraw() {
        // A sprite of a row is never kept on its own: its parent is what is marked (a sibling
        // has most often marked it already this frame).
        Node* n = drawMark();
        if (n->changedAt_ != drawEpoch_) [[unlikely]]
            n->markDrawChanged();
    }
    // A node drawn by this one that is not its child (a progress timer's sprite, a clipping
    // node's stencil): its changes are this node's.
    void setDrawOwner(Node* owner) { drawOwner_ = owner; }
    // Engine: a move whose mark the caller makes, by touchDraw() on drawMark() (the action manager
    // marks a row of sprites it moves once, not once a sprite).
    void setPositionUnmarked(Vec2 p) {
        position_ = p;
        // A move of a node whose shape is worked out only shifts its transform: done here, so a
        // frame's draw finds it ready.
        if (shapeDirty_ || ignoreAnchor_) [[unlikely]] {
            transformDirty_ = true;
            return;
        }
        translation_ = p - anchorOffset_;
    }
    // The node that touchDraw() marks for a change of this one: a sprite of a row marks its
    // parent. It follows the node's parent and children, so the action manager, which keeps it
    // for the nodes it moves (while they run), asks afresh whenever markEdits() has moved on.
    Node* drawMark() { return rowQuad_ && parent_ ? parent_ : this; }
    // Counts the changes of nodes with running actions that may change what their frames mark:
    // of drawMark(), and of whether they run (in the scene and not paused).
    static uint32_t markEdits() { return markEdits_; }

    // Engine bookkeeping (release pool, draw order); not for game code.
    // How many live nodes have a non-zero global z-order (drawing sorts only when some do).
    static int liftedCount();
    // The count of frames drawn so far, as the nodes' change marks read it (the director moves
    // it on after every frame it draws).
    static uint32_t drawEpoch() { return drawEpoch_; }
    // The draw epoch in which this node, or something under it, last changed what it draws.
    uint32_t changedAt() const { return changedAt_; }
    static void nextDrawEpoch() { ++drawEpoch_; }

    // Engine: enters / leaves the running scene with the whole subtree (owned non-child nodes such
    // as a clipping stencil are entered by their owner).
    void enterTree();
    void exitTree();
    void finishTransitionTree();
    void sortChildren() const;

protected:
    // Clipping nodes and scroll views say how they clip.
    void setClipMode(ClipMode m) {
        clipMode_ = m;
        refreshRowQuad();
        touchDraw();
    }
    // Sprites say they draw one quad and nothing else (their draw is final), so the director
    // draws them without a virtual call.
    void setSpriteQuad() {
        spriteQuad_ = true;
        refreshRowQuad();
    }
    // What a node that draws one quad record (a sprite) draws it with, kept by the node beside
    // the quad's edges so that a frame reads one line for all of it: the texture it binds
    // (nullptr: nothing), the texture coordinates at the quad's first and third corners, and the
    // blend (a BlendFunc's bytes, compared as one word).
    struct QuadLook {
        const Texture* texture = nullptr;
        Vec2 uvs[2];
        uint64_t blend = 0;
    };
    QuadLook& quadLook() { return quadLook_; }
    const QuadLook& quadLook() const { return quadLook_; }
    // The tint and opacity as one word (the bytes of a Color4B), for a record written whole.
    uint32_t lookBits() const { return stove::bitCast<uint32_t>(look_); }

private:
    friend class Director;
    void detach(bool cleanup);
    // The scale and turn of the transform (its a, b, c, d).
    struct Shape {
        float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    };
    // Brings the cached transform up to date and returns its translation, from the values it
    // stored rather than by reading them back (a drawing loop reads the shape in place).
    Vec2 currentTranslation() const {
        if (!transformDirty_) [[likely]]
            return translation_;
        return refreshTranslation();
    }
    // Works out the scale, turn and anchor offset again where they changed, then the
    // translation; returns the translation.
    Vec2 refreshTranslation() const;
    // The rotated part of the transform (a, b, c, d), for a node turned by a non-zero angle.
    AffineTransform rotatedScale() const;
    // Anything but the position changed: the whole transform is worked out again (a move only
    // shifts it).
    void markTransformDirty() {
        transformDirty_ = true;
        shapeDirty_ = true;
        touchDraw();
    }
    // Marks this node and its ancestors (up to the first already marked) as changed this frame.
    void markDrawChanged();
    // Whether the director may write this node straight into a row of quad records: a node that
    // draws one quad, with no children and no clip.
    void refreshRowQuad() {
        const bool row = spriteQuad_ && children_.empty() && clipMode_ == ClipMode::None;
        if (row != rowQuad_) changedMark();
        rowQuad_ = row;
    }
    // This node's drawMark() may have changed (its parent, or whether it is drawn in a row), or
    // whether it runs.
    void changedMark() {
        if (runningActions_ > 0) ++markEdits_;
    }

    // What every action step and every draw reads comes first, so a frame touches as few cache
    // lines of each node as it can (a node starts on a line of its own, so these are the lines).
    // The first line holds all a move reads and writes (flags, position, the cached translation
    // and what it is worked out from); the second the rest of what a draw reads (the shape, and
    // for a sprite its quad's edges and look).
    Node* parent_ = nullptr;
    bool running_ = false;
    bool paused_ = false;
    bool visible_ = true;
    mutable bool transformDirty_ = true;
    mutable bool shapeDirty_ = true;
    mutable bool childrenDirty_ = false;
    bool ignoreAnchor_ = false;
    bool spriteQuad_ = false;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    ClipMode clipMode_ = ClipMode::None;
    bool rowQuad_ = false;
    // Tint and opacity together, as a frame reads them (in one load).
    alignas(4) Color4B look_;
    Vec2 position_;
    mutable Vec2 translation_;
    // Where the anchor lands under the scale and turn (the translation is the position less
    // this), kept so that a move needs no more than a subtraction.
    mutable Vec2 anchorOffset_;

    float rotation_ = 0.0f;
    int localZ_ = 0;

    // The second line, 64 bytes (a sprite's blend on a third line would cost a big layer one
    // line more a sprite every frame).
    mutable Shape shape_;
    // The content's two edges under the scale and turn (the shape times the content size): a
    // sprite's quad when its parent only moves it.
    mutable QuadEdges edges_;
    QuadLook quadLook_;

    mutable std::vector<Node*> children_;
    // The draw epoch in which this node or something under it last changed what it draws; its
    // subtree's output from the last frame is kept while this is older than the frame's epoch.
    // Marking stops at a node already marked in this epoch, whose ancestors are then marked too.
    // Read by the frame only for nodes with children (a sprite of a row marks its parent).
    uint32_t changedAt_ = 0;
    // The rest of what the shape is worked out from.
    Size size_;
    Vec2 anchor_{0.5f, 0.5f};
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    float globalZ_ = 0.0f;

    // Rarely read.
    uint64_t arrival_ = 0;
    int tag_ = kInvalidTag;
    int retainCount_ = 0;
    std::string name_;
    Node* drawOwner_ = nullptr;
    static inline uint32_t drawEpoch_ = 1;
    static inline uint32_t markEdits_ = 0;

public:
    // Engine bookkeeping (release pool, draw order, action count); not for game code.
    int32_t poolSlot_ = -1;
    uint32_t drawOrder_ = 0;
    int32_t runningActions_ = 0;
    // The director's record of what this node's subtree drew last (-1: none).
    int32_t drawSlot_ = -1;
};

inline Vec2 Node::refreshTranslation() const {
    // translate(at) * rotate * scale * translate(-anchor), written out. Scale and rotation pivot
    // on the anchor; the anchor lands on the position unless the node ignores it, in which case
    // the bottom-left corner does.
    if (shapeDirty_) {
        const Vec2 anchor = getAnchorPointInPoints();
        AffineTransform t;
        if (rotation_ != 0.0f) [[unlikely]] {
            t = rotatedScale();
        } else {
            t.a = scaleX_;
            t.b = 0.0f;
            t.c = 0.0f;
            t.d = scaleY_;
        }
        shape_ = Shape{t.a, t.b, t.c, t.d};
        edges_ = edgesOf(t.a, t.b, t.c, t.d, size_);
        anchorOffset_ = Vec2(t.a * anchor.x + t.c * anchor.y, t.b * anchor.x + t.d * anchor.y);
        shapeDirty_ = false;
    }
    const Vec2 at = ignoreAnchor_ ? position_ + getAnchorPointInPoints() : position_;
    translation_ = at - anchorOffset_;
    transformDirty_ = false;
    return translation_;
}

// Creates a node of any class with `new T(args...)`; the node follows the rules above.
template <class T, class... Args>
T* create(Args&&... args) {
    return new T(std::forward<Args>(args)...);
}

}  // namespace stove
