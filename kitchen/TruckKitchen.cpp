#include "kitchen/TruckKitchen.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "action/actions.h"
#include "action/ease.h"
#include "bridge/CommonClass.h"
#include "state/Globals.h"
#include "content/ItemLevels.h"
#include "content/LevelSetup.h"
#include "core/log.h"
#include "core/random.h"
#include "screenkit/CommonEffects.h"
#include "screenkit/Sound.h"
#include "runtime/event_dispatcher.h"
#include "scene/particle_system.h"
#include "scene/progress_timer.h"
#include "state/Boosters.h"
#include "state/SavedState.h"
#include "state/StoreKeys.h"

using namespace stove;

namespace {

// Far off screen: where a progress slot waits when its station has no indicator place.
constexpr Vec2 kOffScreen{100000.0f, 100000.0f};
// Seconds a first touch waits for its second.
constexpr float kDoubleTapWindow = 0.4f;
// Two touches closer than this (design units) make a double tap.
constexpr float kDoubleTapDistance = 50.0f;
// Action tag of an overlay's jiggle, so that it can be stopped on its own.
constexpr int kJiggleAction = 7001;

std::string formatName(const char* pattern, int n) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
}

// Every jiggle period the overlay drifts, over that period, to a fresh random offset of at most
// `radius` on each axis around its place at (0, 0).
void jiggle(Node* overlay, float radius) {
    const float period = 0.4f;
    auto drift = CallFuncN::create([radius, period](Node* n) {
        float x = static_cast<float>(stove::random().uniformReal(-radius, radius));
        float y = static_cast<float>(stove::random().uniformReal(-radius, radius));
        n->runAction(MoveTo::create(period, Vec2{x, y}));
    });
    auto forever =
        RepeatForever::create(Sequence::create(std::move(drift), DelayTime::create(period)));
    forever->setTag(kJiggleAction);
    overlay->runAction(std::move(forever));
}

std::vector<ZimoSprite*> overlaysTagged(Node* station, int tag) {
    std::vector<ZimoSprite*> out;
    for (Node* child : station->getChildren())
        if (child->getTag() == tag)
            if (auto* z = dynamic_cast<ZimoSprite*>(child)) out.push_back(z);
    return out;
}

ParticleSystem* particle(Node* station, int tag) {
    return dynamic_cast<ParticleSystem*>(station->getChildByTag(tag));
}

void restartParticle(Node* station, int tag) {
    if (auto* p = particle(station, tag)) p->resetSystem();
}

void stopParticle(Node* station, int tag) {
    if (auto* p = particle(station, tag)) p->stopSystem();
}

void setGlobalZWithChildren(Node* node, float z) {
    node->setGlobalZOrder(z);
    for (Node* child : node->getChildren()) child->setGlobalZOrder(z);
}

}  // namespace

// ---- Construction ------------------------------------------------------------------------------

TruckKitchen::TruckKitchen(TruckLayout layout) : layout_(std::move(layout)) {}

TruckKitchen::~TruckKitchen() = default;

bool TruckKitchen::init(const PlayareaControllerFactory& makeParts) {
    // The back key does nothing in the play area; the kitchen hears every touch but swallows
    // none, as the level's own layers sit above it.
    registerListeners({false, KeyBack::AfterOneSecond, false});

    PlayareaParts parts = makeParts ? makeParts(*this) : PlayareaParts{};
    controller_ = parts.controller;
    if (parts.controllerNode != nullptr) addChild(parts.controllerNode, 9, KitchenTag::Controller);
    if (parts.boosterBar != nullptr) addChild(parts.boosterBar, 100);

    createplayarea();
    setPosition(WidthAdjust, HeightAdjust);
    scheduleUpdate();
    return true;
}

void TruckKitchen::update(float) {
    CommonClass::HideBannerAd();
}

void TruckKitchen::onExit() {
    for (int identity = 0; identity < kMaxSlots; ++identity) stopStationSound(identity);
    ScreenLayer::onExit();
}

