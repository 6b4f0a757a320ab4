// The popups that end a level (won, second chance, lost) lie over the whole play area: wherever a
// part of one is drawn, nothing of the kitchen (counter, stations, dishes) or of the floor (top
// panel, customers, bubbles, booster bar) is drawn after it, lifted by a global z or not.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "floor/LevelSuccess.h"
#include "floor_fixture.h"
#include "scene/label.h"
#include "scene/particle_system.h"
#include "scene/progress_timer.h"
#include "scene/sprite.h"

namespace {

using stove::Node;

// Nodes that put something on the screen: a picture, a text, a progress fill, particles.
bool drawsSomething(const Node* n) {
    if (auto* s = dynamic_cast<const stove::Sprite*>(n)) return !s->getTextureName().empty();
    if (auto* l = dynamic_cast<const stove::Label*>(n)) return !l->getString().empty();
    return dynamic_cast<const stove::ProgressTimer*>(n) ||
           dynamic_cast<const stove::ParticleSystem*>(n);
}

bool isInside(const Node* n, const Node* root) {
    for (; n; n = n->getParent())
        if (n == root) return true;
    return false;
}

// What shows on the screen of a node: shown, not see-through, with an area.
bool onScreen(const Node* n) {
    stove::Rect r = harness::Harness::worldBox(n);
    return drawsSomething(n) && harness::Harness::isShown(n) && n->getOpacity() > 0 &&
           r.size.width > 0.5f && r.size.height > 0.5f;
}

std::string describe(const Node* n) {
    std::string s = typeid(*n).name();
    if (auto* sprite = dynamic_cast<const stove::Sprite*>(n)) s += " " + sprite->getTextureName();
    if (auto* label = dynamic_cast<const stove::Label*>(n)) s += " \"" + label->getString() + "\"";
    return s;
}

struct Layering {
    // Parts of the level drawn over a part of the popup they overlap, as "what over what".
    std::vector<std::string> covers;
    // Pairs of a popup part and a part of the level that overlap on the screen.
    int overlaps = 0;
};

// How the popup and the rest of the running scene lie on each other where they overlap.
Layering layering(const harness::Harness& h, Node* popup) {
    // The order the director draws the scene in, global z included.
    stove::director().assignDrawOrder(h.scene());
    std::vector<Node*> parts, level;
    for (Node* n : h.findAll([](Node* n) { return onScreen(n); }))
        (isInside(n, popup) ? parts : level).push_back(n);
    Layering out;
    for (Node* part : parts) {
        const stove::Rect p = harness::Harness::worldBox(part);
        for (Node* other : level) {
            const stove::Rect o = harness::Harness::worldBox(other);
            const bool overlap = o.getMinX() < p.getMaxX() && p.getMinX() < o.getMaxX() &&
                                 o.getMinY() < p.getMaxY() && p.getMinY() < o.getMaxY();
            if (!overlap) continue;
            ++out.overlaps;
            if (other->drawOrder_ > part->drawOrder_)
                out.covers.push_back(describe(other) + " over " + describe(part));
        }
    }
    return out;
}

}  // namespace

class ResultLayerTest : public FloorTest {
protected:
    // Looks at the popup while it pops in and once it is all there: nothing of the level on it.
    void expectOnTop(Node* popup) {
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->getParent(), kitchen());
        float shown = 0;
        for (float at : {0.2f, 0.8f, 3.6f}) {
            h.advance(at - shown);
            shown = at;
            const Layering l = layering(h, popup);
            // The popup stands over the counter and the stations, not beside them.
            EXPECT_GT(l.overlaps, 20) << at;
            EXPECT_TRUE(l.covers.empty())
                << l.covers.size() << " parts of the level drawn over " << describe(popup) << " "
                << at << " s after it came, the first: " << l.covers.front();
        }
    }
};

TEST_F(ResultLayerTest, WonSecondChanceAndLostPopupsLieAboveTheKitchenAndTheFloor) {
    // A customer still waiting at the counter with an order when the level ends, and the one
    // served leaving: bubbles, customers and pay labels on screen under the popup.
    struct Case {
        const char* name;
        int target;
    };
    for (Case c : {Case{"won", 5}, Case{"lost", 500}}) {
        SCOPED_TRACE(c.name);
        startLevel({.goalType = {GoalType::Coins, GoalType::Seconds},
                    .goalValue = {c.target, 12},
                    .orders = {{701}, {702}, {702}}});
        ASSERT_TRUE(waitForCustomers(1));
        serveJuice();
        ASSERT_TRUE(h.advanceUntil([&] { return popupShown(FloorTag::LevelResult); }, 20));
        Node* result = kitchen()->getChildByTag(FloorTag::LevelResult);
        if (c.target == 5) {
            ASSERT_NE(dynamic_cast<LevelSuccess*>(result), nullptr);
            expectOnTop(result);
            continue;
        }
        auto* offer = dynamic_cast<SecondChance*>(result);
        ASSERT_NE(offer, nullptr);
        expectOnTop(offer);
        h.tapNode(offer->getCloseButton());
        ASSERT_TRUE(h.advanceUntil([&] { return popupShown(FloorTag::LevelLost); }, 1));
        expectOnTop(kitchen()->getChildByTag(FloorTag::LevelLost));
    }
}

TEST_F(ResultLayerTest, ADishOnItsWayToTheDustbinStaysUnderTheSecondChance) {
    startLevel({.goalType = {GoalType::Coins, GoalType::Seconds},
                .goalValue = {500, 12},
                .orders = {{702}}});
    ASSERT_TRUE(h.advanceUntil([&] { return controller()->isTimeOver(); }, 20));
    // The level ends two seconds after its clock; the pav leaves for the dustbin just before.
    ZimoSprite* plate = kitchen()->getStation(Truck_1::PavBhajiPlate);
    h.advance(1.2f);
    h.tapNode(kitchen()->getStation(Truck_1::PavSource));
    h.advance(0.5f);
    h.tapNode(plate);
    h.step(3);
    h.tapNode(plate);
    ASSERT_TRUE(h.advanceUntil([&] { return popupShown(FloorTag::LevelResult); }, 1));
    EXPECT_TRUE(plate->isVisible() && plate->getNumberOfRunningActions() > 0)
        << "the pav was meant to be in the air when the level ended";
    expectOnTop(kitchen()->getChildByTag(FloorTag::LevelResult));
}
