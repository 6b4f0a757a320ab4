// Where a finger lands in each truck's kitchen. Every truck is built with every item at each of
// its levels (one to three slots open); each station is tapped, as a player taps it, in the
// middle of the part of its picture that no station drawn above covers, and must be the one that
// takes the tap. No two touch areas overlap, and every touch area is a fingertip wide (65 design
// units, 7 mm on a 5.5-inch phone) on both sides, or grown as far as its neighbours leave room
// for. The test prints each kitchen's touch table: every tappable station's touch area in mm and
// its nearest neighbour.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "kitchen/TruckTable.h"
#include "kitchen_trucks_fixture.h"
#include "state/Boosters.h"

namespace {

// A 5.5-inch 16:9 phone: the 1136 design units of the screen's width span 121.8 mm.
constexpr double kMmPerUnit = 121.8 / 1136.0;

bool overlap(const stove::Rect& a, const stove::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

// Distance between two rectangles (0 when they touch or overlap).
float gapBetween(const stove::Rect& a, const stove::Rect& b) {
    const float dx = std::max({0.0f, a.getMinX() - b.getMaxX(), b.getMinX() - a.getMaxX()});
    const float dy = std::max({0.0f, a.getMinY() - b.getMaxY(), b.getMinY() - a.getMaxY()});
    return std::hypot(dx, dy);
}

// Overlap of two rectangles on the axis where it is smaller (0 when they do not overlap).
float overlapDepth(const stove::Rect& a, const stove::Rect& b) {
    if (!overlap(a, b)) return 0.0f;
    const float x = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    const float y = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return std::min(x, y);
}

}  // namespace

class KitchenTouch : public TruckKitchenTest, public ::testing::WithParamInterface<int> {
protected:
    // Every dish open and every item at `level`; no first-time hints, unlock effects played, and
    // machines that fill their glasses and cups at once so that those can be tapped too.
    void startAtItemLevel(int level) {
        useTruck(GetParam());
        RunningLevel = 50;
        for (int item = 666; item <= 682; ++item) setItemLevel(GetParam(), item, level);
        for (int dish = 701; dish <= 714; ++dish) setItemLevel(GetParam(), dish, 1);
        EnableBooster(701);
        start();
        h.advance(2.0f);
        ASSERT_EQ(kitchen->getHintPopup(), nullptr);
    }

    std::vector<ZimoSprite*> tappable() const {
        std::vector<ZimoSprite*> out;
        for (const auto& list : kitchen->getTouchLists())
            for (ZimoSprite* s : list)
                if (s->getOpacity() == 255) out.push_back(s);
        return out;
    }

    // Where the station is drawn in the play layer, its place in the drawing order.
    size_t drawRank(const ZimoSprite* s) const {
        const auto& drawn = kitchen->getPlayLayer()->getChildren();
        return static_cast<size_t>(std::find(drawn.begin(), drawn.end(), s) - drawn.begin());
    }

    // The middle of the part of the station's drawn area that no open station drawn above it
    // covers (the covered part's own middle when that is covered, the nearest visible point).
    bool visibleMiddle(const ZimoSprite* s, stove::Vec2& out) const {
        const stove::Rect area = kitchen->getDrawnArea(s->getIdentity());
        std::vector<stove::Rect> above;
        for (int other = 0; other < 50; ++other) {
            const ZimoSprite* o = kitchen->getStation(other);
            if (o == nullptr || o == s || kitchen->getDrawnArea(other).size.width <= 0.0f)
                continue;
            if (drawRank(o) > drawRank(s)) above.push_back(kitchen->getDrawnArea(other));
        }
        std::vector<stove::Vec2> seen;
        for (float y = area.getMinY() + 1; y < area.getMaxY(); y += 2)
            for (float x = area.getMinX() + 1; x < area.getMaxX(); x += 2)
                if (std::none_of(above.begin(), above.end(),
                                 [&](const stove::Rect& r) { return r.containsPoint({x, y}); }))
                    seen.push_back({x, y});
        if (seen.empty()) return false;
        stove::Vec2 mean;
        for (const stove::Vec2& p : seen) mean = mean + p;
        mean = {mean.x / seen.size(), mean.y / seen.size()};
        out = *std::min_element(seen.begin(), seen.end(), [&](stove::Vec2 a, stove::Vec2 b) {
            return a.distance(mean) < b.distance(mean);
        });
        return true;
    }