void TruckKitchen::createplayarea() {
    playLayer_ = Layer::create();
    addChild(playLayer_, 10);
    if (ZimoSprite* bg = ZimoSprite::create(layout_.background)) {
        bg->setPosition(568.0f, 320.0f);
        addChild(bg);
    }
    createCounter();
    CreateProgressForItem();
    createFamilies();
    scheduleOnce([this](float) { NewItemUnlockEffect(); }, 0.3f, "NewItemUnlockEffect");
}

void TruckKitchen::CreateProgressForItem() {
    for (int identity = 0; identity < std::min(layout_.slotCount, kMaxSlots); ++identity) {
        Vec2 where = kOffScreen;
        for (const auto& [id, position] : layout_.progressPositions)
            if (id == identity) where = position;

        ZimoSprite* back = ZimoSprite::create("ProgressBack.png");
        if (back == nullptr) continue;
        back->setPosition(where);
        back->setScale(0.0f);
        playLayer_->addChild(back, 50);
        Vec2 centre{back->getContentSize().width / 2, back->getContentSize().height / 2};

        ProgressTimer* fill = ProgressTimer::create(ZimoSprite::create("ProgressRunning.png"));
        fill->setType(ProgressTimer::Type::Radial);
        fill->setMidpoint({0.5f, 0.5f});
        fill->setPercentage(0.0f);
        fill->setPosition(centre);
        back->addChild(fill, 50);

        if (ZimoSprite* ring = ZimoSprite::create("ProgressUpFinal.png")) {
            ring->setPosition(centre);
            back->addChild(ring, 50);
        }
        ZimoSprite* cap = ZimoSprite::create("ProgressUpRunning.png");
        if (cap != nullptr) {
            cap->setPosition(centre);
            back->addChild(cap, 50);
        }
        progress_[identity] = {back, fill, cap};
    }
}

TruckKitchen::StationGroup& TruckKitchen::declareGroup(const GroupLayout& layout) {
    groups_.push_back(std::make_unique<StationGroup>());
    groups_.back()->layout = layout;
    return *groups_.back();
}

ZimoSprite* TruckKitchen::createGroupSlot(StationGroup& group, int slot) {
    const GroupLayout& layout = group.layout;
    ZimoSprite* station = ZimoSprite::create(layout.image);
    if (station == nullptr) return nullptr;
    station->setPosition(layout.positions[slot]);
    station->setScale(layout.scales[slot]);
    playLayer_->addChild(station, layout.z < 0 ? 9 - slot : layout.z);
    station->setAll(slot, layout.firstIdentity + slot, false, false, false, 0, -1);
    // Slot i opens with item level i + 1; a locked item (-1) locks them all.
    if (slot >= getItemLevel(RunningTruck, layout.item)) {
        station->setVisible(false);
        station->setOpacity(kLockedOpacity);
    }
    if (layout.hiddenWhenEmpty && !layout.shownAtStart) station->setVisible(false);
    group.slots[slot] = station;
    stations_[clampSlot(station->getIdentity())] = station;
    return station;
}

ZimoSprite* TruckKitchen::createSingle(int identity, const char* image, Vec2 position, int z,
                                       bool locked) {
    ZimoSprite* station = ZimoSprite::create(image);
    if (station == nullptr) return nullptr;
    station->setPosition(position);
    playLayer_->addChild(station, z);
    station->setAll(0, identity, false, false, false, 0, -1);
    if (locked) {
        station->setVisible(false);
        station->setOpacity(kLockedOpacity);
    }
    stations_[clampSlot(identity)] = station;
    return station;
}

std::vector<ZimoSprite*> TruckKitchen::addOverlays(ZimoSprite* station, const char* pattern,
                                                   int first, int last,
                                                   std::initializer_list<OverlayRole> roles) {
    std::vector<ZimoSprite*> made;
    if (station == nullptr) return made;
    for (int n = first; n <= last; ++n) {
        ZimoSprite* overlay = ZimoSprite::create(formatName(pattern, n));
        made.push_back(overlay);
        if (overlay == nullptr) continue;
        int tag = KitchenTag::AlwaysShown;
        for (const OverlayRole& role : roles)
            if (n >= role.from && n <= role.to) tag = role.tag;
        overlay->setIgnoreAnchorPointForPosition(true);
        overlay->setPosition(0.0f, 0.0f);
        overlay->setActionStep(0);
        overlay->setVisible(tag == KitchenTag::AlwaysShown);
        station->addChild(overlay, 1, tag);
    }
    return made;
}

