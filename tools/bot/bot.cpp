#include "bot/bot.h"

#include "bot/screen_reader.h"
#include "bot/table_planner.h"
#include "runtime/director.h"
#include "scene/scene.h"

using namespace stove;

namespace bot {

Bot::Bot(BotOptions options) : options_(options) {}

void Bot::tapAt(Point p) {
    Vec2 px = director().logicalToPixels(Vec2(p.x, p.y));
    director().queueTouch(1, TouchPhase::Began, px.x, px.y);
    director().queueTouch(1, TouchPhase::Ended, px.x, px.y);
    ++taps_;
}

void Bot::update(float dt) {
    if (untilSecondTap_ >= 0) {
        untilSecondTap_ -= dt;
        if (untilSecondTap_ < 0) tapAt(secondTap_);
        return;
    }
    untilDecision_ -= dt;
    if (untilDecision_ > 0) return;
    untilDecision_ = options_.decisionInterval;
    Action a;
    if (TableView table; readTableKitchen(table)) {
        a = planTable(table);
    } else {
        KitchenView view;
        if (!readKitchen(director().getRunningScene(), view)) return;
        a = plan(view);
    }
    if (a.kind == Action::Kind::None) return;
    tapAt(a.at);
    if (a.kind == Action::Kind::DoubleTap) {
        secondTap_ = a.at;
        untilSecondTap_ = options_.doubleTapGap;
    }
}

}  // namespace bot
