// The engine's rules for its callers: each broken one stops a checked build with the rule named,
// and in a release build is refused with its log line, leaving the tree as it was.
#include <functional>
#include <string>

#include "engine_fixture.h"
#include "harness/broken_rule.h"
#include "runtime/director.h"
#include "scene/clipping_node.h"
#include "scene/node.h"
#include "scene/progress_timer.h"
#include "scene/sprite.h"

using namespace stove;

// Runs a table of forbidden calls through expectBrokenRule, one rule at a time. Each case builds
// its own nodes, makes the bad call and returns a closure that checks what the refusal left
// behind. The loop keeps that closure and runs it together with a search of the log for the rule's
// text.
TEST_F(EngineTest, EachBrokenRuleStopsACheckedBuildAndIsRefusedInARelease) {
    struct Case {
        // Serves as trace label, expected rule and log search text, so it must match the engine's
        // wording.
        const char* rule;
        // Sets the fault up and makes the call; returns the check of the refusal.
        std::function<std::function<void()>()> breakIt;
    };
    const Case cases[] = {
        {"addChild would make a cycle",
         [&] {
             Node* root = Node::create();
             Node* child = Node::create();
             root->addChild(child);
             child->addChild(root);
             // Captured by value because the local pointers are gone once breakIt returns, before
             // the check runs.
             return std::function<void()>([=, this] {
                 EXPECT_EQ(root->getParent(), nullptr);
                 EXPECT_EQ(child->getChildren().size(), 0u);
             });
         }},
        {"release without retain",
         [&] {
             Node* n = Node::create();
             scene->addChild(n);
             n->release();
             return std::function<void()>([=, this] {
                 // A node held only by its parent reads 0, so the release above had no retain to
                 // undo.
                 EXPECT_EQ(n->getRetainCount(), 0);
                 EXPECT_EQ(n->getParent(), scene);
             });
         }},
        {"its sprite must not have a parent",
         [&] {
             Sprite* shown = Sprite::create("box40.png");
             scene->addChild(shown);
             ProgressTimer* timer = ProgressTimer::create(shown);
             return std::function<void()>([=, this] {
                 EXPECT_EQ(timer->getSprite(), nullptr);
                 EXPECT_EQ(shown->getParent(), scene);
             });
         }},
        {"its stencil must not have a parent",
         [&] {
             Sprite* shown = Sprite::create("box40.png");
             scene->addChild(shown);
             ClippingNode* clip = ClippingNode::create(shown);
             return std::function<void()>([=, this] {
                 EXPECT_EQ(clip->getStencil(), nullptr);
                 EXPECT_EQ(shown->getParent(), scene);
             });
         }},
        {"tick called from inside a tick",
         [&] {
             const uint64_t before = director().getFrameCount();
             // With no delay the callback runs during h.step(), which puts its tick inside the one
             // already running.
             scene->scheduleOnce([](float) { director().tick(1.0f / 60); }, 0.0f, "again");
             h.step();
             return std::function<void()>(
                 [=] { EXPECT_EQ(director().getFrameCount(), before + 1); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Otherwise a line logged by an earlier case could satisfy this one.
        h.clearLog();
        // Lives outside both lambdas since the first fills it and the second calls it; calling it
        // while empty would throw.
        std::function<void()> refused;
        expectBrokenRule(
            c.rule, [&] { refused = c.breakIt(); },
            [&] {
                refused();
                EXPECT_TRUE(h.logged(c.rule));
            });
    }
}