ParticleSystem* TruckKitchen::addParticle(ZimoSprite* station, const char* plist, int tag,
                                          Vec2 position, float scale, bool running) {
    if (station == nullptr) return nullptr;
    ParticleSystem* p = ParticleSystem::create(plist);
    if (p == nullptr) return nullptr;
    p->setPosition(position);
    p->setScale(scale);
    station->addChild(p, 20, tag);
    if (!running) p->stopSystem();
    return p;
}

ZimoSprite* TruckKitchen::addPicture(const char* image, Vec2 position, int z) {
    ZimoSprite* picture = ZimoSprite::create(image);
    if (picture == nullptr) return nullptr;
    picture->setPosition(position);
    playLayer_->addChild(picture, z);
    return picture;
}

void TruckKitchen::setTouchList(int order, std::vector<ZimoSprite*> stations) {
    std::erase(stations, nullptr);
    touchLists_[order] = std::move(stations);
}

// ---- Lookups -----------------------------------------------------------------------------------

int TruckKitchen::clampSlot(int identity) {
    return std::clamp(identity, 0, kMaxSlots - 1);
}

ZimoSprite* TruckKitchen::getStation(int identity) const {
    if (identity < 0 || identity >= kMaxSlots) return nullptr;
    return stations_[identity];
}

ZimoSprite* TruckKitchen::getProgressBack(int identity) const {
    if (identity < 0 || identity >= kMaxSlots) return nullptr;
    return progress_[identity].back;
}

ProgressTimer* TruckKitchen::getProgressFill(int identity) const {
    if (identity < 0 || identity >= kMaxSlots) return nullptr;
    return progress_[identity].fill;
}

std::vector<std::vector<ZimoSprite*>> TruckKitchen::getTouchLists() const {
    std::vector<std::vector<ZimoSprite*>> lists;
    for (const auto& [order, list] : touchLists_) lists.push_back(list);
    return lists;
}

TruckKitchen::StationGroup* TruckKitchen::groupOf(const ZimoSprite* station) {
    for (auto& group : groups_)
        for (ZimoSprite* slot : group->slots)
            if (slot == station) return group.get();
    return nullptr;
}

bool TruckKitchen::isOpen(const ZimoSprite* station) {
    return station != nullptr && station->getOpacity() == 255;
}

bool TruckKitchen::isRecipeOpen(int receipe) {
    return getItemLevel(RunningTruck, receipe) >= 1;
}

bool TruckKitchen::isItemOpen(int item) {
    return getItemLevel(RunningTruck, item) >= 1;
}

int TruckKitchen::specialTarget() {
    return LevelGoalType.size() >= 3 ? LevelGoalType[2] : 0;
}

// ---- Touch -------------------------------------------------------------------------------------

bool TruckKitchen::onTouchBegan(const Touch& touch) {
    Vec2 location = convertToNodeSpace(touch.getLocation());
    if (tapCounter_ == 0) {
        firstTouch_ = location;
        tapCounter_ = 1;
        unschedule("ResetDoubleTap");
        scheduleOnce([this](float) { ResetDoubleTap(); }, kDoubleTapWindow, "ResetDoubleTap");
        isDoubleTap = false;
    } else {
        secondTouch_ = location;
        if (firstTouch_.distance(secondTouch_) < kDoubleTapDistance) {
            unschedule("ResetDoubleTap");
            isDoubleTap = true;
        }
        tapCounter_ = 0;
    }
    return true;
}

