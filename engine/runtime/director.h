// The director: runs the scene, owns the clock and the managers, fits the logical resolution
// into the window, and is the only way time enters the game:
//
//   tick(dt): queued input  ->  scheduler (updates, then timers)  ->  actions  ->  transition
//             ->  draw (through the renderer)  ->  release of removed and never-added nodes
//
// Screen fit: the host gives the window size in pixels (setFrameSize); the game sets the logical
// resolution W x H (setLogicalSize). The logical area is scaled uniformly to fit the window and
// centred; touches arrive in window pixels (y down) and are converted to logical points.
//
// Nodes reach the pool, the scheduler, the action manager and the event dispatcher through the
// NodeHost the director implements and installs (scene/node_host.h); the frame never goes
// through it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/renderer.h"
#include "core/math.h"
#include "runtime/action_manager.h"
#include "runtime/event_dispatcher.h"
#include "runtime/scheduler.h"
#include "scene/node_host.h"

namespace stove {

class Node;
class Scene;

class Director final : private NodeHost {
public:
    Director();
    ~Director();

    // ---- Scenes ------------------------------------------------------------------------------
    // Runs the first scene (or replaces the running one at once).
    void runWithScene(Scene* scene);
    // Replaces the running scene with a fade through `color` lasting `seconds` (0: at once). The
    // incoming scene is entered when the fade starts and takes touches when it ends; the outgoing
    // one takes no touches from the start and is torn down at the end. A replace during a fade
    // finishes that fade first.
    void replaceScene(Scene* scene, float seconds = 0.0f, Color3B color = colors::kBlack);
    // The scene being shown (the incoming one during a fade); nullptr before the first.
    Scene* getRunningScene() const { return running_; }
    bool isInTransition() const { return inTransition_; }

    // ---- Time --------------------------------------------------------------------------------
    void tick(float dt);
    // Stops the clock: no updates, timers, actions or fades advance; input and drawing go on.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // The host's frame interval (seconds); the game may set it, the host reads it.
    void setAnimationInterval(float seconds) { interval_ = seconds; }
    float getAnimationInterval() const { return interval_; }
    uint64_t getFrameCount() const { return frames_; }
    // Seconds ticked while not paused.
    double getTotalTime() const { return totalTime_; }

    // ---- Screen fit --------------------------------------------------------------------------
    void setFrameSize(int widthPixels, int heightPixels);
    void setLogicalSize(float width, float height);
    Size getFrameSize() const;
    // W x H.
    Size getWinSize() const { return logical_; }
    Size getVisibleSize() const override { return logical_; }
    Vec2 getVisibleOrigin() const { return {}; }
    const Viewport& getViewport() const { return viewport_; }
    Vec2 pixelsToLogical(Vec2 pixels) const;
    Vec2 logicalToPixels(Vec2 point) const;

    // ---- Input from the host -----------------------------------------------------------------
    // Window pixels, y down; dispatched at the start of the next tick.
    void queueTouch(int id, TouchPhase phase, float xPixels, float yPixels);
    void queueKeyRelease(KeyCode key);

    // ---- Managers and backends ---------------------------------------------------------------
    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }
    EventDispatcher& getEventDispatcher() { return events_; }
    // nullptr installs a NullRenderer.
    void setRenderer(std::unique_ptr<Renderer> renderer);
    Renderer& getRenderer() { return *renderer_; }
    // The last frame's draw list (tests look at what was drawn).
    const DrawList& getDrawList() const { return drawList_; }
    // Off when nobody watches (a bot-played run without a window): ticks walk no tree for
    // drawing, fill no draw list and hand the renderer nothing. On again after reset().
    void setDrawing(bool on) {
        drawing_ = on;
        if (!on) forgetKeptDrawing();
    }
    bool isDrawing() const { return drawing_; }

    // Tears everything down: scenes, nodes, timers, actions, listeners, queued input. Used at
    // shutdown and between tests.
    void reset();

    // True while inside tick() (actions started now get their first step without time).
    bool isTicking() const { return ticking_; }

    // Engine bookkeeping for the release pool; not for game code.
    void poolAdd(Node* node);
    void poolRemove(Node* node);
    // Numbers every node of the tree in drawing order (hidden ones included) into drawOrder_,
    // for touch priority.
    void assignDrawOrder(Node* root);

private:
    // ---- NodeHost ----------------------------------------------------------------------------
    void releaseAtFrameEnd(Node* node) override;
    void forget(Node* node) override;
    void cleanup(Node* node) override;
    void scheduleUpdate(Node* node) override;
    void unscheduleUpdate(Node* node) override;
    void schedule(Node* node, const std::string& key, ScheduleCallback cb, float interval,
                  unsigned repeat, float delay) override;
    void unschedule(Node* node, const std::string& key) override;
    void unscheduleAll(Node* node) override;
    bool isScheduled(const Node* node, const std::string& key) const override;
    Action* addAction(Node* node, std::unique_ptr<Action>&& action) override;
    void removeAction(Action* action) override;
    void removeAllActions(Node* node) override;
    void removeActionByTag(Node* node, int tag) override;
    Action* getActionByTag(const Node* node, int tag) const override;
    TouchListener* addTouchListener(Node* node) override;
    KeyListener* addKeyListener(Node* node) override;
    void removeTouchListener(TouchListener* listener) override;
    void removeKeyListener(KeyListener* listener) override;
    // Installs director() as the nodes' host before any node is made.
    static const bool nodeHostInstalled_;