    // A side of a touch area shorter than a fingertip must end, at both ends, halfway between
    // the station's picture and a neighbour's.
    void expectGrownAsFarAsRoomAllows(const ZimoSprite* s) const {
        const int id = s->getIdentity();
        const stove::Rect touch = kitchen->getTouchArea(id);
        const stove::Rect drawn = kitchen->getDrawnArea(id);
        for (int axis = 0; axis < 2; ++axis) {
            auto lo = [axis](const stove::Rect& r) { return axis == 0 ? r.getMinX() : r.getMinY(); };
            auto hi = [axis](const stove::Rect& r) { return axis == 0 ? r.getMaxX() : r.getMaxY(); };
            if (hi(touch) - lo(touch) >= TruckKitchen::kMinTouchSide - 0.01f) continue;
            bool lowHeld = false, highHeld = false;
            for (int other = 0; other < 50; ++other) {
                const stove::Rect near = kitchen->getDrawnArea(other);
                if (other == id || near.size.width <= 0.0f) continue;
                if (hi(near) <= lo(drawn) &&
                    std::abs(lo(touch) - (lo(drawn) + hi(near)) / 2) < 0.5f)
                    lowHeld = true;
                if (lo(near) >= hi(drawn) &&
                    std::abs(hi(touch) - (hi(drawn) + lo(near)) / 2) < 0.5f)
                    highHeld = true;
            }
            EXPECT_TRUE(lowHeld && highHeld)
                << "station " << id << " is " << hi(touch) - lo(touch) << " units "
                << (axis == 0 ? "wide" : "high") << " with room to grow";
        }
    }

