#include "menus/MainScreen.h"

#include <cstdio>

#include "action/actions.h"
#include "action/ease.h"
#include "bridge/CommonClass.h"
#include "core/random.h"
#include "menus/TruckSelection.h"
#include "runtime/director.h"
#include "runtime/event_dispatcher.h"
#include "scene/sprite.h"
#include "screenkit/CommonEffects.h"
#include "screenkit/PopupLayer.h"
#include "screenkit/Sound.h"
#include "services/key_value_store.h"
#include "state/Globals.h"

using namespace stove;

namespace {

struct Placed {
    const char* file;
    Vec2 at;
};
// The counter's dishes and bottles; each hops on its own rhythm.
const Placed kDecorations[] = {
    {"MS_GlassShadow.png", {105, 321}},    {"MS_GlassShadow.png", {45, 251}},
    {"MS_PavBhajiShadow.png", {192, 256}}, {"MS_PavShadow.png", {363, 251}},
    {"MS_Bottle1.png", {494, 312}},        {"MS_Bottle2.png", {568, 308}},
    {"MS_CoffeeShadow.png", {684, 304}},   {"MS_HotDogShadow.png", {666, 200}},
};
constexpr Vec2 kStovePosition{905, 164};
constexpr int kStoveLayers = 6;
constexpr int kStackItems = 7;
// Everything slides in after this wait.
constexpr float kArrivalDelay = 0.9f;
constexpr const char* kHandName = "HandIndication";
constexpr const char* kHandShownKey = "IsHandShow_MainScreen";

std::string numbered(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

// Adds a picture to `parent`; nullptr (nothing shown there) when the picture is missing.
Sprite* addPicture(Node* parent, const std::string& file, Vec2 at) {
    Sprite* s = Sprite::create(file);
    if (!s) return nullptr;
    s->setPosition(at);
    parent->addChild(s);
    return s;
}

// Where play leads: the truck selection.
Scene* sceneAfterTitle() {
    return TruckSelection::createScene();
}

// Starts a repeat-forever once the node gets there in a sequence.
std::unique_ptr<CallFuncN> thenForever(std::function<FiniteActionPtr()> make) {
    return CallFuncN::create([make](Node* n) { n->runAction(RepeatForever::create(make())); });
}

}  // namespace

Scene* MainScreen::createScene() {
    return sceneWith<MainScreen>();
}

MainScreen* MainScreen::create() {
    return stove::create<MainScreen>();
}

MainScreen::MainScreen() {
    // The title shows no advertisement, also when the player comes back to it from the trucks.
    CommonClass::HideBannerAd();
    registerListeners({.swallow = false, .keyBack = KeyBack::Enabled, .logCancelled = true});

    background_ = addPicture(this, "MS_BG.png", {568, 320});
    if (!background_) {
        background_ = Sprite::createEmpty();
        addChild(background_);
    }
    addDecorations();
    for (int i = 1; i <= kStoveLayers; ++i)
        addPicture(this, numbered("MS_Stove%d.png", i), kStovePosition);
    addTitle();
    addCook();
    addPlayButton();

    setPosition(WidthAdjust, HeightAdjust);
}

void MainScreen::addDecorations() {
    Random& rng = stove::random();
    for (const Placed& d : kDecorations) {
        // Drawn once per decoration, so each keeps its own rhythm on every hop.
        float a = float(rng.uniformReal(1, 3));
        float b = float(rng.uniformReal(1, 3));
        Sprite* s = addPicture(this, d.file, d.at);
        if (!s) continue;
        decorations_.push_back(s);
        s->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(a), JumpBy::create(0.6f, Vec2{}, 50, 1), DelayTime::create(b))));
    }
}

void MainScreen::addTitle() {
    Sprite* title = addPicture(this, "MS_Title.png", {752, 1100});
    if (!title) return;
    title->runAction(Sequence::create(
        DelayTime::create(kArrivalDelay), EaseBackOut::create(MoveBy::create(1, {0, -600})),
        thenForever([] {
            return Sequence::create(EaseBackOut::create(JumpBy::create(1, Vec2{}, 50, 1)),
                                    ScaleTo::create(1, 0.95f), ScaleTo::create(1, 1.0f));
        })));
}