void TruckKitchen::onTouchEnded(const Touch& touch) {
    Vec2 world = touch.getLocation();
    for (const auto& [order, list] : touchLists_) {
        for (ZimoSprite* station : list) {
            Node* parent = station->getParent();
            if (parent == nullptr) continue;
            if (!station->getBoundingBox().containsPoint(parent->convertToNodeSpace(world)))
                continue;
            if (!station->isVisible() || station->getOpacity() != 255 ||
                !CheckHintTap(station->getIdentity()))
                continue;
            TapSound();
            TapEffect(station);
            StartAction(station);
            return;
        }
    }
}

void TruckKitchen::ResetDoubleTap() {
    unschedule("ResetDoubleTap");
    tapCounter_ = 0;
    isDoubleTap = false;
}

// ---- Cooking -----------------------------------------------------------------------------------

TruckKitchen::CookTimes TruckKitchen::fryingTimes(int item) const {
    CookTimes t;
    t.cook = static_cast<float>(getItemPatience(RunningTruck, item));
    t.burn = static_cast<float>(getItemBurnTime(RunningTruck, item));
    if (isEnableBooster(BoosterId::InstaCook))
        t.cook = 0.1f;
    else if (isHintAvailble)
        t.cook /= 2.0f;
    t.burnEnabled = !isHintAvailble && !isEnableBooster(BoosterId::BurnProof);
    return t;
}

float TruckKitchen::machineTime(int item) {
    if (isEnableBooster(BoosterId::InstaCook)) return 0.1f;
    return static_cast<float>(getItemPatience(RunningTruck, item));
}

void TruckKitchen::stopStationSound(int identity) {
    int& handle = soundHandle(identity);
    if (handle != 0) stopSound(handle);
    handle = 0;
}

void TruckKitchen::startFrying(ZimoSprite* utensil, const FryStyle& style) {
    const CookTimes times = fryingTimes(style.item);
    utensil->setIsBusy(true);

    for (ZimoSprite* raw : overlaysTagged(utensil, KitchenTag::Raw)) {
        raw->stopAllActions();
        raw->setVisible(true);
        raw->setOpacity(255);
        raw->setPosition(0.0f, 0.0f);
        if (style.rawPopsIn) {
            raw->setScale(0.0f);
            raw->runAction(ScaleTo::create(0.1f, 1.0f));
        } else {
            raw->setScale(1.0f);
        }
        raw->runAction(FadeOut::create(times.cook));
        jiggle(raw, style.rawJiggle);
    }
    for (ZimoSprite* cooking : overlaysTagged(utensil, KitchenTag::Cooking)) {
        cooking->stopAllActions();
        cooking->setVisible(true);
        cooking->setScale(1.0f);
        cooking->setOpacity(0);
        cooking->setPosition(0.0f, 0.0f);
        cooking->runAction(FadeIn::create(times.cook));
        jiggle(cooking, style.cookJiggle);
    }

    restartParticle(utensil, KitchenTag::Steam);
    if (style.extraBubbles) restartParticle(utensil, KitchenTag::ExtraBubbles);
    stopStationSound(utensil->getIdentity());
    soundHandle(utensil->getIdentity()) = playSound("FrySound.mp3", true);

    utensil->runAction(Sequence::create(
        DelayTime::create(times.cook),
        CallFunc::create([this, utensil, style, times] { fryingCooked(utensil, style, times); }),
        DelayTime::create(times.burn), CallFunc::create([this, utensil, times] {
            if (times.burnEnabled) fryingBurnt(utensil);
        })));
    StartProgress(utensil, times.cook, times.burn, times.burnEnabled);
}