    // The touch table: each tappable station's picture box (its bounding box) and touch area,
    // each with its size in mm and its nearest neighbour and the gap to it.
    void printTouchTable(int level) const {
        std::printf("truck %d, items at level %d: station, picture; picture box and touch area, "
                    "each w x h (mm), nearest neighbour, gap (mm; negative: overlap)\n",
                    GetParam(), level);
        const std::vector<ZimoSprite*> all = tappable();
        auto nearestTo = [&](const ZimoSprite* s, auto areaOf, float& best) {
            const ZimoSprite* nearest = nullptr;
            best = 1e9f;
            for (const ZimoSprite* o : all) {
                if (o == s) continue;
                const stove::Rect a = areaOf(s), b = areaOf(o);
                const float gap = overlap(a, b) ? -overlapDepth(a, b) : gapBetween(a, b);
                if (gap < best) {
                    best = gap;
                    nearest = o;
                }
            }
            return nearest ? nearest->getIdentity() : -1;
        };
        auto box = [](const ZimoSprite* s) { return s->getBoundingBox(); };
        auto touch = [&](const ZimoSprite* s) { return kitchen->getTouchArea(s->getIdentity()); };
        for (const ZimoSprite* s : all) {
            float boxGap = 0, touchGap = 0;
            const int boxNear = nearestTo(s, box, boxGap);
            const int touchNear = nearestTo(s, touch, touchGap);
            std::printf("  %2d %-28s %5.1f x %5.1f  #%-2d %5.1f   |  %5.1f x %5.1f  #%-2d %5.1f\n",
                        s->getIdentity(), s->getTextureName().c_str(),
                        box(s).size.width * kMmPerUnit, box(s).size.height * kMmPerUnit, boxNear,
                        boxGap * kMmPerUnit, touch(s).size.width * kMmPerUnit,
                        touch(s).size.height * kMmPerUnit, touchNear, touchGap * kMmPerUnit);
        }
    }
};

TEST_P(KitchenTouch, EveryStationTakesTheTapsOnWhatIsDrawnOfIt) {
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE("items at level " + std::to_string(level));
        startAtItemLevel(level);
        if (HasFatalFailure()) return;
        printTouchTable(level);
        const std::vector<ZimoSprite*> stations = tappable();
        ASSERT_FALSE(stations.empty());
        for (ZimoSprite* s : stations) {
            stove::Vec2 middle;
            ASSERT_TRUE(visibleMiddle(s, middle))
                << "station " << s->getIdentity() << " is drawn entirely under others";
            h.tap(kitchen->getPlayLayer()->convertToWorldSpace(middle));
            const ZimoSprite* taker = kitchen->getLastTapped();
            EXPECT_EQ(taker, s) << "a tap on station " << s->getIdentity() << " at ("
                                << middle.x << ", " << middle.y << ") reached station "
                                << (taker ? taker->getIdentity() : -1);
            h.advance(0.5f);
        }
        for (size_t i = 0; i < stations.size(); ++i) {
            const stove::Rect a = kitchen->getTouchArea(stations[i]->getIdentity());
            for (size_t j = i + 1; j < stations.size(); ++j) {
                const stove::Rect b = kitchen->getTouchArea(stations[j]->getIdentity());
                EXPECT_FALSE(overlap(a, b))
                    << "stations " << stations[i]->getIdentity() << " and "
                    << stations[j]->getIdentity() << " overlap by "
                    << overlapDepth(a, b) * kMmPerUnit << " mm";
            }
            expectGrownAsFarAsRoomAllows(stations[i]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Trucks, KitchenTouch, ::testing::Values(1, 2, 3));

// ---- The rules on a small counter of our own -----------------------------------------------------

namespace {

// A plate with a tall bottle drawn over its right end; three bottles in a row, a little apart;
// and a tray that stands in an oven body. No station does anything when tapped: only which one
// takes the tap matters here.
constexpr StationDesc counterStation(int identity, const char* image, stove::Vec2 at, int z,
                                     int touch, stove::Rect drawn) {
    StationDesc s{};
    s.identity = identity;
    s.image = image;
    s.positions[0] = at;
    s.z[0] = z;
    s.touch = touch;
    s.hitArea = drawn;
    return s;
}

constexpr stove::Rect kPlateDrawn{2, 6, 126, 72};   // of the 130 x 86 plate picture
constexpr stove::Rect kBottleDrawn{6, 4, 44, 105};  // of the 56 x 110 bottle picture

enum CounterStation { Plate, Bottle, Left, Middle, Right, Tray };

constexpr TruckTable kCounter{
    .truck = 1,
    .background = "T1_BG.png",
    .slotCount = 6,
    .families = {{.recipe = 701,
                  .name = "counter",
                  .stations = {counterStation(Plate, "T1_PavBhaji_Plate1.png", {300, 300}, 5, 1,
                                              kPlateDrawn),
                               // Searched after the plate, drawn over it.
                               counterStation(Bottle, "T1_HotDog_RedSauce1.png", {350, 300}, 9, 2,
                                              kBottleDrawn),
                               // Drawn 44 wide, 16 apart.
                               counterStation(Left, "T1_HotDog_RedSauce1.png", {600, 300}, 9, 3,
                                              kBottleDrawn),
                               counterStation(Middle, "T1_HotDog_RedSauce1.png", {660, 300}, 9, 4,
                                              kBottleDrawn),
                               counterStation(Right, "T1_HotDog_RedSauce1.png", {720, 300}, 9, 5,
                                              kBottleDrawn),
                               [] {
                                   StationDesc tray = counterStation(
                                       Tray, "T2_Pizza_Oven1.png", {900, 300}, 4, 6, {});
                                   tray.hitBody[0] = {840, 240, 120, 120};
                                   return tray;
                               }()}}},
};

}  // namespace

class CounterTouch : public TruckKitchenTest {
protected:
    void SetUp() override {
        useTruck(1);
        open({{701, 1}});
        h.run(createKitchenScene<TruckKitchen>(StandInPlayareaController::parts, kCounter));
        kitchen = h.find<TruckKitchen>();
        ASSERT_NE(kitchen, nullptr);
        h.advance(2.0f);
    }
    // The identity of the station a tap at the point reached, -1 for none.
    int tapAt(stove::Vec2 point) {
        h.tap(point);
        const ZimoSprite* taker = kitchen->getLastTapped();
        h.advance(0.5f);
        return taker ? taker->getIdentity() : -1;
    }
};

TEST_F(CounterTouch, ATapReachesTheStationDrawnWhereTheFingerLands) {
    struct Case {
        const char* where;
        stove::Vec2 point;
        int taker;
    };
    const Case cases[] = {
        {"the plate's middle", {290, 300}, Plate},
        {"the bottle over the plate's end, though the plate is searched first", {340, 300}, Bottle},
        {"the plate's clear corner, inside its picture but off the drawn plate", {237, 340}, -1},
        {"just outside the drawn left bottle, in what it grew by", {575, 300}, Left},
        {"the left bottle's half of its gap to the middle one", {629, 300}, Left},
        {"the middle bottle's half of the same gap", {631, 300}, Middle},
        {"the middle bottle's half of its gap to the right one", {689, 300}, Middle},
        {"the right bottle's half", {691, 300}, Right},
        {"the oven body, far from the tray in it", {850, 350}, Tray},
        {"the tray itself", {900, 300}, Tray},
        {"bare counter", {500, 100}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(tapAt(c.point), c.taker) << c.where;
}

TEST_F(CounterTouch, AShortStationGrowsToAFingertipOnlyAsFarAsItsNeighboursLeaveRoom) {
    // 44 drawn, 16 to each neighbour: the middle bottle gets half of each gap, the outer ones
    // half of their one gap and the rest on their free side.
    EXPECT_FLOAT_EQ(kitchen->getTouchArea(Middle).size.width, 44 + 8 + 8);
    EXPECT_FLOAT_EQ(kitchen->getTouchArea(Left).size.width, TruckKitchen::kMinTouchSide);
    EXPECT_FLOAT_EQ(kitchen->getTouchArea(Left).getMaxX(), 630);
    EXPECT_FLOAT_EQ(kitchen->getTouchArea(Right).getMinX(), 690);
    // Tall enough already: the bottles keep their drawn height.
    EXPECT_FLOAT_EQ(kitchen->getTouchArea(Middle).size.height, 105);
}

TEST_F(CounterTouch, TheTouchAreaMovesWithItsStationAndAHiddenStationTakesNoTap) {
    ZimoSprite* left = kitchen->getStation(Left);
    left->setPosition(600, 200);
    EXPECT_EQ(tapAt({600, 200}), Left);
    EXPECT_EQ(tapAt({600, 300}), -1);
    left->setVisible(false);
    EXPECT_EQ(tapAt({600, 200}), -1);
    // The plate under the hidden bottle takes the tap on its end.
    kitchen->getStation(Bottle)->setVisible(false);
    EXPECT_EQ(tapAt({340, 300}), Plate);
}