    struct QueuedInput {
        bool key = false;
        int id = 0;
        TouchPhase phase = TouchPhase::Began;
        Vec2 pixels;
        KeyCode keyCode = KeyCode::Back;
    };
    void finishTransition();
    void tearDown(Scene* scene);
    void drawFrame();
    // Walks the tree in drawing order, handing each draw step to the sink.
    template <class Sink>
    void walk(Node* node, const AffineTransform& parentWorld, Color4B parentColor,
              bool cascadeColor, bool cascadeOpacity, bool grouped, float groupZ,
              bool includeHidden, Sink& sink);
    void emit(Node* node, const AffineTransform& world, Color4B color, uint8_t kind);
    // Draws the sprites among `children` from `i` on (those with no children and no clip) as
    // one row of quad records; returns the index of the first child it did not draw.
    size_t drawSpriteRow(const std::vector<Node*>& children, size_t i, const AffineTransform& world,
                         Color4B color, bool cc, bool co);
    // The same for a layer that only moves what it holds (kShiftOnly) and passes no colour
    // down (kOwnColor): each case its own loop, with nothing of the other cases in it.
    template <bool kShiftOnly, bool kOwnColor>
    size_t drawSpriteRowAs(const std::vector<Node*>& children, size_t i,
                           const AffineTransform& world, Color4B color, bool cc, bool co);
    // The common frame (no lifted nodes): draws while walking, clipping subtrees through walk.
    // A node with children whose subtree did not change since the last frame, drawn from the
    // same place with the same colour, copies what it drew then instead (see DrawRecord).
    // Returns whether it copied.
    bool drawTree(Node* node, const AffineTransform& parentWorld, Color4B parentColor,
                  bool cascadeColor, bool cascadeOpacity);
    void drawTreeAfresh(Node* node, const AffineTransform& parentWorld, Color4B parentColor,
                        bool cascadeColor, bool cascadeOpacity);

    // What a subtree drew in a frame: its stretch of each buffer of that frame's list, what it
    // was drawn from (its parent's world, colour and cascades), and how its first records
    // joined the command before them. Kept for nodes with children, one slot each.
    struct DrawRecord {
        const Node* node = nullptr;
        uint64_t frame = 0;  // the drawn frame whose list holds the stretch (0: none)
        AffineTransform parentWorld;
        Color4B parentColor;
        bool cascadeColor = false, cascadeOpacity = false;
        uint32_t quadBegin = 0, quadEnd = 0, vertexBegin = 0, vertexEnd = 0;
        uint32_t indexBegin = 0, indexEnd = 0, commandBegin = 0, commandEnd = 0;
        // Records or indices that went into the command before the stretch (the one whose
        // texture and blend these are).
        uint32_t leadQuads = 0, leadIndices = 0;
        const Texture* leadTexture = nullptr;
        BlendFunc leadBlend;
    };
    // Where the list stood before a subtree drew.
    struct ListMark {
        uint32_t quads, vertices, indices, commands, lastQuads, lastIndices;
    };
    ListMark markList() const;
    void keep(DrawRecord& record, const ListMark& from) const;
    // Copies the record's stretch of the last frame's list onto this one's.
    void copyKept(const DrawRecord& record);
    DrawRecord& recordFor(Node* node);
    // Forgets every kept stretch (the lists are emptied).
    void forgetKeptDrawing();
    void drainPool();
    void updateViewport();

    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher events_;
    std::unique_ptr<Renderer> renderer_;
    DrawList drawList_;
    // The list of the frame before, which kept stretches are copied from.
    DrawList lastList_;
    uint64_t drawnFrames_ = 0;
    // The drawn frame each list holds (0: none that kept stretches may refer to).
    uint64_t frame_ = 0, lastFrame_ = 0;
    // The last frame's list was its scene's alone (no fade over it).
    bool lastWasTreeOnly_ = false;
    std::vector<DrawRecord> records_;
    std::vector<int32_t> freeRecords_;
    struct Item {
        Node* node;
        AffineTransform world;
        Color4B color;
        float globalZ;
        uint32_t seq;
        uint8_t kind;  // 0 draw, 1 clip begin, 2 clip content, 3 clip end, 4 scissor begin, 5 end
    };
    std::vector<Item> items_;
    std::vector<QueuedInput> input_;
    std::vector<QueuedInput> inputSwap_;
    std::vector<Node*> pool_;

    Scene* running_ = nullptr;
    Scene* outgoing_ = nullptr;
    bool inTransition_ = false;
    // A scene was torn down: once its nodes are gone, the textures only it used and the open
    // fonts are let go.
    bool screenLeft_ = false;
    // A scene became the running one and has not been drawn yet: after its first frame's walk
    // (its labels' lines made) the fonts close, before the renderer uploads its pictures.
    bool screenNotDrawn_ = false;
    uint32_t seq_ = 0;
    float fadeTime_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    Color3B fadeColor_;

    bool paused_ = false;
    bool ticking_ = false;
    bool drawing_ = true;
    float interval_ = 1.0f / 60.0f;
    uint64_t frames_ = 0;
    double totalTime_ = 0.0;

    int frameW_ = 1136, frameH_ = 640;
    Size logical_{1136.0f, 640.0f};
    Viewport viewport_;
};

Director& director();

}  // namespace stove
