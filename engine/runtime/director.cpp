#include "runtime/director.h"

#include <algorithm>
#include <cstring>

#include "core/bits.h"
#include "core/contract.h"
#include "core/log.h"
#include "scene/clipping_node.h"
#include "scene/node.h"
#include "scene/scene.h"
#include "scene/sprite.h"
#include "services/font_cache.h"
#include "services/key_value_store.h"
#include "services/texture_cache.h"

namespace stove {

namespace {
// Stored in Item::kind as a plain number and switched on in emit. A stencil clip gives kClipBegin,
// the stencil's own steps, kClipContent, the node with its children, then kClipEnd.
enum ItemKind : uint8_t { kDraw, kClipBegin, kClipContent, kClipEnd, kScissorBegin, kScissorEnd };

// The node's first two cache lines: its flags and transform, and its shape with (for a sprite)
// what its quad is drawn with.
inline void prefetchNode(const Node* n) {
    const char* p = reinterpret_cast<const char*>(n);
    __builtin_prefetch(p);
    __builtin_prefetch(p + 64);
}

// Colour and opacity cascade independently. The products are computed as int, so they cannot
// overflow a byte before the division, which rounds down: own 200 under parent 128 gives 25600 /
// 255 = 100. A parent channel of 255 leaves the child's unchanged.
inline Color4B mix(Color4B own, Color4B parent, bool cascadeColor, bool cascadeOpacity) {
    if (cascadeColor) [[unlikely]] {
        own.r = static_cast<uint8_t>(own.r * parent.r / 255);
        own.g = static_cast<uint8_t>(own.g * parent.g / 255);
        own.b = static_cast<uint8_t>(own.b * parent.b / 255);
    }
    if (cascadeOpacity) [[unlikely]]
        own.a = static_cast<uint8_t>(own.a * parent.a / 255);
    return own;
}
}  // namespace

// Starts with a NullRenderer so that renderer_ can be dereferenced without a check, and computes
// the viewport so that touch conversion has a scale before the host reports a window size.
Director::Director() : renderer_(std::make_unique<NullRenderer>()) {
    updateViewport();
}

// Members are destroyed only after this body, so the managers and the pool still exist while reset
// deletes the scenes.
Director::~Director() {
    reset();
}

Director& director() {
    static Director d;
    return d;
}

// ---- Scenes ----------------------------------------------------------------------------------

void Director::tearDown(Scene* scene) {
    if (!scene) return;
    if (scene->isRunning()) scene->exitTree();
    scene->cleanup();
    poolAdd(scene);
    screenLeft_ = true;
    // A change of screen is a calm moment: the save's write-ahead log is emptied into it.
    store().checkpoint();
}

void Director::runWithScene(Scene* scene) {
    if (!scene || scene == running_) return;
    if (scene->getParent()) {
        log("director: a scene that has a parent cannot be run");
        return;
    }
    if (inTransition_) finishTransition();
    events_.cancelAllTouches();
    Scene* old = running_;
    running_ = scene;
    screenNotDrawn_ = true;
    tearDown(old);
    scene->enterTree();
    scene->finishTransitionTree();
}

void Director::replaceScene(Scene* scene, float seconds, Color3B color) {
    if (seconds <= 0.0f || !running_) {
        runWithScene(scene);
        return;
    }
    if (!scene || scene == running_ || scene->getParent()) return;
    if (inTransition_) finishTransition();
    events_.cancelAllTouches();
    outgoing_ = running_;
    running_ = scene;
    screenNotDrawn_ = true;
    inTransition_ = true;
    fadeTime_ = seconds;
    fadeElapsed_ = 0.0f;
    fadeColor_ = color;
    scene->enterTree();
}

// The flag and outgoing_ are cleared before any scene code runs, so a call made from the old
// scene's exit returns at once instead of tearing it down twice.
void Director::finishTransition() {
    if (!inTransition_) return;
    inTransition_ = false;
    Scene* old = outgoing_;
    outgoing_ = nullptr;
    tearDown(old);
    if (running_) running_->finishTransitionTree();
}

// ---- Time ------------------------------------------------------------------------------------

void Director::pause() {
    paused_ = true;
}
void Director::resume() {
    paused_ = false;
}

void Director::tick(float dt) {
    if (ticking_) {
        brokenRule("director: tick called from inside a tick; ignored");
        return;
    }
    // A negative or not-a-number step (a host clock gone wrong) counts as no time.
    if (!(dt >= 0.0f)) dt = 0.0f;
    ticking_ = true;
    ++frames_;

    inputSwap_.swap(input_);
    for (const QueuedInput& in : inputSwap_) {
        // No input reaches either scene while a fade runs.
        if (inTransition_ || !running_) continue;
        if (in.key) {
            events_.dispatchKeyReleased(in.keyCode, running_);
        } else {
            events_.dispatchTouch(in.id, in.phase, pixelsToLogical(in.pixels), running_);
        }
    }
    inputSwap_.clear();

    if (!paused_) {
        scheduler_.update(dt);
        actions_.update(dt);
        totalTime_ += dt;
        if (inTransition_) {
            fadeElapsed_ += dt;
            if (fadeElapsed_ >= fadeTime_) finishTransition();
        }
    }
    if (drawing_) drawFrame();
    drainPool();
    if (screenLeft_) {
        // The pictures (and atlas pages) of a screen left behind are not held while the next one
        // plays; the incoming scene holds its own, so they stay. Fonts open again as the next
        // screen's labels change.
        screenLeft_ = false;
        textureCache().releaseUnused();
        fontCache().closeFonts();
    }
    ticking_ = false;
}

// ---- Drawing ---------------------------------------------------------------------------------

template <class Sink>
void Director::walk(Node* node, const AffineTransform& parentWorld, Color4B parentColor,
                    bool cascadeColor, bool cascadeOpacity, bool grouped, float groupZ,
                    bool includeHidden, Sink& sink) {
    // Returning here skips the whole subtree, so a hidden parent hides its children whatever their
    // own flags.
    if (!node->isVisible() && !includeHidden) return;
    const AffineTransform world = parentWorld * node->getNodeToParentTransform();
    const Color4B color = mix(Color4B(node->getColor(), node->getOpacity()), parentColor,
                              cascadeColor, cascadeOpacity);
    // Inside a clip each step takes the z of the clipping node. Together with consecutive seq
    // numbers this keeps the group unbroken after sorting: a child with global z 5 in a clip at 0
    // is recorded at 0 and cannot land after kClipEnd.
    const float z = grouped ? groupZ : node->getGlobalZOrder();

    const Node::ClipMode clip = node->clipMode();
    // Everything inside a clip is drawn with it, whatever its own global z.
    const bool innerGrouped = grouped || clip != Node::ClipMode::None;
    if (clip == Node::ClipMode::Stencil) {
        sink(node, world, color, z, kClipBegin);
        // The stencil takes the node's transform but not its colour, as both cascades are off.
        // Hidden is passed as false, so a hidden stencil adds no steps even when hidden nodes are
        // being numbered.
        if (Node* stencil = static_cast<ClippingNode*>(node)->getStencil())
            walk(stencil, world, Color4B(), false, false, true, z, false, sink);
        sink(node, world, color, z, kClipContent);
    }

    const std::vector<Node*>& children = node->getChildren();
    // These are this node's flags: they decide whether its colour reaches its children, while the
    // parameters decide what reached the node itself.
    const bool cc = node->isCascadeColorEnabled(), co = node->isCascadeOpacityEnabled();
    size_t i = 0;
    // Relies on children being sorted by local z, since it stops at the first one not below zero.
    // With -2, -1, 0, 3 the first two come before the node and the others after it.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        walk(children[i], world, color, cc, co, innerGrouped, z, includeHidden, sink);
    sink(node, world, color, z, kDraw);
    if (clip == Node::ClipMode::Scissor) sink(node, world, color, z, kScissorBegin);
    for (; i < children.size(); ++i)
        walk(children[i], world, color, cc, co, innerGrouped, z, includeHidden, sink);
    if (clip == Node::ClipMode::Scissor) sink(node, world, color, z, kScissorEnd);
    if (clip == Node::ClipMode::Stencil) sink(node, world, color, z, kClipEnd);
}

size_t Director::drawSpriteRow(const std::vector<Node*>& children, size_t i,
                               const AffineTransform& world, Color4B color, bool cc, bool co) {
    // Most layers only move what they hold (no scale or turn of their own): a child's world is
    // then its own transform shifted, the same values the full product gives.
    const bool shiftOnly = world.a == 1.0f && world.b == 0.0f && world.c == 0.0f && world.d == 1.0f;
    const bool ownColor = !cc && !co;
    if (shiftOnly) {
        return ownColor ? drawSpriteRowAs<true, true>(children, i, world, color, cc, co)
                        : drawSpriteRowAs<true, false>(children, i, world, color, cc, co);
    }
    return ownColor ? drawSpriteRowAs<false, true>(children, i, world, color, cc, co)
                    : drawSpriteRowAs<false, false>(children, i, world, color, cc, co);
}

template <bool kShiftOnly, bool kOwnColor>
size_t Director::drawSpriteRowAs(const std::vector<Node*>& children, size_t i,
                                 const AffineTransform& world, Color4B color, bool cc, bool co) {
    // Everything the loop keeps is a local of its own (the row's place, its run, the layer's
    // transform), so it stays in registers: nothing in the loop takes an address of them.
    const size_t count = children.size();
    Node* const* const nodes = children.data();
    Quad* const first = drawList_.quads.claim(count - i);
    Quad* at = first;
    Quad* runBegin = first;
    const Texture* runTexture = nullptr;
    uint64_t runBlend = 0;
    size_t command = 0;
    const float wtx = world.tx, wty = world.ty;
    for (; i < count; ++i) {
        // Big flat layers: fetch a sibling a few ahead while this one draws.
        if (i + 8 < count) prefetchNode(nodes[i + 8]);
        Node* child = nodes[i];
        if (!child->rowQuad_) break;
        if (!child->visible_) continue;
        const auto* sprite = static_cast<const Sprite*>(child);
        const Node::QuadLook& quad = child->quadLook_;
        const Texture* t = quad.texture;
        if (!t) continue;
        const uint64_t blendBits = quad.blend;
        if (t != runTexture || blendBits != runBlend) [[unlikely]] {
            // The first sprite always starts a run: no texture is nullptr.
            if (runTexture) drawList_.endQuadRun(command, static_cast<size_t>(at - runBegin));
            command = drawList_.startQuadRun(at, t, stove::bitCast<BlendFunc>(blendBits));
            runBegin = at;
            runTexture = t;
            runBlend = blendBits;
        }
        // The translation as it was worked out (reading back a fresh store would stall), the
        // rest read in place.
        const Vec2 shift = child->currentTranslation();
        const PackedColor look = kOwnColor ? PackedColor::fromBits(child->lookBits())
                                           : PackedColor(mix(child->look_, color, cc, co));
        Quad& q = *at++;
        if constexpr (kShiftOnly) {
            sprite->writeQuad(q, Vec2(shift.x + wtx, shift.y + wty), child->edges_, look);
        } else {
            const Node::Shape& local = child->shape_;
            const AffineTransform own{local.a, local.b, local.c, local.d, shift.x, shift.y};
            sprite->writeQuad(q, world * own, look);
        }
    }
    if (runTexture) drawList_.endQuadRun(command, static_cast<size_t>(at - runBegin));
    drawList_.quads.resizeTo(at);
    return i;
}

Director::ListMark Director::markList() const {
    ListMark m;
    m.quads = static_cast<uint32_t>(drawList_.quads.size());
    m.vertices = static_cast<uint32_t>(drawList_.vertices.size());
    m.indices = static_cast<uint32_t>(drawList_.indices.size());
    m.commands = static_cast<uint32_t>(drawList_.commands.size());
    m.lastQuads = m.commands ? drawList_.commands.back().quadCount : 0;
    m.lastIndices = m.commands ? drawList_.commands.back().indexCount : 0;
    return m;
}

void Director::keep(DrawRecord& r, const ListMark& from) const {
    const DrawList& l = drawList_;
    r.frame = frame_;
    r.quadBegin = from.quads;
    r.quadEnd = static_cast<uint32_t>(l.quads.size());
    r.vertexBegin = from.vertices;
    r.vertexEnd = static_cast<uint32_t>(l.vertices.size());
    r.indexBegin = from.indices;
    r.indexEnd = static_cast<uint32_t>(l.indices.size());
    r.commandBegin = from.commands;
    r.commandEnd = static_cast<uint32_t>(l.commands.size());
    r.leadQuads = r.leadIndices = 0;
    r.leadTexture = nullptr;
    if (from.commands != 0) {
        const DrawCommand& before = l.commands[from.commands - 1];
        r.leadQuads = before.quadCount - from.lastQuads;
        r.leadIndices = before.indexCount - from.lastIndices;
        r.leadTexture = before.texture;
        r.leadBlend = before.blend;
    }
}

namespace {
// Bit for bit (a copy must be what a fresh draw writes, signed zeros included).
bool sameBits(const AffineTransform& a, const AffineTransform& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A command of the record's stretch as it lands on the new list: cut to the stretch (the last
// one may have gone on with records drawn after it) and its offsets moved to the new list's.
DrawCommand moved(DrawCommand c, uint32_t quadEnd, uint32_t indexEnd, uint32_t quadShift,
                  uint32_t indexShift) {
    if (c.quadCount != 0) c.quadCount = std::min(c.quadCount, quadEnd - c.firstQuad);
    if (c.indexCount != 0) c.indexCount = std::min(c.indexCount, indexEnd - c.firstIndex);
    c.firstIndex += indexShift;
    // An indexed command made by the list keeps first quad 0; runs and markers say where the
    // records stood.
    if (c.type != DrawCommandType::Triangles || c.quadCount != 0) c.firstQuad += quadShift;
    return c;
}
}  // namespace

void Director::copyKept(const DrawRecord& r) {
    const DrawList& from = lastList_;
    DrawList& to = drawList_;
    // Unsigned wrap-around makes these plain shifts either way.
    const auto quadShift = static_cast<uint32_t>(to.quads.size()) - r.quadBegin;
    const auto vertexShift = static_cast<uint32_t>(to.vertices.size()) - r.vertexBegin;
    const auto indexShift = static_cast<uint32_t>(to.indices.size()) - r.indexBegin;
    const uint32_t firstQuad = r.quadBegin + quadShift, firstIndex = r.indexBegin + indexShift;

    const size_t quads = r.quadEnd - r.quadBegin;
    Quad* q = to.quads.claim(quads);
    if (quads) std::memcpy(static_cast<void*>(q), &from.quads[r.quadBegin], quads * sizeof(Quad));
    to.quads.resizeTo(q + quads);
    to.vertices.insert(to.vertices.end(), from.vertices.begin() + r.vertexBegin,
                       from.vertices.begin() + r.vertexEnd);
    const size_t at = to.indices.size();
    to.indices.resize(at + (r.indexEnd - r.indexBegin));
    for (uint32_t i = r.indexBegin; i < r.indexEnd; ++i)
        to.indices[at + (i - r.indexBegin)] = from.indices[i] + vertexShift;

    // The stretch's first records join the command before them as a fresh draw would join them:
    // the lead (which joined the one before last time), or else the first command.
    auto join = [&to](DrawCommand c) {
        if (!to.commands.empty() && c.type == DrawCommandType::Triangles) {
            DrawCommand& last = to.commands.back();
            const bool same = last.texture == c.texture && last.blend == c.blend;
            if (same && c.quadCount != 0 && last.quadCount != 0) {
                last.quadCount += c.quadCount;
                return;
            }
            if (same && c.quadCount == 0 && last.type == DrawCommandType::Triangles &&
                last.quadCount == 0) {
                last.indexCount += c.indexCount;
                return;
            }
        }
        to.commands.push_back(c);
    };
    uint32_t c = r.commandBegin;
    if (r.leadQuads != 0 || r.leadIndices != 0) {
        DrawCommand lead;
        lead.texture = r.leadTexture;
        lead.blend = r.leadBlend;
        lead.firstIndex = firstIndex;
        lead.indexCount = r.leadIndices;
        lead.firstQuad = r.leadQuads != 0 ? firstQuad : 0;
        lead.quadCount = r.leadQuads;
        join(lead);
    } else if (c < r.commandEnd) {
        join(moved(from.commands[c++], r.quadEnd, r.indexEnd, quadShift, indexShift));
    }
    for (; c < r.commandEnd; ++c) to.commands.push_back(moved(from.commands[c], r.quadEnd, r.indexEnd, quadShift, indexShift));
}

Director::DrawRecord& Director::recordFor(Node* node) {
    const auto slot = node->drawSlot_;
    if (slot >= 0 && static_cast<size_t>(slot) < records_.size() &&
        records_[static_cast<size_t>(slot)].node == node)
        return records_[static_cast<size_t>(slot)];
    if (freeRecords_.empty()) {
        node->drawSlot_ = static_cast<int32_t>(records_.size());
        records_.emplace_back();
    } else {
        node->drawSlot_ = freeRecords_.back();
        freeRecords_.pop_back();
    }
    DrawRecord& r = records_[static_cast<size_t>(node->drawSlot_)];
    r = DrawRecord{};
    r.node = node;
    return r;
}

void Director::forgetKeptDrawing() {
    drawList_.clear();
    lastList_.clear();
    frame_ = lastFrame_ = 0;
    lastWasTreeOnly_ = false;
}

bool Director::drawTree(Node* node, const AffineTransform& parentWorld, Color4B parentColor,
                        bool cascadeColor, bool cascadeOpacity) {
    if (!node->visible_) return false;
    if (node->children_.empty()) [[unlikely]] {
        drawTreeAfresh(node, parentWorld, parentColor, cascadeColor, cascadeOpacity);
        return false;
    }
    DrawRecord& r = recordFor(node);
    const ListMark mark = markList();
    // Nothing under the node changed since it drew the last frame, and it is drawn from the same
    // place with the same colour: what it drew then is what it would draw now.
    const bool same = node->changedAt_ != Node::drawEpoch() && r.frame == lastFrame_ &&
                      lastFrame_ != 0 && sameBits(r.parentWorld, parentWorld) &&
                      r.parentColor == parentColor && r.cascadeColor == cascadeColor &&
                      r.cascadeOpacity == cascadeOpacity;
    if (same) {
        copyKept(r);
    } else {
        drawTreeAfresh(node, parentWorld, parentColor, cascadeColor, cascadeOpacity);
        // The record may have moved while the subtree drew (new slots for its nodes).
    }
    DrawRecord& kept = recordFor(node);
    kept.parentWorld = parentWorld;
    kept.parentColor = parentColor;
    kept.cascadeColor = cascadeColor;
    kept.cascadeOpacity = cascadeOpacity;
    keep(kept, mark);
    return same;
}

void Director::drawTreeAfresh(Node* node, const AffineTransform& parentWorld, Color4B parentColor,
                              bool cascadeColor, bool cascadeOpacity) {
    if (node->clipMode_ != Node::ClipMode::None) [[unlikely]] {
        auto draw = [this](Node* n, const AffineTransform& w, Color4B c, float, uint8_t kind) {
            emit(n, w, c, kind);
        };
        walk(node, parentWorld, parentColor, cascadeColor, cascadeOpacity, false, 0.0f, false,
             draw);
        return;
    }
    DrawContext ctx{drawList_, parentWorld * node->getNodeToParentTransform(),
                    mix(node->look_, parentColor, cascadeColor, cascadeOpacity)};
    const std::vector<Node*>& children = node->getChildren();
    if (children.empty()) {
        node->draw(ctx);
        return;
    }
    const AffineTransform world = ctx.world;
    const Color4B color = ctx.color;
    const bool cc = node->cascadeColor_, co = node->cascadeOpacity_;
    const size_t count = children.size();
    size_t i = 0;
    for (; i < count && children[i]->localZ_ < 0; ++i) drawTree(children[i], world, color, cc, co);
    node->draw(ctx);
    // The children that have none of their own (most of a busy layer: sprites) are drawn here,
    // without a call of their own; the rest recurse.
    DrawContext leaf{drawList_, world, color};
    for (; i < count; ++i) {
        // The sprites among the children go into one row of quad records; anything else that
        // draws ends the row first.
        i = drawSpriteRow(children, i, world, color, cc, co);
        if (i == count) break;
        Node* child = children[i];
        if (!child->children_.empty() || child->clipMode_ != Node::ClipMode::None) {
            drawTree(child, world, color, cc, co);
            continue;
        }
        if (!child->visible_) continue;
        leaf.world = world * child->getNodeToParentTransform();
        leaf.color = mix(child->look_, color, cc, co);
        child->draw(leaf);
    }
}

// Turns one step into draw list entries. Begin and end markers are not matched here; they pair up
// only because the steps arrive in walk's order.
void Director::emit(Node* node, const AffineTransform& world, Color4B color, uint8_t kind) {
    switch (kind) {
        case kDraw: {
            DrawContext ctx{drawList_, world, color};
            node->draw(ctx);
            break;
        }
        case kClipBegin: {
            auto* c = static_cast<ClippingNode*>(node);
            drawList_.addMarker(DrawCommandType::ClipBegin, c->isInverted(),
                                c->getAlphaThreshold());
            break;
        }
        case kClipContent:
            drawList_.addMarker(DrawCommandType::ClipContent);
            break;
        case kClipEnd:
            drawList_.addMarker(DrawCommandType::ClipEnd);
            break;
        case kScissorBegin:
            // The rectangle runs from the node's origin to its content size and is mapped by its
            // world transform.
            drawList_.addScissor(world.apply(Rect(Vec2(), node->getContentSize())));
            break;
        case kScissorEnd:
            drawList_.addMarker(DrawCommandType::ScissorEnd);
            break;
    }
}

namespace {
// seq is unique, so an unstable in-place sort gives the stable order without allocating.
template <class Items>
void sortByGlobalZ(Items& items) {
    // Lower z is drawn first. Steps with (z, seq) of (0,0), (1,1), (0,2) come out as (0,0), (0,2),
    // (1,1).
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        if (a.globalZ != b.globalZ) return a.globalZ < b.globalZ;
        return a.seq < b.seq;
    });
}
}  // namespace