void TruckKitchen::fryingCooked(ZimoSprite* utensil, const FryStyle& style, CookTimes times) {
    NextHintCall(0, nullptr);
    utensil->setIsReady(true);
    utensil->setIsBusy(false);
    stopStationSound(utensil->getIdentity());
    if (style.extraBubbles) stopParticle(utensil, KitchenTag::ExtraBubbles);
    for (int tag : {KitchenTag::Raw, KitchenTag::Cooking})
        for (ZimoSprite* overlay : overlaysTagged(utensil, tag))
            overlay->stopActionByTag(kJiggleAction);
    if (!times.burnEnabled) return;

    // The burn window: the cooked food fades into the burnt picture over the burn time.
    const float half = times.burn / 2.0f;
    for (ZimoSprite* cooking : overlaysTagged(utensil, KitchenTag::Cooking)) {
        cooking->setOpacity(255);
        cooking->runAction(Sequence::create(DelayTime::create(half), FadeOut::create(half)));
    }
    for (ZimoSprite* burnt : overlaysTagged(utensil, KitchenTag::Burnt)) {
        burnt->stopAllActions();
        burnt->setVisible(true);
        burnt->setOpacity(0);
        burnt->setPosition(0.0f, 0.0f);
        burnt->runAction(Sequence::create(DelayTime::create(half), FadeIn::create(half)));
    }
}

void TruckKitchen::fryingBurnt(ZimoSprite* utensil) {
    utensil->setIsBurn(true);
    stopParticle(utensil, KitchenTag::Steam);
    restartParticle(utensil, KitchenTag::BurnSmoke);
}

void TruckKitchen::StartProgress(ZimoSprite* station, float cookTime, float burnTime,
                                 bool burnEnabled) {
    if (station == nullptr) return;
    const int identity = station->getIdentity();
    if (identity < 0 || identity >= kMaxSlots) return;
    ProgressSlot& slot = progress_[identity];
    if (slot.back == nullptr) return;

    slot.back->stopAllActions();
    slot.fill->stopAllActions();
    slot.fill->setPercentage(0.0f);
    const float fillTime = std::max(cookTime - 0.1f, 0.0f);
    const bool burns = burnEnabled && !isHintAvailble;

    slot.back->runAction(Sequence::create(
        EaseBackOut::create(ScaleTo::create(0.1f, 1.0f)), CallFunc::create([&slot, fillTime] {
            slot.fill->runAction(ProgressFromTo::create(fillTime, 0.0f, 100.0f));
        }),
        DelayTime::create(fillTime), CallFunc::create([this, &slot, burns, burnTime] {
            if (!burns) {
                // Closing the indicator also ends this sequence.
                closeProgress(slot);
                return;
            }
            playSound("FoodDone.mp3", false);
            if (slot.cap != nullptr) slot.cap->setTexture("ProgressUpBurn.png");
            slot.fill->setSprite(ZimoSprite::create("ProgressBurn.png"));
            slot.fill->stopAllActions();
            slot.fill->runAction(ProgressFromTo::create(burnTime, 0.0f, 100.0f));
        }),
        DelayTime::create(burnTime), EaseBackIn::create(ScaleTo::create(0.1f, 0.0f)),
        CallFunc::create([this, &slot, station] {
            if (slot.cap != nullptr) slot.cap->setTexture("ProgressUpRunning.png");
            slot.fill->setSprite(ZimoSprite::create("ProgressRunning.png"));
            slot.fill->setPercentage(0.0f);
            playSound("BurnFood.mp3", false);
            if (specialTarget() == kGoalNoBurn && controller_ != nullptr)
                controller_->SpecialTargetFail(station->getPosition());
        })));
}

void TruckKitchen::StopProgress(ZimoSprite* station) {
    if (station == nullptr) return;
    const int identity = station->getIdentity();
    if (identity < 0 || identity >= kMaxSlots || progress_[identity].back == nullptr) return;
    closeProgress(progress_[identity]);
}

void TruckKitchen::closeProgress(ProgressSlot& slot) {
    slot.back->stopAllActions();
    slot.fill->stopAllActions();
    slot.back->setScale(0.0f);
    if (slot.cap != nullptr) slot.cap->setTexture("ProgressUpRunning.png");
    slot.fill->setSprite(ZimoSprite::create("ProgressRunning.png"));
    slot.fill->setPercentage(0.0f);
}

// ---- Taps shared by the trucks -----------------------------------------------------------------

