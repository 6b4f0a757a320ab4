// The table planner's choices on hand-made kitchens: a component is only put where the kitchen
// will put it and where it helps an order, a dish someone wants is served first, and a holder is
// thrown away only when it blocks a waiting order and the level allows the dustbin.
#include <gtest/gtest.h>

#include "bot/table_planner.h"

using namespace bot;

namespace {

// A kachori family: bit 0 kachori (fried, onto an empty plate), 1 dahi, 2 chutney; two plates.
TableFamily kachori(unsigned plate0, unsigned plate1) {
    TableFamily f;
    f.combos = {{0b001, 702}, {0b011, 703}, {0b101, 704}, {0b111, 706}};
    f.holders = {{true, true, true, plate0, {100, 100}}, {true, true, true, plate1, {200, 100}}};
    f.sources = {{{true, {300, 50}}, 1, StepRule::AtLeastOne},
                 {{true, {400, 50}}, 2, StepRule::AtLeastOne}};
    TableUtensils fryer;
    fryer.pans = {{PanState::Empty, {500, 100}}};
    fryer.bit = 0;
    fryer.accepts = StepRule::Empty;
    fryer.starter = {true, {600, 50}};
    f.utensils = {fryer};
    return f;
}

Order order(int place, float patience, std::vector<int> dishes) {
    Order o;
    o.place = place;
    o.patience = patience;
    o.dishes = std::move(dishes);
    return o;
}

bool tapsAt(const Action& a, Point p, Action::Kind kind = Action::Kind::Tap) {
    return a.kind == kind && a.at.x == p.x && a.at.y == p.y;
}

}  // namespace

TEST(TablePlanner, ServesAWantedDishFirst) {
    TableView v;
    v.families = {kachori(0b001, 0b011)};
    v.orders = {order(0, 80, {704}), order(1, 20, {703})};
    EXPECT_TRUE(tapsAt(planTable(v), {200, 100}));
}

TEST(TablePlanner, PutsAToppingOnlyWhereTheKitchenPutsItAndAnOrderNeedsIt) {
    TableView v;
    // Both plates hold a kachori. The more urgent order wants dahi: the kitchen puts dahi and
    // chutney alike on the first plate, which the urgent order has taken.
    v.families = {kachori(0b001, 0b001)};
    v.orders = {order(0, 90, {704}), order(1, 30, {703})};
    EXPECT_TRUE(tapsAt(planTable(v), {300, 50}));

    // The first plate holds a dish nobody ordered; chutney for the order on the second plate
    // would land on it. It is never spoilt further: it goes to the dustbin, and not while the
    // level forbids the dustbin.
    v.families = {kachori(0b011, 0b001)};
    v.orders = {order(0, 90, {704})};
    EXPECT_TRUE(tapsAt(planTable(v), {100, 100}, Action::Kind::DoubleTap));
    v.dustbinAllowed = false;
    EXPECT_FALSE(tapsAt(planTable(v), {400, 50}));
}

TEST(TablePlanner, CooksForOrdersAndPreparesWhatEveryDishHas) {
    TableView v;
    v.families = {kachori(0, 0)};
    // Nobody waits yet: a kachori, part of every dish, is fried ahead for the empty plates.
    EXPECT_TRUE(tapsAt(planTable(v), {600, 50}));
    // Ready, it goes onto the first empty plate.
    v.families[0].utensils[0].pans[0].state = PanState::Ready;
    EXPECT_TRUE(tapsAt(planTable(v), {500, 100}));
    // Burnt, it is thrown away.
    v.families[0].utensils[0].pans[0].state = PanState::Burnt;
    EXPECT_TRUE(tapsAt(planTable(v), {500, 100}, Action::Kind::DoubleTap));
    v.dustbinAllowed = false;
    EXPECT_EQ(planTable(v).kind, Action::Kind::None);
}

TEST(TablePlanner, ThrowsAwayADishNobodyWantsOnlyWhenItBlocksAnOrder) {
    TableView v;
    // Both plates hold dishes nobody ordered.
    v.families = {kachori(0b111, 0b111)};
    EXPECT_EQ(planTable(v).kind, Action::Kind::None);
    v.orders = {order(0, 50, {703})};
    EXPECT_TRUE(tapsAt(planTable(v), {100, 100}, Action::Kind::DoubleTap));
    v.dustbinAllowed = false;
    EXPECT_EQ(planTable(v).kind, Action::Kind::None);
}

TEST(TablePlanner, StartsThePotWheneverAPlateWaitsEmptyAndFollowsTheHint) {
    TableView v;
    TableFamily soup;
    soup.combos = {{0b1, 710}};
    soup.filledByPot = true;
    soup.potOpen = true;
    soup.potStarter = {true, {700, 80}};
    soup.holders = {{true, true, true, 0b1, {650, 200}}, {true, false, true, 0, {640, 260}}};
    v.families = {soup};
    EXPECT_TRUE(tapsAt(planTable(v), {700, 80}));
    v.families[0].potBusy = true;
    EXPECT_EQ(planTable(v).kind, Action::Kind::None);

    v.hintActive = true;
    v.hintHasTap = true;
    v.hintTap = {10, 20};
    v.orders = {order(0, 50, {710})};
    EXPECT_TRUE(tapsAt(planTable(v), {10, 20}));
}