void MainScreen::addCook() {
    Sprite* cook = Sprite::create("MS_Character1.png");
    if (!cook) return;
    cook->setAnchorPoint({0, 0});
    cook->setPosition(-837, -106);
    addChild(cook);
    cook->runAction(Sequence::create(DelayTime::create(kArrivalDelay),
                                     EaseBackOut::create(MoveBy::create(1, {900, 0}))));
    cook->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(1.5f), SetTexture::create("MS_Character2.png"),
                         DelayTime::create(0.15f), SetTexture::create("MS_Character1.png"))));

    // The stack: item 1 rides on the cook, items 2 to 7 sit on item 1. Each item rises and
    // falls in turn, 0.04 s after the one below, so a ripple runs up the stack every 2.98 s;
    // item 1 squashes under the weight as the ripple starts.
    const Vec2 pivot{0.5f, 0.25f};
    Sprite* base = Sprite::create(numbered("MS_Character_Item%d.png", 1));
    if (!base) return;
    auto placeByCorner = [&](Sprite* s, Vec2 corner) {
        Size sz = s->getContentSize();
        s->setAnchorPoint(pivot);
        s->setPosition(corner + Vec2{pivot.x * sz.width, pivot.y * sz.height});
    };
    placeByCorner(base, {360, 270});
    cook->addChild(base);
    for (int k = 2; k <= kStackItems; ++k) {
        Sprite* item = Sprite::create(numbered("MS_Character_Item%d.png", k));
        if (!item) continue;
        placeByCorner(item, {0, 0});
        base->addChild(item);
        std::vector<FiniteActionPtr> cycle;
        cycle.push_back(DelayTime::create(0.04f * k));
        if (k == 2) {
            cycle.push_back(CallFunc::create([base] {
                base->runAction(Sequence::create(ScaleTo::create(0.35f, 0.75f, 1.25f),
                                                 ScaleTo::create(0.35f, 1.25f, 0.75f),
                                                 ScaleTo::create(0.35f, 1.0f)));
            }));
        }
        cycle.push_back(MoveBy::create(0.35f, {0, 40}));
        cycle.push_back(MoveBy::create(0.35f, {0, -40}));
        cycle.push_back(DelayTime::create(0.04f * (kStackItems - k) + 2));
        item->runAction(RepeatForever::create(Sequence::create(std::move(cycle))));
    }
}

void MainScreen::addPlayButton() {
    play_ = addPicture(this, "MS_Play.png", {1778, 221});
    if (!play_) return;
    play_->runAction(Sequence::create(
        DelayTime::create(kArrivalDelay), EaseBackOut::create(MoveBy::create(1, {-900, 0})),
        CallFunc::create([this] { showFirstTimeHint(); }), thenForever([] {
            return Sequence::create(ScaleTo::create(0.5f, 0.9f),
                                    EaseBackOut::create(ScaleTo::create(0.5f, 1.0f)));
        })));
}

void MainScreen::showFirstTimeHint() {
    KeyValueStore& kv = stove::store();
    if (kv.getBool(kHandShownKey)) return;
    kv.setBool(kHandShownKey, true);
    kv.flush();
    HandIndication(this, play_->getPosition(), 100, 0, kHandName);
}

void MainScreen::Touch_Method(float seconds) {
    background_->runAction(DelayTime::create(seconds));
}

bool MainScreen::isBusy() const {
    return background_->getNumberOfRunningActions() > 0;
}

bool MainScreen::onTouchBegan(const Touch& touch) {
    storeTouchPoint(touch);
    if (!isBusy() && isTouched(play_)) onPlay();
    return true;
}

void MainScreen::onPlay() {
    stopAllSound();
    HideHandIndication(this, kHandName);
    TapSound();
    // Play's pulse always runs, so the squash is skipped; the call keeps play's feedback the
    // same as every other button's.
    TapEffect(play_);
    Touch_Method(2.0f);
    setParticle(this, play_->getPosition(), false);
    scheduleOnce([](float) { director().replaceScene(sceneAfterTitle(), 0.6f); }, 0.4f,
                 "LeaveTitle");
}