void TruckKitchen::tapFryingUtensil(ZimoSprite* utensil,
                                    const std::function<ZimoSprite*(ZimoSprite*)>& moveFood) {
    if (utensil->getIsBusy()) {
        isDoubleTap = false;
        NoSpace(utensil, {});
        return;
    }
    if (CheckDoubleTap() && utensil->getIsReady() && utensil->getIsBurn()) {
        StopProgress(utensil);
        DustBinAction(utensil);
        return;
    }
    if (utensil->getIsReady() && !utensil->getIsBurn()) {
        if (ZimoSprite* holder = moveFood(utensil)) {
            NextHintCall(0, nullptr);
            ResetItem(utensil, -1);
            holder->setActionStep(holder->getActionStep() + 1);
            ReceipeUpdate(holder, utensil->getIdentity());
            StopProgress(utensil);
            playSound("CommnPut.mp3", false);
            return;
        }
    }
    NoSpace(utensil, {});
}

void TruckKitchen::tapHolder(ZimoSprite* holder) {
    if (holder->getIsBusy()) {
        isDoubleTap = false;
        return;
    }
    if (CheckDoubleTap() && holder->getActionStep() >= 1) {
        StopProgress(holder);
        DustBinAction(holder);
        return;
    }
    if (controller_ != nullptr && controller_->ServeCustomer(holder, this)) {
        isDoubleTap = false;
        tapCounter_ = 0;
        ResetItem(holder, -1);
        return;
    }
    NoSpace(holder, {});
}

ZimoSprite* TruckKitchen::firstOpen(const StationGroup& group,
                                    const std::function<bool(ZimoSprite*)>& accepts) {
    for (ZimoSprite* slot : group.slots)
        if (isOpen(slot) && accepts(slot)) return slot;
    return nullptr;
}

bool TruckKitchen::isPlaced(const ZimoSprite* holder, int tag) {
    for (Node* child : holder->getChildren())
        if (child->getTag() == tag)
            if (auto* z = dynamic_cast<ZimoSprite*>(child); z && z->getActionStep() == 1)
                return true;
    return false;
}

void TruckKitchen::placeComponent(ZimoSprite* holder, int tag, Placement how) {
    float delay = 0.0f;
    for (ZimoSprite* overlay : overlaysTagged(holder, tag)) {
        if (overlay->getActionStep() != 0) continue;
        overlay->setActionStep(1);
        overlay->stopAllActions();
        overlay->setVisible(true);
        overlay->setPosition(0.0f, 0.0f);
        switch (how.kind) {
            case Placement::Kind::AtOnce:
                overlay->setScale(1.0f);
                break;
            case Placement::Kind::Pop:
                overlay->setScale(0.0f);
                overlay->runAction(ScaleTo::create(how.seconds, 1.0f));
                break;
            case Placement::Kind::Hop:
                // It lands on the holder: grows while rising a little, then drops into place.
                overlay->setScale(0.0f);
                overlay->runAction(
                    Sequence::create(DelayTime::create(delay),
                                     Spawn::create(ScaleTo::create(0.03f, 1.0f),
                                                   MoveTo::create(0.08f, {0.0f, 40.0f})),
                                     MoveTo::create(0.06f, {0.0f, 0.0f})));
                delay += how.seconds;
                break;
        }
    }
}

void TruckKitchen::ReceipeUpdate(ZimoSprite* holder, int family) {
    if (holder == nullptr) return;
    holder->setReceipe(-1);
    holder->setIsReady(false);
    const RecipeFamily* book = recipeFamily(family);
    if (book == nullptr) return;
    unsigned placed = 0;
    for (size_t i = 0; i < book->components.size(); ++i)
        if (isPlaced(holder, book->components[i])) placed |= 1u << i;
    for (const auto& [components, receipe] : book->recipes) {
        if (components == placed) {
            holder->setReceipe(receipe);
            holder->setIsReady(true);
            return;
        }
    }
}

// ---- Machines and pots -------------------------------------------------------------------------

