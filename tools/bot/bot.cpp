#include "bot/bot.h"

#include <cmath>

#include "app/Game.h"
#include "bot/screen_reader.h"
#include "bot/table_planner.h"
#include "runtime/director.h"
#include "scene/scene.h"

using namespace stove;

namespace bot {

namespace {

// A person's pace, from published figures (the README names them): the Model Human Processor's
// simple reaction (perceive 100 ms, decide 70 ms, move 70 ms) and an aimed tap across a phone's
// screen every third of a second at most (Fitts's law at the stations' 2 to 4 bits of
// difficulty). Decisions come often enough that the delay, not the decision rhythm, sets the pace;
// the two taps of a double tap come as quickly as a thumb gives them.
constexpr BotOptions kHumanPace{.decisionInterval = 0.05f,
                                .doubleTapGap = 0.15f,
                                .reactionDelay = 0.24f,
                                .maxTapsPerSecond = 3.0f};

}  // namespace

BotOptions paceOptions(Pace pace) {
    return pace == Pace::Human ? kHumanPace : BotOptions{};
}

const char* paceName(Pace pace) {
    return pace == Pace::Human ? "human" : "full";
}

bool paceFromName(const std::string& name, Pace& out) {
    if (name == "full")
        out = Pace::Full;
    else if (name == "human")
        out = Pace::Human;
    else
        return false;
    return true;
}

Bot::Bot(BotOptions options) : options_(options) {}

bool Bot::samePlan(const Action& a) const {
    return a.kind == planned_.kind && std::fabs(a.at.x - planned_.at.x) < 1.0f &&
           std::fabs(a.at.y - planned_.at.y) < 1.0f;
}

void Bot::tapAt(Point p) {
    Vec2 px = director().logicalToPixels(Vec2(p.x, p.y));
    game::touch(1, TouchPhase::Began, px.x, px.y);
    game::touch(1, TouchPhase::Ended, px.x, px.y);
    ++taps_;
}

void Bot::update(float dt) {
    sinceGesture_ += dt;
    sinceDecision_ += dt;
    if (untilSecondTap_ >= 0) {
        untilSecondTap_ -= dt;
        if (untilSecondTap_ < 0) tapAt(secondTap_);
        return;
    }
    untilDecision_ -= dt;
    if (untilDecision_ > 0) return;
    untilDecision_ = options_.decisionInterval;
    const float sinceLast = sinceDecision_;
    sinceDecision_ = 0;
    Action a;
    if (TableView table; readTableKitchen(table)) {
        a = planTable(table);
    } else {
        KitchenView view;
        if (!readKitchen(director().getRunningScene(), view)) return;
        a = plan(view);
    }
    if (options_.reactionDelay > 0) {
        // A tap is made only once it has stayed the plan for the reaction delay: what the bot
        // has just seen for the first time it does not act on yet.
        if (samePlan(a)) {
            plannedFor_ += sinceLast;
        } else {
            planned_ = a;
            plannedFor_ = 0;
        }
        if (a.kind == Action::Kind::None || plannedFor_ < options_.reactionDelay) return;
    }
    if (a.kind == Action::Kind::None) return;
    if (options_.maxTapsPerSecond > 0 && sinceGesture_ < 1.0f / options_.maxTapsPerSecond) return;
    sinceGesture_ = 0;
    // Its screen changes with the tap: the next plan is something new again.
    planned_ = {};
    plannedFor_ = 0;
    tapAt(a.at);
    if (a.kind == Action::Kind::DoubleTap) {
        secondTap_ = a.at;
        untilSecondTap_ = options_.doubleTapGap;
    }
}

}  // namespace bot