void Director::assignDrawOrder(Node* root) {
    if (!root) return;
    // Shares items_ and seq_ with drawFrame, so it must not be called from a node's draw while
    // drawFrame loops over the sorted list.
    items_.clear();
    seq_ = 0;
    auto record = [this](Node* n, const AffineTransform& w, Color4B c, float z, uint8_t kind) {
        items_.push_back({n, w, c, z, seq_++, kind});
    };
    walk(root, AffineTransform(), Color4B(), false, false, false, 0.0f, true, record);
    sortByGlobalZ(items_);
    uint32_t n = 0;
    // Only draw steps count, so a clipping node gets one number despite its markers. Numbers start
    // at 1 and grow towards the top: with children at local z -1 and 0, the first child gets 1,
    // the parent 2 and the second child 3.
    for (const Item& it : items_)
        if (it.kind == kDraw) it.node->drawOrder_ = ++n;
}

void Director::drawFrame() {
    // This frame's list is made in the buffers of the one before last; the last stays for the
    // stretches this one copies from it.
    drawList_.swap(lastList_);
    drawList_.clear();
    lastFrame_ = frame_;
    frame_ = ++drawnFrames_;
    bool treeOnly = false, copiedWhole = false;
    Scene* shown = running_;
    float overlay = 0.0f;
    if (inTransition_) {
        // Out to the colour over the first half, in from it over the second.
        float half = fadeTime_ * 0.5f;
        if (fadeElapsed_ < half && outgoing_) {
            shown = outgoing_;
            overlay = half > 0.0f ? fadeElapsed_ / half : 1.0f;
        } else {
            overlay = half > 0.0f ? 1.0f - (fadeElapsed_ - half) / half : 0.0f;
        }
    }
    if (shown && Node::liftedCount() == 0) {
        // Tree order is drawing order: draw while walking.
        copiedWhole = drawTree(shown, AffineTransform(), Color4B(), false, false);
        treeOnly = true;
    } else if (shown) {
        items_.clear();
        seq_ = 0;
        auto record = [this](Node* n, const AffineTransform& w, Color4B c, float z, uint8_t kind) {
            items_.push_back({n, w, c, z, seq_++, kind});
        };
        walk(shown, AffineTransform(), Color4B(), false, false, false, 0.0f, false, record);
        sortByGlobalZ(items_);
        for (const Item& it : items_) emit(it.node, it.world, it.color, it.kind);
    }
    if (overlay > 0.0f) {
        Vec2 corners[4] = {
            {0, 0}, {logical_.width, 0}, {logical_.width, logical_.height}, {0, logical_.height}};
        auto a = static_cast<uint8_t>(std::clamp(overlay, 0.0f, 1.0f) * 255.0f + 0.5f);
        drawList_.addSolidQuad(corners, Color4B(fadeColor_, a));
        treeOnly = false;
    }
    // The scene copied whole (its stretch of the last list was all of that list) onto a list
    // that holds nothing else: the list is the last one again.
    drawList_.sameAsLastFrame = copiedWhole && treeOnly && lastWasTreeOnly_;
    lastWasTreeOnly_ = treeOnly;
    if (screenNotDrawn_ && shown == running_) {
        // Laying a screen out opens a font face for every size its shrinking labels tried; its
        // lines are made now, so the faces close before its pictures upload, and the ones that
        // changing text needs open again then.
        screenNotDrawn_ = false;
        fontCache().closeFonts();
    }
    renderer_->render(drawList_, viewport_);
    // Changes from here on are the next frame's.
    Node::nextDrawEpoch();
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

// ---- Release pool ----------------------------------------------------------------------------

void Director::poolAdd(Node* node) {
    // poolSlot_ is the node's index in pool_, negative when it is not there. A second add is
    // ignored, so a node cannot be listed, and deleted, twice.
    if (node->poolSlot_ >= 0) return;
    node->poolSlot_ = static_cast<int32_t>(pool_.size());
    pool_.push_back(node);
}

void Director::poolRemove(Node* node) {
    if (node->poolSlot_ < 0) return;
    // The slot is emptied, not erased, because erasing would shift the nodes behind it and make
    // their stored indexes wrong.
    pool_[static_cast<size_t>(node->poolSlot_)] = nullptr;
    node->poolSlot_ = -1;
}

void Director::drainPool() {
    // Deleting a node deletes its subtree, whose members clear their own slots.
    for (size_t i = 0; i < pool_.size(); ++i) {
        Node* n = pool_[i];
        if (!n) continue;
        // Cleared before the delete, so that a poolRemove for this node during its destruction
        // finds nothing to do.
        pool_[i] = nullptr;
        n->poolSlot_ = -1;
        // Ownership is judged now, not when the node was added: one that has since gained a
        // parent, been retained or been run again just leaves the pool.
        bool owned = n->getParent() || n->getRetainCount() > 0 || n == running_ || n == outgoing_ ||
                     n->isRunning();
        if (!owned) delete n;
    }
    pool_.clear();
}

// ---- Node host -------------------------------------------------------------------------------

// The director is made on first use, by the first node if need be.
const bool Director::nodeHostInstalled_ =
    (installNodeHost([]() -> NodeHost& { return director(); }), true);

void Director::releaseAtFrameEnd(Node* node) {
    poolAdd(node);
}

void Director::forget(Node* node) {
    poolRemove(node);
    if (node->drawSlot_ >= 0 && static_cast<size_t>(node->drawSlot_) < records_.size() &&
        records_[static_cast<size_t>(node->drawSlot_)].node == node) {
        records_[static_cast<size_t>(node->drawSlot_)] = DrawRecord{};
        freeRecords_.push_back(node->drawSlot_);
    }
    node->drawSlot_ = -1;
    scheduler_.unscheduleAll(node);
    actions_.removeAll(node);
    events_.removeListenersFor(node);
}

// Unlike forget, this leaves the pool slot alone: a node already waiting for release must still be
// found by drainPool.
void Director::cleanup(Node* node) {
    actions_.removeAll(node);
    scheduler_.unscheduleAll(node);
    events_.removeListenersFor(node);
}

void Director::scheduleUpdate(Node* node) {
    scheduler_.scheduleUpdate(node);
}
void Director::unscheduleUpdate(Node* node) {
    scheduler_.unscheduleUpdate(node);
}
void Director::schedule(Node* node, const std::string& key, ScheduleCallback cb, float interval,
                        unsigned repeat, float delay) {
    scheduler_.schedule(node, key, std::move(cb), interval, repeat, delay);
}
void Director::unschedule(Node* node, const std::string& key) {
    scheduler_.unschedule(node, key);
}
void Director::unscheduleAll(Node* node) {
    scheduler_.unscheduleAll(node);
}
bool Director::isScheduled(const Node* node, const std::string& key) const {
    return scheduler_.isScheduled(node, key);
}

// Ownership moves to the manager; the returned pointer is only a handle and must not be used once
// the action has been dropped.
Action* Director::addAction(Node* node, std::unique_ptr<Action>&& action) {
    return actions_.add(node, std::move(action));
}
void Director::removeAction(Action* action) {
    actions_.remove(action);
}
void Director::removeAllActions(Node* node) {
    actions_.removeAll(node);
}
void Director::removeActionByTag(Node* node, int tag) {
    actions_.removeByTag(node, tag);
}
Action* Director::getActionByTag(const Node* node, int tag) const {
    return actions_.getByTag(node, tag);
}

TouchListener* Director::addTouchListener(Node* node) {
    return events_.addTouchListener(node);
}
KeyListener* Director::addKeyListener(Node* node) {
    return events_.addKeyListener(node);
}
void Director::removeTouchListener(TouchListener* listener) {
    events_.removeTouchListener(listener);
}
void Director::removeKeyListener(KeyListener* listener) {
    events_.removeKeyListener(listener);
}

// ---- Screen fit ------------------------------------------------------------------------------

void Director::setFrameSize(int w, int h) {
    // At least one pixel, so the scale never becomes zero and pixelsToLogical can divide by it.
    frameW_ = std::max(1, w);
    frameH_ = std::max(1, h);
    updateViewport();
}

void Director::setLogicalSize(float w, float h) {
    logical_ = Size(std::max(1.0f, w), std::max(1.0f, h));
    updateViewport();
}

Size Director::getFrameSize() const {
    return Size(static_cast<float>(frameW_), static_cast<float>(frameH_));
}

void Director::updateViewport() {
    // The smaller ratio makes the whole logical area fit. For 1920 x 1080 and 1136 x 640 it is
    // min(1.690, 1.6875) = 1.6875; the area is then 1917 pixels wide, leaving an offset of 1.5 on
    // each side and none above or below.
    float scale = std::min(static_cast<float>(frameW_) / logical_.width,
                           static_cast<float>(frameH_) / logical_.height);
    viewport_.framePixelsWide = frameW_;
    viewport_.framePixelsHigh = frameH_;
    viewport_.scale = scale;
    viewport_.logicalSize = logical_;
    viewport_.offsetPixels = Vec2((static_cast<float>(frameW_) - logical_.width * scale) * 0.5f,
                                  (static_cast<float>(frameH_) - logical_.height * scale) * 0.5f);
}

// Flips y as well: with those numbers, pixel (1.5, 0) becomes (0, 640). Touches in the side bars
// are not clamped, so pixel x 0 gives about -0.89.
Vec2 Director::pixelsToLogical(Vec2 px) const {
    return Vec2((px.x - viewport_.offsetPixels.x) / viewport_.scale,
                logical_.height - (px.y - viewport_.offsetPixels.y) / viewport_.scale);
}

Vec2 Director::logicalToPixels(Vec2 p) const {
    return viewport_.toPixels(p);
}

// ---- Input -----------------------------------------------------------------------------------

void Director::queueTouch(int id, TouchPhase phase, float xPixels, float yPixels) {
    QueuedInput in;
    in.id = id;
    in.phase = phase;
    in.pixels = Vec2(xPixels, yPixels);
    input_.push_back(in);
}

// Keys and touches share one queue, so they are dispatched in the order the host sent them.
void Director::queueKeyRelease(KeyCode key) {
    QueuedInput in;
    in.key = true;
    in.keyCode = key;
    input_.push_back(in);
}

// ---- Reset -----------------------------------------------------------------------------------

void Director::reset() {
    events_.clear();
    input_.clear();
    inputSwap_.clear();
    Scene* scenes[2] = {outgoing_, running_};
    outgoing_ = running_ = nullptr;
    inTransition_ = false;
    screenNotDrawn_ = false;
    for (Scene* s : scenes) {
        if (!s) continue;
        if (s->isRunning()) s->exitTree();
    }
    scheduler_.clear();
    actions_.clear();
    for (Scene* s : scenes)
        if (s) delete s;
    // Detached nodes nobody holds; deleting may free more slots, so loop until quiet.
    for (size_t i = 0; i < pool_.size(); ++i) {
        Node* n = pool_[i];
        if (!n) continue;
        pool_[i] = nullptr;
        n->poolSlot_ = -1;
        if (!n->getParent() && n->getRetainCount() == 0) delete n;
    }
    pool_.clear();
    scheduler_.clear();
    actions_.clear();
    events_.clear();
    forgetKeptDrawing();
    items_.clear();
    paused_ = false;
    drawing_ = true;
    frames_ = 0;
    totalTime_ = 0.0;
    fadeTime_ = fadeElapsed_ = 0.0f;
    interval_ = 1.0f / 60.0f;
    frameW_ = 1136;
    frameH_ = 640;
    logical_ = Size(1136.0f, 640.0f);
    updateViewport();
}

}  // namespace stove