void TruckKitchen::StartMachineBatch(MachineCycle& cycle) {
    ZimoSprite* machine = cycle.machine;
    if (machine == nullptr || machine->getIsBusy()) return;
    machine->setIsBusy(true);
    const float cookTime = machineTime(cycle.item);

    if (cycle.streamTag >= 0) {
        for (ZimoSprite* stream : overlaysTagged(machine, cycle.streamTag)) {
            stream->stopAllActions();
            stream->setVisible(true);
            stream->setScale(1.0f);
        }
    }
    for (ZimoSprite* filling : overlaysTagged(machine, cycle.fillTag)) {
        filling->stopAllActions();
        filling->setVisible(true);
        filling->setAnchorPoint({0.4f, 0.22f});
        filling->setScale(0.5f, 0.3f);
        filling->runAction(ScaleTo::create(cookTime, 1.0f));
    }
    stopStationSound(machine->getIdentity());
    soundHandle(machine->getIdentity()) = playSound(cycle.sound, true);
    machine->runAction(Sequence::create(DelayTime::create(cookTime),
                                        CallFunc::create([this, &cycle] { machineDone(cycle); })));
    StartProgress(machine, cookTime, 0.0f, false);
}

void TruckKitchen::machineDone(MachineCycle& cycle) {
    ZimoSprite* machine = cycle.machine;
    machine->setIsBusy(false);
    stopStationSound(machine->getIdentity());
    for (int tag : {cycle.streamTag, cycle.fillTag}) {
        if (tag < 0) continue;
        for (ZimoSprite* overlay : overlaysTagged(machine, tag)) {
            overlay->stopAllActions();
            overlay->setVisible(false);
        }
    }
    machine->stopAllActions();
    machine->setPosition(cycle.home);
    machine->setScale(1.0f);

    // Every empty open holder gets a fill; the ones still holding a drink are left alone.
    for (ZimoSprite* holder : cycle.holders->slots) {
        if (holder == nullptr || holder->isVisible() || !isOpen(holder)) continue;
        if (!isPlaced(holder, cycle.holderTag)) placeComponent(holder, cycle.holderTag, {});
        const Vec2 home = cycle.holders->layout.positions[holder->getIndex()];
        holder->setVisible(true);
        holder->setPosition(home.x, home.y - 20.0f);
        holder->runAction(JumpTo::create(0.2f, home, 50.0f, 1));
        ReceipeUpdate(holder, cycle.family);
    }
}

void TruckKitchen::fillEveryOpenHolder(StationGroup& group, int tag, int family) {
    for (ZimoSprite* holder : group.slots) {
        if (!isOpen(holder)) continue;
        if (!isPlaced(holder, tag)) placeComponent(holder, tag, {Placement::Kind::Pop, 0.1f});
        holder->setVisible(true);
        holder->setPosition(group.layout.positions[holder->getIndex()]);
        ReceipeUpdate(holder, family);
    }
}

// ---- Dustbin and reset -------------------------------------------------------------------------

void TruckKitchen::DustBinAction(ZimoSprite* station) {
    if (station == nullptr || station->getParent() == nullptr) return;
    // A station on its way to the dustbin takes no more taps: it cannot be served or thrown
    // away a second time while it flies.
    station->setIsBusy(true);
    const int z = station->getLocalZOrder();
    station->getParent()->reorderChild(station, 100);
    setGlobalZWithChildren(station, 1.0f);

    station->runAction(
        Sequence::create(Spawn::create(JumpTo::create(0.25f, layout_.dustbinPoint, 100.0f, 1),
                                       ScaleTo::create(0.25f, 0.5f)),
                         CallFunc::create([this, station, z] {
                             playSound("Dustbin.mp3", false);
                             station->setVisible(false);
                             setGlobalZWithChildren(station, 0.0f);
                             if (Node* parent = station->getParent())
                                 parent->reorderChild(station, z);
                             ResetItem(station, -1);
                             if (specialTarget() == kGoalNoDustbin && controller_ != nullptr)
                                 controller_->SpecialTargetFail(station->getPosition());
                         })));
}

void TruckKitchen::ResetItem(ZimoSprite* station, int index) {
    if (station == nullptr) return;
    StationGroup* group = groupOf(station);
    if (group == nullptr) return;
    if (index < 0) index = station->getIndex();
    if (index < 0 || index > 2 || group->slots[index] == nullptr) return;

    ZimoSprite* slot = group->slots[index];
    slot->stopAllActions();
    slot->setVisible(!group->layout.hiddenWhenEmpty);
    slot->resetAll(false, false, false, 0, -1);
    ResetNode(slot, true, true);
    slot->setPosition(group->layout.positions[index]);
    slot->setScale(group->layout.scales[index]);
    stopStationSound(slot->getIdentity());
    if (group->afterReset) group->afterReset();
}

// ---- Tutorial ----------------------------------------------------------------------------------

void TruckKitchen::CheckHint() {
    isHintAvailble = false;
    SelectedHint = -1;
    hintStep_ = 0;
    HintIdentity = -1;
    if (Node* overlay = getChildByTag(KitchenTag::Hint)) overlay->removeFromParent();
    hintPopup_ = nullptr;
    if (controller_ != nullptr) controller_->PlayareaHintOverCallBack();
}

void TruckKitchen::NextHintCall(int identity, ZimoSprite* station) {
    if (hintPopup_ == nullptr || getChildByTag(KitchenTag::Hint) == nullptr) return;
    if (identity != 0 && (station == nullptr || station->getIdentity() != identity)) return;
    HintIdentity = -1;
    ++hintStep_;
}

// ---- Free functions ----------------------------------------------------------------------------

void NoSpace(ZimoSprite* station, Vec2 offset) {
    if (station == nullptr) return;
    ZimoSprite* sign = ZimoSprite::create("WrongSign.png");
    if (sign == nullptr) return;
    const Size size = station->getContentSize();
    sign->setPosition(size.width / 2 + offset.x, size.height / 2 + offset.y);
    sign->setScale(0.0f);
    station->addChild(sign, 1000, KitchenTag::NoSpace);
    sign->runAction(Sequence::create(ScaleTo::create(0.2f, 1.0f), DelayTime::create(0.2f),
                                     RemoveSelf::create()));
}

bool CheckDoubleTap() {
    return isDoubleTap && !isHintAvailble;
}

bool CheckHintTap(int identity) {
    return !isHintAvailble || identity == HintIdentity;
}

void ResetNode(ZimoSprite* station, bool stopActions, bool resetPositions) {
    if (station == nullptr) return;
    for (Node* child : station->getChildren()) {
        if (auto* p = dynamic_cast<ParticleSystem*>(child)) {
            if (p->getTag() != KitchenTag::Bubbles) p->stopSystem();
            continue;
        }
        if (child->getTag() == KitchenTag::NoSpace) continue;
        if (stopActions) child->stopAllActions();
        if (auto* z = dynamic_cast<ZimoSprite*>(child)) z->setActionStep(0);
        child->setVisible(false);
        child->setScale(1.0f);
        if (resetPositions) child->setPosition(0.0f, 0.0f);
        if (child->getTag() == KitchenTag::AlwaysShown) child->setVisible(true);
    }
}

void ItemUnlockEffect(ZimoSprite* station, Vec2 offset) {
    if (station == nullptr) return;
    const std::string key = StoreKey::ItemUnlockEffect(station->getIdentity());
    if (readBool(key)) return;
    saveBool(key, true);
    station->runAction(
        Sequence::create(ScaleTo::create(0.2f, 1.2f), DelayTime::create(0.4f),
                         ScaleTo::create(0.2f, 1.0f), CallFuncN::create([offset](Node* n) {
                             ParticleSystem* p = ParticleSystem::create("UnlockEffect.plist");
                             if (p == nullptr) return;
                             const Size size = n->getContentSize();
                             p->setPosition(size.width / 2 + offset.x, size.height / 2 + offset.y);
                             p->setAutoRemoveOnFinish(true);
                             n->addChild(p, 1000);
                         })));
}
