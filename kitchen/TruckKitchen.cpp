/*
 * Builds a playable kitchen from a constant table and runs its cooking by taps and timers. init
 * checks the table, then createplayarea makes the progress rings, the stations family by family
 * and the touch areas. A lifted finger finds the topmost open station, and StartAction follows
 * that station's tap rule. Timed steps run as actions on the station itself, with a progress ring
 * running beside them, so resetting a station cancels its pending steps. Station flags, marks on
 * the placed overlays and the global hint state decide what a tap may do.
 */
#include "kitchen/TruckKitchen.h"

#include <algorithm>
#include <iterator>  // std::begin, std::size over the table's fixed lists
#include <string>
#include <utility>

#include "action/actions.h"
#include "action/ease.h"
#include "bridge/CommonClass.h"
#include "content/ItemLevels.h"
#include "content/LevelSetup.h"
#include "core/contract.h"
#include "core/log.h"
#include "core/random.h"
#include "runtime/event_dispatcher.h"
#include "scene/particle_system.h"
#include "scene/progress_timer.h"
#include "screenkit/CommonEffects.h"
#include "screenkit/HintPopup.h"
#include "screenkit/Sound.h"
#include "screenkit/TextFormat.h"
#include "state/Boosters.h"
#include "state/Globals.h"
#include "state/SavedState.h"
#include "state/StoreKeys.h"

using namespace stove;

namespace {

// Shorter than any frame: a delay of it ends in the frame after the one it starts in.
constexpr float kOneFrame = 1.0f / 1000.0f;

// Far off screen: where a progress slot waits when its station has no indicator place.
constexpr Vec2 kOffScreen{100000.0f, 100000.0f};
// Seconds a first touch waits for its second.
constexpr float kDoubleTapWindow = 0.4f;
// Two touches closer than this (design units) make a double tap.
constexpr float kDoubleTapDistance = 50.0f;
// Action tag of an overlay's jiggle, so that it can be stopped on its own.
constexpr int kJiggleAction = 7001;

// Every jiggle period the overlay drifts, over that period, to a fresh random offset of at most
// `radius` on each axis around its place at (0, 0).
void jiggle(Node* overlay, float radius) {
    // The loop carries the tag but the moves it starts do not, so stopping the jiggle by its tag
    // lets the move under way run to its end.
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

// Sizzling food: every 0.2 s the overlay takes a fresh random size a little around its own
// (each axis 0.98 to 1.03), growing or shrinking to it over `seconds` (0 means 0.2). Shares the
// jiggle's action tag, so the cooked step stops either.
void sizzle(Node* overlay, float seconds) {
    // The wait comes before the resize, so a 0.1 s pop-in started together with the sizzle has
    // reached full size before the first change of scale at 0.2 s.
    const float period = 0.2f;
    const float over = seconds > 0.0f ? seconds : period;
    auto resize = CallFuncN::create([over](Node* n) {
        float sx = static_cast<float>(stove::random().uniformReal(0.98, 1.03));
        float sy = static_cast<float>(stove::random().uniformReal(0.98, 1.03));
        n->runAction(ScaleTo::create(over, sx, sy));
    });
    auto forever =
        RepeatForever::create(Sequence::create(DelayTime::create(period), std::move(resize)));
    forever->setTag(kJiggleAction);
    overlay->runAction(std::move(forever));
}

// Several overlays can share one tag, since a role covers a range of picture numbers. Children of
// another type, such as particles, are passed over.
std::vector<ZimoSprite*> overlaysTagged(Node* station, int tag) {
    std::vector<ZimoSprite*> out;
    for (Node* child : station->getChildren())
        if (child->getTag() == tag)
            if (auto* z = dynamic_cast<ZimoSprite*>(child)) out.push_back(z);
    return out;
}

// Gives nullptr when the station has no child with the tag or that child is not a particle system,
// so the two helpers below can be called for stations without the effect.
ParticleSystem* particle(Node* station, int tag) {
    return dynamic_cast<ParticleSystem*>(station->getChildByTag(tag));
}

void restartParticle(Node* station, int tag) {
    if (auto* p = particle(station, tag)) p->resetSystem();
}

void stopParticle(Node* station, int tag) {
    if (auto* p = particle(station, tag)) p->stopSystem();
}

// Goes one level deep: the node's direct children get the order, their own children do not.
void setGlobalZWithChildren(Node* node, float z) {
    node->setGlobalZOrder(z);
    for (Node* child : node->getChildren()) child->setGlobalZOrder(z);
}

}  // namespace

// ---- Construction ------------------------------------------------------------------------------

TruckKitchen::TruckKitchen(const TruckTable& table) : table_(table) {}

TruckKitchen::~TruckKitchen() = default;

bool TruckKitchen::init(const PlayareaControllerFactory& makeParts) {
    // The check runs before a listener or a child is added, so a refused table leaves nothing half
    // built.
    if (std::string problem = checkTruckTable(table_); !problem.empty()) {
        // The tables are the game's own constants: a broken one is a programming error.
        stove::brokenRule("kitchen: truck %d cannot be built: %s", table_.truck, problem.c_str());
        return false;
    }
    // The back key does nothing in the play area; the kitchen hears every touch but swallows
    // none, as the level's own layers sit above it.
    registerListeners({false, KeyBack::AfterOneSecond, false});

    // An empty factory is allowed: the kitchen then gets a default PlayareaParts, and the uses of
    // controller_ below test it for nullptr first.
    PlayareaParts parts = makeParts ? makeParts(*this) : PlayareaParts{};
    controller_ = parts.controller;
    if (parts.controllerNode != nullptr) addChild(parts.controllerNode, 9, KitchenTag::Controller);
    if (parts.boosterBar != nullptr) addChild(parts.boosterBar, 100);

    createplayarea();
    setPosition(WidthAdjust, HeightAdjust);
    scheduleUpdate();
    return true;
}

// Runs per frame from scheduleUpdate in init, so hiding the banner is asked for again throughout
// the level rather than once.
void TruckKitchen::update(float) {
    CommonClass::HideBannerAd();
}

void TruckKitchen::onExit() {
    // The frying and boiling sounds loop and are held by handle, not by a node, so they are
    // stopped here by hand when the kitchen leaves the screen.
    for (int identity = 0; identity < kMaxSlots; ++identity) stopStationSound(identity);
    // Left in the middle of a hint (its done flag is already stored): what the hint held back,
    // taps on other stations, burning and the customers' patience, must not stay held back.
    if (hintPopup_ != nullptr) {
        isHintAvailble = false;
        HintIdentity = -1;
        SelectedHint = -1;
    }
    ScreenLayer::onExit();
}

void TruckKitchen::createplayarea() {
    // The stations get a layer of their own at order 10, above the controller's node at 9 and
    // below the booster bar at 100. Station positions, touch areas and the dustbin point are in
    // this layer's coordinates.
    playLayer_ = Layer::create();
    addChild(playLayer_, 10);
    if (ZimoSprite* bg = ZimoSprite::create(table_.background)) {
        bg->setPosition(568.0f, 320.0f);
        addChild(bg);
    }
    for (const PictureDesc& picture : table_.counter) {
        // A picture without an image ends the list, so an empty entry in the middle would hide
        // those after it.
        if (picture.image == nullptr) break;
        addPicture(picture);
    }
    // The rings come before the families because createFamily starts the machines at once, and
    // StartProgress gives up silently where a slot has no ring yet.
    CreateProgressForItem();
    int order = 0;
    // The order counts closed families too, so a family keeps the same key in touchLists_ whether
    // or not the ones before it are open.
    for (const FamilyDesc& family : table_.families) {
        if (family.recipe == 0) break;
        if (isItemOpen(family.recipe)) createFamily(family, order);
        ++order;
    }
    // Needs the finished set of stations: the size of a touch area depends on its neighbours,
    // those of other families included.
    layOutTouchAreas();
    scheduleOnce([this](float) { NewItemUnlockEffect(); }, 0.3f, "NewItemUnlockEffect");
}

void TruckKitchen::CreateProgressForItem() {
    for (int identity = 0; identity < std::min(table_.slotCount, kMaxSlots); ++identity) {
        Vec2 where = progressPlace(table_, identity);
        // A station without an indicator place still gets a ring, out of sight. StartProgress does
        // nothing for a slot without one, and with it would go the done and burnt sounds and the
        // check of the no-burn goal.
        if (where.x == 0.0f && where.y == 0.0f) where = kOffScreen;

        ZimoSprite* back = ZimoSprite::create("ProgressBack.png");
        if (back == nullptr) continue;
        back->setPosition(where);
        // Scale 0 keeps the ring hidden; StartProgress grows it and closeProgress brings it back
        // to this state.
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
        // The cap may be nullptr when its picture fails to load, so it is tested before use. The
        // back is the mark that a slot has a ring at all.
        progress_[identity] = {back, fill, cap};
    }
}

// Builds one family in a fixed order: pictures, stations, tap list, machines, locked doors. The
// machines come after the stations because a group of holders must exist before it can be told who
// refills it.
void TruckKitchen::createFamily(const FamilyDesc& family, int order) {
    for (const PictureDesc& picture : family.pictures) {
        if (picture.image == nullptr) break;
        addPicture(picture);
    }
    const auto end = std::find_if(std::begin(family.stations), std::end(family.stations),
                                  [](const StationDesc& s) { return s.image == nullptr; });
    for (auto entry = std::begin(family.stations); entry != end;) {
        // Zero slots means a station that stands alone, outside groups_. ResetItem and the
        // searches for holders and utensils do not reach it.
        if (entry->slots == 0) {
            createStation(*entry, 0);
            ++entry;
            continue;
        }
        // A run of groups is built slot by slot: the pan of slot 0, its plate, then slot 1 ...
        auto runEnd = std::find_if(entry, end, [](const StationDesc& s) { return s.slots == 0; });
        for (auto group = entry; group != runEnd; ++group) {
            // Groups are held by pointer, so a StationGroup keeps its address while later ones are
            // added, and the pointers groupAt hands out remain good. The whole run is registered
            // first, because the loop below looks its groups up by identity.
            groups_.push_back(std::make_unique<StationGroup>());
            groups_.back()->desc = &*group;
        }
        // Creation order also decides which of two stations with equal z is drawn later. With 3
        // pans and 2 plates the stations come as pan 0, plate 0, pan 1, plate 1, pan 2.
        for (int slot = 0; slot < kGroupSlots; ++slot)
            for (auto group = entry; group != runEnd; ++group)
                if (slot < group->slots)
                    groupAt(group->identity)->slots[slot] = createStation(*group, slot);
        entry = runEnd;
    }

    std::vector<const StationDesc*> tappable;
    for (auto entry = std::begin(family.stations); entry != end; ++entry)
        if (entry->touch > 0) tappable.push_back(&*entry);
    // Stable, so entries with the same touch number keep the order of the table. The slots of a
    // group then follow one another in the list.
    std::stable_sort(
        tappable.begin(), tappable.end(),
        [](const StationDesc* a, const StationDesc* b) { return a->touch < b->touch; });
    std::vector<ZimoSprite*> list;
    for (const StationDesc* desc : tappable)
        for (int slot = 0; slot < slotCount(*desc); ++slot)
            if (ZimoSprite* station = getStation(desc->identity + slot)) list.push_back(station);
    // A family without a touch order is keyed with kMaxSlots. Equal orders are told apart by the
    // family's place in the table, so two families cannot overwrite each other's list.
    const int touchOrder = family.touchOrder > 0 ? family.touchOrder : kMaxSlots;
    touchLists_[{touchOrder, order}] = std::move(list);

    // Machines pour their first batch as soon as their family stands, and the next one whenever
    // one of their holders is emptied.
    for (auto entry = std::begin(family.stations); entry != end; ++entry) {
        if (entry->kind != StationKind::Machine) continue;
        ZimoSprite* machine = getStation(entry->identity);
        // The link is what ResetItem follows when a holder is emptied. If the group is not found
        // it stays unset, and machineDone then has nothing to fill.
        if (StationGroup* holders = groupAt(entry->cycle.holders)) holders->refiller = machine;
        StartMachineBatch(machine);
    }
    showLockedUtensils();
}

// Returns nullptr when the picture cannot be loaded. The slot in the group then stays empty, and
// the searches over slots pass it by because isOpen is false for nullptr.
ZimoSprite* TruckKitchen::createStation(const StationDesc& desc, int slot) {
    ZimoSprite* station = ZimoSprite::create(desc.image);
    if (station == nullptr) return nullptr;
    station->setPosition(desc.positions[slot]);
    // Zero in the table means not set: the scale becomes 1, and the z becomes 9 minus the slot, so
    // slots 0, 1 and 2 stand at 9, 8 and 7 with the first in front.
    station->setScale(desc.scales[slot] > 0.0f ? desc.scales[slot] : 1.0f);
    playLayer_->addChild(station, desc.z[slot] != 0 ? desc.z[slot] : 9 - slot);
    // A group's identities run on from its first: with 20 in the table, slots 0 to 2 become 20, 21
    // and 22, which are the keys for stations_, progress_ and the sounds.
    station->setAll(slot, desc.identity + slot, false, false, false, 0, -1);
    // Slot i opens with item level i + 1; a locked item (-1) locks them all.
    if (desc.item != 0 && slot >= getItemLevel(RunningTruck, desc.item)) {
        station->setVisible(false);
        // The station's own opacity is the lock, as isOpen wants exactly 255. Fading a station
        // itself, rather than its overlays, would close it to taps and to food.
        station->setOpacity(kLockedOpacity);
    }
    // Hidden is not locked. An empty glass is invisible but keeps full opacity, so machineDone can
    // tell that it is open and fill it.
    if (desc.hiddenWhenEmpty && !desc.shownAtStart) station->setVisible(false);
    stations_[clampSlot(station->getIdentity())] = station;
    addOverlays(station, desc.overlays);
    for (const ParticleDesc& particle : desc.particles) {
        if (particle.plist == nullptr) break;
        addParticle(station, particle);
    }
    return station;
}

// Makes one picture for each number from first to last, skipping those that fail to load. The tag
// says what a picture is for, and the cooking code finds it by that tag.
void TruckKitchen::addOverlays(ZimoSprite* station, const OverlayDesc& overlays) {
    if (overlays.pattern == nullptr) return;
    for (int n = overlays.first; n <= overlays.last; ++n) {
        ZimoSprite* overlay = ZimoSprite::create(formatText(overlays.pattern, n));
        if (overlay == nullptr) continue;
        int tag = KitchenTag::AlwaysShown;
        for (const OverlayRole& role : overlays.roles) {
            if (role.tag == 0) break;
            // A role whose `to` is below `from` covers one number: from 3, to 0 tags picture 3
            // alone. Where roles overlap the last one wins, and a number that no role claims stays
            // AlwaysShown.
            if (n >= role.from && n <= std::max(role.from, role.to)) tag = role.tag;
        }
        // With the anchor ignored, (0, 0) puts the overlay's lower left corner on the station's.
        // This is the home position that the jiggle, the placing and the reset work from.
        overlay->setIgnoreAnchorPointForPosition(true);
        overlay->setPosition(0.0f, 0.0f);
        // On an overlay the action step is a mark, 0 for not placed and 1 for placed. On a holder
        // the same field counts the components put there by taps.
        overlay->setActionStep(0);
        overlay->setVisible(tag == KitchenTag::AlwaysShown);
        station->addChild(overlay, overlays.zFromNumber ? n + 1 : 1, tag);
        if (n == overlays.still) overlay->setName("NotJump");
        if (overlays.jiggleForever > 0.0f) jiggle(overlay, overlays.jiggleForever);
    }
}

void TruckKitchen::addParticle(ZimoSprite* station, const ParticleDesc& desc) {
    ParticleSystem* p = ParticleSystem::create(desc.plist);
    if (p == nullptr) return;
    Vec2 at = desc.position;
    // On a station 100 by 80, a position of (10, 5) from the centre becomes (60, 45). Without the
    // flag the position counts from the lower left corner.
    if (desc.fromCentre) {
        const Size size = station->getContentSize();
        at = {size.width / 2 + at.x, size.height / 2 + at.y};
    }
    p->setPosition(at);
    p->setScale(desc.scale > 0.0f ? desc.scale : 1.0f);
    int z = desc.z != 0 ? desc.z : 20;
    if (desc.zOfStation) z = station->getLocalZOrder();
    station->addChild(p, z, desc.tag);
    // A particle not marked as running waits in the stopped state until restartParticle calls for
    // it.
    if (!desc.running) p->stopSystem();
}

void TruckKitchen::addPicture(const PictureDesc& desc) {
    // Conditions on what the player has opened.
    if (desc.shownWith[0] != 0 &&
        !std::any_of(std::begin(desc.shownWith), std::end(desc.shownWith),
                     [](int item) { return item != 0 && isItemOpen(item); }))
        return;
    // The picture stands in for a locked slot: with lockedSlot 1 it shows at item levels up to 1
    // and is left out from level 2, when that slot opens.
    if (desc.lockedItem != 0 && desc.lockedSlot < getItemLevel(RunningTruck, desc.lockedItem))
        return;

    // A first or last number makes the image name a pattern, filled in for n from first to last.
    // With both at zero the loop runs once and the name is used as it is.
    const bool range = desc.first != 0 || desc.last != 0;
    for (int n = desc.first; n <= (range ? desc.last : desc.first); ++n) {
        ZimoSprite* picture = nullptr;
        if (desc.image[0] == '\0')
            picture = ZimoSprite::create();
        else
            picture = ZimoSprite::create(range ? formatText(desc.image, n) : desc.image);
        if (picture == nullptr) continue;
        if (desc.corner) picture->setAnchorPoint({0.0f, 0.0f});
        picture->setFlippedX(desc.mirrored);
        picture->setPosition(desc.position);
        playLayer_->addChild(picture, desc.zFromNumber ? n : desc.z);
        if (desc.pulse.seconds > 0.0f) pulse(picture, desc.pulse);
        if (desc.follows != 0) {
            if (desc.whileBusy.seconds > 0.0f) picture->setOpacity(0);
            // The follower keeps the address of its table entry, so the table must outlive the
            // kitchen.
            followers_.push_back({&desc, picture});
        }
    }
}

void TruckKitchen::pulse(Node* picture, const PulseDesc& how) {
    // A high of 0 means full opacity. The picture goes to low and then to high, taking `seconds`
    // for each, so one beat lasts twice that.
    const auto high = static_cast<uint8_t>(how.high > 0 ? how.high : 255);
    picture->runAction(RepeatForever::create(
        Sequence::create(FadeTo::create(how.seconds, static_cast<uint8_t>(how.low)),
                         FadeTo::create(how.seconds, high))));
}

void TruckKitchen::showUtensilBusy(const ZimoSprite* utensil, bool busy) {
    for (const Follower& f : followers_) {
        if (f.desc->follows != utensil->getIdentity()) continue;
        if (f.desc->busyImage != nullptr)
            f.picture->setTexture(busy ? f.desc->busyImage : f.desc->image);
        if (f.desc->whileBusy.seconds > 0.0f) {
            // The old pulse has to end before the opacity is cleared, or its running fade would
            // write the opacity back.
            f.picture->stopAllActions();
            f.picture->setOpacity(0);
            if (busy) pulse(f.picture, f.desc->whileBusy);
        }
    }
}

void TruckKitchen::showLockedUtensils() {
    // A locked utensil's door stays as it is while the utensil works, for good.
    for (const Follower& f : followers_) {
        // This runs after each family is built, so a followed utensil may not stand yet, or its
        // family may be closed. Such a follower is passed over.
        const ZimoSprite* utensil = getStation(f.desc->follows);
        if (utensil != nullptr && !isOpen(utensil) && f.desc->busyImage != nullptr)
            f.picture->setTexture(f.desc->busyImage);
    }
}

// ---- Lookups -----------------------------------------------------------------------------------

int TruckKitchen::clampSlot(int identity) {
    return std::clamp(identity, 0, kMaxSlots - 1);
}

// Numbers out of range give nullptr, so a station number from the table or from a hint step can be
// looked up without testing it first.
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

const StationDesc* TruckKitchen::descOf(const ZimoSprite* station) const {
    return station != nullptr ? findStation(table_, station->getIdentity()) : nullptr;
}

// Finds a group by its first identity alone: one that starts at 10 answers to 10, not to 11. A
// station in a later slot is found with groupOf.
TruckKitchen::StationGroup* TruckKitchen::groupAt(int firstIdentity) const {
    for (const auto& group : groups_)
        if (group->desc->identity == firstIdentity) return group.get();
    return nullptr;
}

TruckKitchen::StationGroup* TruckKitchen::groupOf(const ZimoSprite* station) const {
    for (const auto& group : groups_)
        for (ZimoSprite* slot : group->slots)
            if (slot == station) return group.get();
    return nullptr;
}

bool TruckKitchen::isOpen(const ZimoSprite* station) {
    return station != nullptr && station->getOpacity() == 255;
}

bool TruckKitchen::isItemOpen(int item) {
    return getItemLevel(RunningTruck, item) >= 1;
}

// The special goal sits third in the list; a shorter list gives 0.
int TruckKitchen::specialTarget() {
    return LevelGoalType.size() >= 3 ? LevelGoalType[2] : 0;
}

// ---- Touch -------------------------------------------------------------------------------------

bool TruckKitchen::onTouchBegan(const Touch& touch) {
    Vec2 location = convertToNodeSpace(touch.getLocation());
    // The first touch of a pair clears the old result and starts the timer. The second ends the
    // pair whether it was near enough or not, so a third touch begins a new one.
    if (tapCounter_ == 0) {
        firstTouch_ = location;
        tapCounter_ = 1;
        unschedule("ResetDoubleTap");
        scheduleOnce([this](float) { ResetDoubleTap(); }, kDoubleTapWindow, "ResetDoubleTap");
        isDoubleTap = false;
    } else {
        secondTouch_ = location;
        if (firstTouch_.distance(secondTouch_) < kDoubleTapDistance) {
            // The timer is dropped so that it cannot clear the flag before the finger lifts: the
            // tap is acted on in onTouchEnded, which may come after the 0.4 s are over.
            unschedule("ResetDoubleTap");
            isDoubleTap = true;
        }
        tapCounter_ = 0;
    }
    return true;
}

void TruckKitchen::onTouchEnded(const Touch& touch) {
    // What counts is where the finger lifts, not where it went down.
    lastTapped_ = stationAt(touch.getLocation());
    if (lastTapped_ == nullptr) return;
    TapSound();
    TapEffect(lastTapped_);
    StartAction(lastTapped_);
}

ZimoSprite* TruckKitchen::stationAt(Vec2 world) const {
    if (playLayer_ == nullptr) return nullptr;
    const Vec2 point = playLayer_->convertToNodeSpace(world);
    // The play layer draws its children in this order, so the last one that takes the tap is the
    // one the player sees on top.
    const std::vector<Node*>& drawn = playLayer_->getChildren();
    ZimoSprite* top = nullptr;
    size_t topRank = 0;
    for (const auto& [order, list] : touchLists_) {
        for (ZimoSprite* station : list) {
            // Visible and open are tested apart, since an empty glass is open but hidden. During a
            // hint CheckHintTap lets through just the station that the current step names.
            if (station->getParent() != playLayer_ || !station->isVisible() ||
                station->getOpacity() != 255 || !CheckHintTap(station->getIdentity()))
                continue;
            const int identity = clampSlot(station->getIdentity());
            // The area moves with the station (a glass jumping in, a pan on its way to the bin).
            const Vec2 shift = station->getPosition() - touchHomes_[identity];
            // A glass laid out at (200, 100) and now at (200, 80) has its area moved by (0, -20)
            // for this test; the stored area stays as it was.
            Rect area = touchAreas_[identity];
            area.origin = area.origin + shift;
            if (area.size.width <= 0.0f || !area.containsPoint(point)) continue;
            const size_t rank = static_cast<size_t>(
                std::find(drawn.begin(), drawn.end(), station) - drawn.begin());
            // With stations of rank 4 and 9 under the finger, 9 wins, whichever list it is in.
            if (top == nullptr || rank > topRank) {
                top = station;
                topRank = rank;
            }
        }
    }
    return top;
}

Rect TruckKitchen::getDrawnArea(int identity) const {
    if (identity < 0 || identity >= kMaxSlots) return {};
    return drawnAreas_[identity];
}

Rect TruckKitchen::getTouchArea(int identity) const {
    if (identity < 0 || identity >= kMaxSlots) return {};
    return touchAreas_[identity];
}

namespace {

// One axis of a rectangle: x for axis 0, y for axis 1.
float lowOf(const Rect& r, int axis) { return axis == 0 ? r.getMinX() : r.getMinY(); }
float highOf(const Rect& r, int axis) { return axis == 0 ? r.getMaxX() : r.getMaxY(); }
// The comparison is strict: spans that just touch do not overlap.
bool overlapOn(const Rect& a, const Rect& b, int axis) {
    return lowOf(a, axis) < highOf(b, axis) && lowOf(b, axis) < highOf(a, axis);
}
Rect withSpan(Rect r, int axis, float low, float high) {
    if (axis == 0) {
        r.origin.x = low;
        r.size.width = high - low;
    } else {
        r.origin.y = low;
        r.size.height = high - low;
    }
    return r;
}

}  // namespace

// Works in two passes, because the second measures a station against the drawn areas of the
// others, which must be known by then. Stations that are not open get no area and take no room
// from their neighbours; an empty, hidden glass that is open does.
void TruckKitchen::layOutTouchAreas() {
    drawnAreas_.fill({});
    touchAreas_.fill({});
    std::vector<int> open;
    for (int identity = 0; identity < kMaxSlots; ++identity) {
        ZimoSprite* station = stations_[identity];
        if (station == nullptr || station->getOpacity() != 255) continue;
        const StationDesc* desc = descOf(station);
        if (desc == nullptr) continue;
        const int slot = std::clamp(station->getIndex(), 0, kGroupSlots - 1);
        Rect drawn;
        // The first source that is set wins: a body rectangle for this slot, already in play layer
        // coordinates, then the entry's own area, then the whole picture. The last two are in the
        // station's coordinates, so they go through its transform, scale included.
        if (desc->hitBody[slot].size.width > 0.0f) {
            drawn = desc->hitBody[slot];
        } else {
            Rect own = desc->hitArea;
            if (own.size.width <= 0.0f) own = {Vec2{}, station->getContentSize()};
            drawn = station->getNodeToParentTransform().apply(own);
        }
        drawnAreas_[identity] = drawn;
        // Remembers where the station stood when its area was measured; stationAt moves the area
        // by the difference.
        touchHomes_[identity] = station->getPosition();
        open.push_back(identity);
    }
    // A short side grows by up to what it lacks on each side, so only neighbours within that
    // reach across the other axis can stand in its way.
    auto reach = [](const Rect& r) {
        // If the least side were 60, a picture 40 wide would lack 20 and reach 20 to either side,
        // 80 across. Two stations can limit each other when these enlarged areas overlap on the
        // other axis.
        const float dx = std::max(0.0f, kMinTouchSide - r.size.width);
        const float dy = std::max(0.0f, kMinTouchSide - r.size.height);
        return Rect{r.getMinX() - dx, r.getMinY() - dy, r.size.width + 2 * dx,
                    r.size.height + 2 * dy};
    };
    for (int identity : open) {
        const Rect drawn = drawnAreas_[identity];
        Rect area = drawn;
        for (int axis = 0; axis < 2; ++axis) {
            // A side that is long enough stays as drawn, even when a neighbour overlaps it.
            const float lack = kMinTouchSide - (highOf(drawn, axis) - lowOf(drawn, axis));
            if (lack <= 0.0f) continue;
            // Each neighbour keeps its half of the gap between the two pictures, so two small
            // stations side by side meet in the middle and never overlap.
            float lowRoom = lack, highRoom = lack;
            for (int other : open) {
                if (other == identity) continue;
                const Rect& near = drawnAreas_[other];
                if (!overlapOn(reach(drawn), reach(near), 1 - axis)) continue;
                // A neighbour 10 away leaves room for 5, and the nearest one sets the limit. One
                // that overlaps the station on this axis fits neither case and limits neither
                // side.
                if (highOf(near, axis) <= lowOf(drawn, axis))
                    lowRoom = std::min(lowRoom, (lowOf(drawn, axis) - highOf(near, axis)) / 2);
                else if (lowOf(near, axis) >= highOf(drawn, axis))
                    highRoom = std::min(highRoom, (lowOf(near, axis) - highOf(drawn, axis)) / 2);
            }
            // Evenly on both sides; what one side has no room for goes to the other.
            float low = std::min(lack / 2, lowRoom);
            float high = std::min(lack / 2, highRoom);
            // Say the least side is 60, the picture spans 100 to 140 and a neighbour below ends at
            // 90. The lack is 20, lowRoom 5 and highRoom 20, so low is 5, high 10 and rest 5.
            // Nothing more fits below, so high becomes 15: the area spans 95 to 155, 60 in all.
            // With room for just 5 on both sides it would stop at 50.
            const float rest = lack - low - high;
            const float moreLow = std::min(rest, lowRoom - low);
            low += moreLow;
            high += std::min(rest - moreLow, highRoom - high);
            // Both ends are measured from the drawn picture, so the growth on one axis does not
            // feed into the other.
            area = withSpan(area, axis, lowOf(drawn, axis) - low, highOf(drawn, axis) + high);
        }
        touchAreas_[identity] = area;
    }
}

// Once the window has run out, the next touch counts as a first one again.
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
    // Instant cooking wins over the halving for a hint: a patience of 8 gives 0.1 with the
    // booster, 4 in a hint and 8 otherwise.
    if (isEnableBooster(BoosterId::InstaCook))
        t.cook = 0.1f;
    else if (isHintAvailble)
        t.cook /= 2.0f;
    // Burnt food leaves a pan by a double tap alone, and CheckDoubleTap refuses one during a hint.
    // If food could burn then, the hint would have no way on.
    t.burnEnabled = !isHintAvailble && !isEnableBooster(BoosterId::BurnProof);
    return t;
}

float TruckKitchen::machineTime(int item) {
    // Unlike frying, a machine or a pot takes its full time during a hint.
    if (isEnableBooster(BoosterId::InstaCook)) return 0.1f;
    return static_cast<float>(getItemPatience(RunningTruck, item));
}

void TruckKitchen::stopStationSound(int identity) {
    // The handle is taken by reference and set to 0, so a second stop does nothing and the old
    // number is not used again.
    int& handle = soundHandle(identity);
    if (handle != 0) stopSound(handle);
    handle = 0;
}

// Sets off four things that share the same times: the fades of the overlays, the looping sound,
// the utensil's own timer and the progress ring. The utensil must be empty, as firstEmptyUtensil
// finds it, or a second timer would run beside the first.
void TruckKitchen::startFrying(ZimoSprite* utensil, const StationDesc& desc) {
    const FryDesc& style = desc.fry;
    const CookTimes times = fryingTimes(desc.item);
    utensil->setIsBusy(true);

    // Visibility, opacity, place and scale are set anew, since the last round may have left the
    // overlay faded, hidden, shifted or off size.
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
        // For a cook time of 6 the raw food stays solid for 3 s and fades over the next 3;
        // otherwise it fades over the whole 6.
        if (style.rawFadesLate)
            raw->runAction(Sequence::create(DelayTime::create(times.cook / 2.0f),
                                            FadeOut::create(times.cook / 2.0f)));
        else
            raw->runAction(FadeOut::create(times.cook));
        if (style.sizzle)
            sizzle(raw, style.rawSizzleSeconds);
        else
            jiggle(raw, style.rawJiggle > 0.0f ? style.rawJiggle : 1.0f);
    }
    // The counterpart of the raw food: it starts invisible and fades in over the cook time, so one
    // picture turns into the other.
    for (ZimoSprite* cooking : overlaysTagged(utensil, KitchenTag::Cooking)) {
        cooking->stopAllActions();
        cooking->setVisible(true);
        cooking->setOpacity(0);
        cooking->setPosition(0.0f, 0.0f);
        if (style.cookPopsIn) {
            cooking->setScale(0.0f);
            cooking->runAction(ScaleTo::create(0.1f, 1.0f));
        } else {
            cooking->setScale(1.0f);
        }
        cooking->runAction(FadeIn::create(times.cook));
        if (style.sizzle)
            sizzle(cooking, style.cookSizzleSeconds);
        else
            jiggle(cooking, style.cookJiggle > 0.0f ? style.cookJiggle : 1.0f);
    }

    restartParticle(utensil, KitchenTag::Steam);
    if (style.extraBubbles) restartParticle(utensil, KitchenTag::ExtraBubbles);
    // The old loop must stop first; overwriting its handle would leave it playing with nothing to
    // stop it by.
    stopStationSound(utensil->getIdentity());
    soundHandle(utensil->getIdentity()) = playSound("FrySound.mp3", true);
    if (style.startSound != nullptr) playSound(style.startSound, false);
    showUtensilBusy(utensil, true);

    // With a cook time of 6 and a burn time of 4 the food is ready at 6 and burnt at 10. The timer
    // belongs to the utensil, so ResetItem calls off the burning when it stops the utensil's
    // actions. The style is captured by reference and lives in the table; the times are copied.
    utensil->runAction(Sequence::create(
        DelayTime::create(times.cook),
        CallFunc::create([this, utensil, &style, times] { fryingCooked(utensil, style, times); }),
        DelayTime::create(times.burn), CallFunc::create([this, utensil, times] {
            if (times.burnEnabled) fryingBurnt(utensil);
        })));
    StartProgress(utensil, times.cook, times.burn, times.burnEnabled);
}

void TruckKitchen::fryingCooked(ZimoSprite* utensil, const FryDesc& style, CookTimes times) {
    // Moves a running hint on from the step that watched the food cook; with no hint open the call
    // does nothing.
    NextHintCall(0, nullptr);
    utensil->setIsReady(true);
    utensil->setIsBusy(false);
    stopStationSound(utensil->getIdentity());
    showUtensilBusy(utensil, false);
    if (style.extraBubbles) stopParticle(utensil, KitchenTag::ExtraBubbles);
    // The loop is stopped by its tag, as stopAllActions could also cut off a fade in its last
    // step.
    for (int tag : {KitchenTag::Raw, KitchenTag::Cooking})
        for (ZimoSprite* overlay : overlaysTagged(utensil, tag))
            overlay->stopActionByTag(kJiggleAction);
    // With burning off the cooked picture simply stays, and the utensil remains ready until its
    // food is moved.
    if (!times.burnEnabled) return;

    // The burn window: the cooked food fades into the burnt picture over the burn time.
    const float half = times.burn / 2.0f;
    // For a burn time of 4 the cooked food stays whole for 2 s, then fades out over the next 2
    // while the burnt picture fades in over the same time.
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
    // The ready flag stays set beside the burnt one. tapFryingUtensil needs both for the dustbin,
    // and the burnt flag keeps the food from being moved to a holder.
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

    // A ring still running from the last round is cut off, or its old callbacks would act in the
    // middle of the new one.
    slot.back->stopAllActions();
    slot.fill->stopAllActions();
    slot.fill->setPercentage(0.0f);
    // The 0.1 s pop-in is part of the cook time: 6 s leaves 5.9 for the filling, and an instant
    // 0.1 leaves 0.
    const float fillTime = std::max(cookTime - 0.1f, 0.0f);
    const bool burns = burnEnabled && !isHintAvailble;

    // The fill runs on its own clock started with the indicator's, so it reads 100 % in the very
    // frame the food is ready (a fill started from the pop-in's last step would lag by part of a
    // frame). That frame shows the full ring; the burn ring, or the closing, follows in the next.
    slot.fill->runAction(
        Sequence::create(DelayTime::create(0.1f), ProgressFromTo::create(fillTime, 0.0f, 100.0f)));
    // With a cook time of 6 and a burn time of 4 the ring has grown at 0.1, is full at 6, burns
    // until 10 and has shrunk away at 10.1. It does not look at the utensil's own timer, so code
    // that stops one must stop the other too.
    slot.back->runAction(Sequence::create(
        EaseBackOut::create(ScaleTo::create(0.1f, 1.0f)), DelayTime::create(fillTime),
        CallFunc::create([this, &slot, burns, burnTime] {
            // Without burning the indicator ends here: the rest of this sequence is cancelled.
            if (!burns) slot.back->stopAllActions();
            slot.fill->stopAllActions();
            slot.fill->setPercentage(100.0f);
            slot.fill->runAction(Sequence::create(
                DelayTime::create(kOneFrame), CallFunc::create([this, &slot, burns, burnTime] {
                    if (!burns) {
                        closeProgress(slot);
                        return;
                    }
                    slot.fill->setSprite(ZimoSprite::create("ProgressBurn.png"));
                    slot.fill->setPercentage(0.0f);
                    slot.fill->runAction(ProgressFromTo::create(burnTime, 0.0f, 100.0f));
                })));
            if (!burns) return;
            // The done sound and the burn cap belong to the burning case; otherwise the ring
            // closes without a sound.
            playSound("FoodDone.mp3", false);
            if (slot.cap != nullptr) slot.cap->setTexture("ProgressUpBurn.png");
        }),
        DelayTime::create(burnTime), EaseBackIn::create(ScaleTo::create(0.1f, 0.0f)),
        CallFunc::create([this, &slot, station] {
            // A ring stopped by closeProgress does not get here, so food taken in time neither
            // makes the burnt sound nor fails the goal. The ring's running pictures are put back
            // for the next round.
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
    // Stopping comes first: a scale or fill action still running would overwrite the values set
    // below.
    slot.back->stopAllActions();
    slot.fill->stopAllActions();
    slot.back->setScale(0.0f);
    if (slot.cap != nullptr) slot.cap->setTexture("ProgressUpRunning.png");
    slot.fill->setSprite(ZimoSprite::create("ProgressRunning.png"));
    slot.fill->setPercentage(0.0f);
}

// ---- Taps --------------------------------------------------------------------------------------

void TruckKitchen::StartAction(ZimoSprite* station) {
    const StationDesc* desc = descOf(station);
    if (desc == nullptr) return;
    // The rule's target is an identity. For StartPot it is the pot's own; for placing, frying and
    // moving it is the first identity of the group to search.
    const TapRule& rule = desc->tap;
    switch (rule.kind) {
        case TapKind::None:
            return;
        case TapKind::PutComponent:
            return putComponent(station, rule);
        case TapKind::StartFrying:
            return startFryingFrom(station, rule);
        case TapKind::MoveFood:
            return tapFryingUtensil(station, rule);
        case TapKind::Serve:
            return tapHolder(station);
        case TapKind::StartPot:
            return startPot(getStation(rule.target), station);
    }
}

void TruckKitchen::putComponent(ZimoSprite* source, const TapRule& rule) {
    ZimoSprite* holder = firstTaker(rule.target, rule);
    if (holder == nullptr) return NoSpace(source, {});
    // The component goes on before ReceipeUpdate, which reads the placed marks to work out the
    // dish. The step raised in between is what the StepRule tests in firstTaker read on later
    // taps.
    placeComponent(holder, rule.component, rule.place, rule.placeSeconds);
    NextHintCall(0, nullptr);
    holder->setActionStep(holder->getActionStep() + 1);
    ReceipeUpdate(holder, rule.family);
    playSound("CommnPut.mp3", false);
    JumpAllChildEffect(source, 0.015f, 40.0f);
}

void TruckKitchen::startFryingFrom(ZimoSprite* source, const TapRule& rule) {
    ZimoSprite* utensil = firstEmptyUtensil(rule.target);
    if (utensil == nullptr) return NoSpace(source, {});
    if (rule.hintNamesStation)
        NextHintCall(source->getIdentity(), source);
    else
        NextHintCall(0, nullptr);
    JumpAllChildEffect(source, 0.015f, 40.0f);
    // The food cooks by the utensil's entry, not by that of the station tapped. descOf finds one,
    // because the utensil came out of a group built from the table.
    startFrying(utensil, *descOf(utensil));
}

void TruckKitchen::tapFryingUtensil(ZimoSprite* utensil, const TapRule& rule) {
    // While the food cooks, or the pan flies to the dustbin, the tap is refused and the double tap
    // forgotten.
    if (utensil->getIsBusy()) {
        isDoubleTap = false;
        NoSpace(utensil, {});
        return;
    }
    // A double tap throws away burnt food alone. Good food goes on to the next test and moves to a
    // holder if one takes it.
    if (CheckDoubleTap() && utensil->getIsReady() && utensil->getIsBurn()) {
        StopProgress(utensil);
        DustBinAction(utensil);
        return;
    }
    if (utensil->getIsReady() && !utensil->getIsBurn()) {
        if (ZimoSprite* holder = firstTaker(rule.target, rule)) {
            placeComponent(holder, rule.component, rule.place, rule.placeSeconds);
            NextHintCall(0, nullptr);
            // Stops the burn timer and clears the ready flag, so a quick second tap cannot move
            // the same food twice. The ring is not part of the reset and is stopped separately
            // below.
            ResetItem(utensil, -1);
            holder->setActionStep(holder->getActionStep() + 1);
            // Here the utensil's identity serves as the code from which familyOfCode finds the
            // family and its recipe book.
            ReceipeUpdate(holder, utensil->getIdentity());
            StopProgress(utensil);
            playSound("CommnPut.mp3", false);
            return;
        }
    }
    NoSpace(utensil, {});
}

void TruckKitchen::tapHolder(ZimoSprite* holder) {
    // A holder is marked busy by DustBinAction while it flies to the dustbin.
    if (holder->getIsBusy()) {
        isDoubleTap = false;
        return;
    }
    // The step counts components put on by taps. A holder filled by a machine or a pot and nothing
    // else is at 0, so a double tap on it goes on to serving.
    if (CheckDoubleTap() && holder->getActionStep() >= 1) {
        StopProgress(holder);
        DustBinAction(holder);
        return;
    }
    if (controller_ != nullptr && controller_->ServeCustomer(holder, this)) {
        // The pair is forgotten along with the dish. Otherwise the next tap on the same spot
        // within 0.4 s could count as a double tap and throw away what had been put there since.
        isDoubleTap = false;
        tapCounter_ = 0;
        ResetItem(holder, -1);
        return;
    }
    NoSpace(holder, {});
}

ZimoSprite* TruckKitchen::firstTaker(int group, const TapRule& rule) const {
    const StationGroup* holders = groupAt(group);
    if (holders == nullptr) return nullptr;
    // The slots are tried from 0 up, so the lowest suitable holder gets the food. A holder that
    // already has the component is ruled out, and so are empty slots of the group, as isOpen is
    // false for nullptr.
    for (ZimoSprite* holder : holders->slots) {
        // A holder on its way to the dustbin takes nothing: whatever landed on it would go too.
        if (!isOpen(holder) || holder->getIsBusy() || isPlaced(holder, rule.component)) continue;
        const int step = holder->getActionStep();
        switch (rule.accepts) {
            case StepRule::Any:
                return holder;
            case StepRule::Empty:
                if (step == 0) return holder;
                // Leaves the switch, not the loop: with plates at steps 2 and 0, StepRule::Empty
                // passes over the first and takes the second.
                break;
            case StepRule::OnlyOne:
                if (step == 1) return holder;
                break;
            case StepRule::AtLeastOne:
                if (step >= 1) return holder;
                break;
            case StepRule::AtLeastTwo:
                if (step >= 2) return holder;
                break;
        }
    }
    return nullptr;
}

ZimoSprite* TruckKitchen::firstEmptyUtensil(int group) const {
    const StationGroup* utensils = groupAt(group);
    if (utensils == nullptr) return nullptr;
    // A pan is empty when none of the three flags is set: cooked food still waiting, or burnt food
    // not yet thrown away, blocks it as much as cooking does.
    for (ZimoSprite* utensil : utensils->slots)
        if (isOpen(utensil) && !utensil->getIsBusy() && !utensil->getIsReady() &&
            !utensil->getIsBurn())
            return utensil;
    return nullptr;
}

bool TruckKitchen::isPlaced(const ZimoSprite* holder, int tag) {
    // A component may be made of several overlays; one marked is enough, since placeComponent
    // marks them together.
    for (Node* child : holder->getChildren())
        if (child->getTag() == tag)
            if (auto* z = dynamic_cast<ZimoSprite*>(child); z && z->getActionStep() == 1)
                return true;
    return false;
}

void TruckKitchen::placeComponent(ZimoSprite* holder, int tag, PlaceStyle how, float seconds) {
    float delay = 0.0f;
    for (ZimoSprite* overlay : overlaysTagged(holder, tag)) {
        // Overlays already placed are skipped, so a repeated call does not start their animation
        // again.
        if (overlay->getActionStep() != 0) continue;
        // Marked before the animation has run, so the recipe check that follows in the same frame
        // already counts the component.
        overlay->setActionStep(1);
        overlay->stopAllActions();
        overlay->setVisible(true);
        overlay->setPosition(0.0f, 0.0f);
        switch (how) {
            case PlaceStyle::AtOnce:
                overlay->setScale(1.0f);
                break;
            case PlaceStyle::Pop:
                overlay->setScale(0.0f);
                overlay->runAction(ScaleTo::create(seconds, 1.0f));
                break;
            case PlaceStyle::Hop:
                // It lands on the holder: grows while rising a little, then drops into place.
                overlay->setScale(0.0f);
                overlay->runAction(
                    Sequence::create(DelayTime::create(delay),
                                     Spawn::create(ScaleTo::create(0.03f, 1.0f),
                                                   MoveTo::create(0.08f, {0.0f, 40.0f})),
                                     MoveTo::create(0.06f, {0.0f, 0.0f})));
                // Staggers a component made of several pictures: with 0.05 they set off at 0, 0.05
                // and 0.1, and each takes 0.14 s to land.
                delay += seconds;
                break;
        }
    }
}

void TruckKitchen::ReceipeUpdate(ZimoSprite* holder, int family) {
    if (holder == nullptr) return;
    // Cleared first, so a mix that matches no combination, or an unknown family, leaves the holder
    // with no dish and not ready.
    holder->setReceipe(-1);
    holder->setIsReady(false);
    const FamilyDesc* dishes = familyOfCode(table_, family);
    if (dishes == nullptr) return;
    const RecipeBook& book = dishes->book;
    // Bit i stands for component i of the book: with the first and third placed, the mask is 1 + 4
    // = 5.
    unsigned placed = 0;
    for (size_t i = 0; i < std::size(book.components) && book.components[i] != 0; ++i)
        if (isPlaced(holder, book.components[i])) placed |= 1u << i;
    for (const RecipeCombo& combo : book.combos) {
        if (combo.recipe == 0) break;
        // The sets must be equal: a combination of 1 does not match a mask of 5, so an extra
        // component can turn a finished dish back into an unfinished one.
        if (combo.placed == placed) {
            holder->setReceipe(combo.recipe);
            holder->setIsReady(true);
            return;
        }
    }
}

// ---- Machines and pots -------------------------------------------------------------------------

void TruckKitchen::StartMachineBatch(ZimoSprite* machine) {
    // A glass emptied in the middle of a batch asks for a new one in vain, but it is not
    // forgotten: machineDone looks for empty holders when the running batch ends and fills it
    // then.
    if (machine == nullptr || machine->getIsBusy()) return;
    const CycleDesc& cycle = descOf(machine)->cycle;
    machine->setIsBusy(true);
    const float cookTime = machineTime(cycle.item);

    if (cycle.streamTag != 0) {
        for (ZimoSprite* stream : overlaysTagged(machine, cycle.streamTag)) {
            stream->stopAllActions();
            stream->setVisible(true);
            stream->setScale(1.0f);
        }
    }
    for (ZimoSprite* filling : overlaysTagged(machine, cycle.fillTag)) {
        filling->stopAllActions();
        filling->setVisible(true);
        // The overlay is placed without regard to its anchor, so this sets just the point it grows
        // from, starting at half its width and 0.3 of its height.
        filling->setAnchorPoint({0.4f, 0.22f});
        filling->setScale(0.5f, 0.3f);
        filling->runAction(ScaleTo::create(cookTime, 1.0f));
    }
    stopStationSound(machine->getIdentity());
    soundHandle(machine->getIdentity()) = playSound(cycle.sound, true);
    machine->runAction(Sequence::create(
        DelayTime::create(cookTime), CallFunc::create([this, machine] { machineDone(machine); })));
    // A drink does not burn: the ring closes in the frame after it is full.
    StartProgress(machine, cookTime, 0.0f, false);
}

void TruckKitchen::machineDone(ZimoSprite* machine) {
    const StationDesc& desc = *descOf(machine);
    const CycleDesc& cycle = desc.cycle;
    machine->setIsBusy(false);
    stopStationSound(machine->getIdentity());
    for (int tag : {cycle.streamTag, cycle.fillTag}) {
        if (tag == 0) continue;
        for (ZimoSprite* overlay : overlaysTagged(machine, tag)) {
            overlay->stopAllActions();
            overlay->setVisible(false);
        }
    }
    // Other motion of the machine, such as a tap's, is cut off too, so place and size are set back
    // by hand. The timer that called this is at its last step and loses nothing.
    machine->stopAllActions();
    machine->setPosition(desc.positions[0]);
    machine->setScale(1.0f);

    // Every empty open holder gets a fill; the ones still holding a drink are left alone.
    StationGroup* holders = groupAt(cycle.holders);
    if (holders == nullptr) return;
    for (ZimoSprite* holder : holders->slots) {
        // Visible means full here, because ResetItem hides an emptied holder whose entry says
        // hiddenWhenEmpty.
        if (holder == nullptr || holder->isVisible() || !isOpen(holder)) continue;
        if (!isPlaced(holder, cycle.dish))
            placeComponent(holder, cycle.dish, PlaceStyle::AtOnce, 0.0f);
        const Vec2 home = holders->desc->positions[holder->getIndex()];
        holder->setVisible(true);
        // The glass starts 20 below its place and jumps 50 high, landing at home after 0.2 s. It
        // can be tapped on the way, as its touch area moves with it.
        holder->setPosition(home.x, home.y - 20.0f);
        holder->runAction(JumpTo::create(0.2f, home, 50.0f, 1));
        ReceipeUpdate(holder, cycle.family);
    }
}

void TruckKitchen::startPot(ZimoSprite* pot, ZimoSprite* starter) {
    // A pot already boiling ignores the tap, without a sign.
    if (pot == nullptr || pot->getIsBusy()) return;
    const CycleDesc& cycle = descOf(pot)->cycle;
    // Holds off further taps until potDone clears it; each of them would otherwise start another
    // timer on the pot.
    pot->setIsBusy(true);
    const float cookTime = machineTime(cycle.item);

    for (Node* child : pot->getChildren()) {
        auto* overlay = dynamic_cast<ZimoSprite*>(child);
        if (overlay == nullptr) continue;
        const int tag = overlay->getTag();
        if (tag == KitchenTag::Raw || tag == KitchenTag::Cooking) {
            // The raw food fades into the cooked one over the boil.
            const bool raw = tag == KitchenTag::Raw;
            overlay->stopAllActions();
            overlay->setVisible(true);
            overlay->setScale(1.0f);
            overlay->setOpacity(raw ? 255 : 0);
            if (raw)
                overlay->runAction(FadeOut::create(cookTime));
            else
                overlay->runAction(FadeIn::create(cookTime));
        } else if (cycle.lidTag != 0 && tag == cycle.lidTag) {
            // The lid drops on.
            overlay->stopAllActions();
            overlay->setVisible(true);
            overlay->setScale(1.0f);
            // The lid appears 60 above its place and comes down in 0.12 s; potDone sends it back
            // up and hides it.
            overlay->setPosition(0.0f, 60.0f);
            overlay->runAction(MoveTo::create(0.12f, {0.0f, 0.0f}));
        }
    }
    stopStationSound(pot->getIdentity());
    soundHandle(pot->getIdentity()) = playSound(cycle.sound, true);
    pot->runAction(
        Sequence::create(DelayTime::create(cookTime),
                         CallFunc::create([this, pot, starter] { potDone(pot, starter); })));
    StartProgress(pot, cookTime, 0.0f, false);
}

void TruckKitchen::potDone(ZimoSprite* pot, ZimoSprite* starter) {
    const CycleDesc& cycle = descOf(pot)->cycle;
    pot->setIsBusy(false);
    stopStationSound(pot->getIdentity());
    for (Node* child : pot->getChildren()) {
        const int tag = child->getTag();
        if (tag == KitchenTag::Raw || tag == KitchenTag::Cooking) {
            // The boiled food goes to the holders, so the pot looks empty again.
            child->stopAllActions();
            child->setVisible(false);
        } else if (cycle.lidTag != 0 && tag == cycle.lidTag) {
            // The lid lifts off.
            child->stopAllActions();
            child->setVisible(true);
            // A boil can be shorter than the lid's drop: 0.1 s with instant cooking against 0.12
            // s. The lid is then still falling here, so it is stopped and set in place before it
            // lifts.
            child->setPosition(0.0f, 0.0f);
            child->runAction(Sequence::create(MoveTo::create(0.1f, {0.0f, 60.0f}), Hide::create()));
        }
    }
    pot->stopAllActions();
    // The tap's hop may have left the station that started the boil off its place.
    if (const StationDesc* home = descOf(starter)) starter->setPosition(home->positions[0]);
    pot->setScale(1.0f);
    // One boil serves every open holder, the ones that still hold a dish included.
    if (StationGroup* holders = groupAt(cycle.holders))
        fillEveryOpenHolder(*holders, cycle.dish, cycle.family);
}

void TruckKitchen::fillEveryOpenHolder(StationGroup& group, int tag, int family) {
    for (ZimoSprite* holder : group.slots) {
        if (!isOpen(holder)) continue;
        // A dish still in place does not pop in again, but its holder is shown, put back in place
        // and its recipe worked out anew like the rest. Components added by taps keep their marks
        // and count in that recipe.
        if (!isPlaced(holder, tag)) placeComponent(holder, tag, PlaceStyle::Pop, 0.1f);
        holder->setVisible(true);
        holder->setPosition(group.desc->positions[holder->getIndex()]);
        ReceipeUpdate(holder, family);
    }
}

// ---- Dustbin and reset -------------------------------------------------------------------------

void TruckKitchen::DustBinAction(ZimoSprite* station) {
    if (station == nullptr || station->getParent() == nullptr) return;
    // A station on its way to the dustbin takes no more taps: it cannot be served or thrown
    // away a second time while it flies.
    station->setIsBusy(true);
    // The old order is kept because the station is raised for the flight, to 100 within its layer
    // and to global order 1, and both are put back on landing. The children are given the global
    // order too, as it is set per node.
    const int z = station->getLocalZOrder();
    station->getParent()->reorderChild(station, 100);
    setGlobalZWithChildren(station, 1.0f);

    station->runAction(
        Sequence::create(Spawn::create(JumpTo::create(0.25f, table_.dustbinPoint, 100.0f, 1),
                                       ScaleTo::create(0.25f, 0.5f)),
                         CallFunc::create([this, station, z] {
                             playSound("Dustbin.mp3", false);
                             station->setVisible(false);
                             setGlobalZWithChildren(station, 0.0f);
                             if (Node* parent = station->getParent())
                                 parent->reorderChild(station, z);
                             // Brings the station home, at full size and no longer busy. It comes
                             // before the goal check, so the position passed on there is the
                             // station's own place and not the dustbin's.
                             ResetItem(station, -1);
                             if (specialTarget() == kGoalNoDustbin && controller_ != nullptr)
                                 controller_->SpecialTargetFail(station->getPosition());
                         })));
}

void TruckKitchen::ResetItem(ZimoSprite* station, int index) {
    if (station == nullptr) return;
    // Stations that stand alone belong to no group and leave here unchanged.
    StationGroup* group = groupOf(station);
    if (group == nullptr) return;
    // A negative index means the station's own slot; 0 to 2 would reset that slot of the same
    // group instead.
    if (index < 0) index = station->getIndex();
    if (index < 0 || index > 2 || group->slots[index] == nullptr) return;

    const StationDesc& desc = *group->desc;
    ZimoSprite* slot = group->slots[index];
    // Calls off pending cook and burn steps before the flags are cleared; a late one would mark
    // the emptied pan as ready or burnt.
    slot->stopAllActions();
    slot->setVisible(!desc.hiddenWhenEmpty);
    slot->resetAll(false, false, false, 0, -1);
    // Hides the overlays and clears their placed marks. Without this isPlaced would still find the
    // old food, and firstTaker would refuse the same component on the emptied holder.
    ResetNode(slot, true, true);
    slot->setPosition(desc.positions[index]);
    slot->setScale(desc.scales[index] > 0.0f ? desc.scales[index] : 1.0f);
    stopStationSound(slot->getIdentity());
    // An emptied glass is hidden, and its machine pours the next batch.
    if (group->refiller != nullptr) StartMachineBatch(group->refiller);
}

// ---- Unlock effect -----------------------------------------------------------------------------

void TruckKitchen::NewItemUnlockEffect() {
    for (const UnlockDesc& unlock : table_.unlocks) {
        if (unlock.item == 0) break;
        // A locked item is held back here, because ItemUnlockEffect stores the effect as shown as
        // soon as it is called for a station.
        if (isItemOpen(unlock.item)) ItemUnlockEffect(getStation(unlock.identity), {});
    }
}

// ---- Tutorial ----------------------------------------------------------------------------------

const HintDesc* TruckKitchen::dueHint() const {
    if (table_.hints == nullptr) return nullptr;
    for (const HintDesc* hint = table_.hints; hint->recipe != 0; ++hint) {
        if (getItemLevel(RunningTruck, hint->recipe) <= 0) continue;
        // A hint is due in the level where its recipe unlocks and in no other. The first match in
        // table order is taken; a further one waits until CheckHint looks again.
        if (getItemUnlockLevel(RunningTruck, hint->recipe) != RunningLevel) continue;
        if (!readBool(StoreKey::IsHintDone(RunningTruck, hint->recipe))) return hint;
    }
    return nullptr;
}

const HintStepDesc* TruckKitchen::hintStepAt(int recipe, int step) const {
    if (table_.hints == nullptr || step < 1) return nullptr;
    for (const HintDesc* hint = table_.hints; hint->recipe != 0; ++hint) {
        if (hint->recipe != recipe) continue;
        for (int i = 0; i < static_cast<int>(std::size(hint->steps)); ++i) {
            // Steps count from 1, so step 1 is steps[0]. A None entry ends the list early, and the
            // nullptr given past the end tells NextHintCall that the hint is over.
            if (hint->steps[i].kind == HintStepKind::None) return nullptr;
            if (i == step - 1) return &hint->steps[i];
        }
        return nullptr;
    }
    return nullptr;
}

void TruckKitchen::emptyDishStations(int recipe) {
    for (const auto& group : groups_) {
        const FamilyDesc* family = nullptr;
        findStation(table_, group->desc->identity, &family);
        if (family == nullptr || family->recipe != recipe) continue;
        // Pans and holders are emptied, since food left there could make the hint's own taps be
        // refused. Other kinds of station, such as machines, keep their state.
        if (group->desc->kind != StationKind::FryingUtensil &&
            group->desc->kind != StationKind::Holder)
            continue;
        for (ZimoSprite* slot : group->slots) {
            // A locked slot stays as it is: hidden, and out of the taps.
            if (!isOpen(slot)) continue;
            // ResetItem does not touch the ring, and one left burning would still make its sound
            // and could fail the no-burn goal.
            StopProgress(slot);
            ResetItem(slot, -1);
        }
    }
}

void TruckKitchen::CheckHint() {
    isHintAvailble = false;
    SelectedHint = -1;
    hintStep_ = 0;
    HintIdentity = -1;
    if (const HintDesc* hint = dueHint()) {
        // Marked done as it starts: a hint left half-way is not shown again.
        saveBool(StoreKey::IsHintDone(RunningTruck, hint->recipe), true);
        isHintAvailble = true;
        SelectedHint = hint->recipe;
        emptyDishStations(hint->recipe);
        if (hintPopup_ == nullptr) {
            hintPopup_ = dynamic_cast<HintPopup*>(getChildByTag(KitchenTag::Hint));
            if (hintPopup_ == nullptr) {
                hintPopup_ = HintPopup::create();
                addChild(hintPopup_, 10000, KitchenTag::Hint);
            }
            // Parked out of sight until NextHintCall brings it to (0, 0) for the first step.
            hintPopup_->setPosition(9999.0f, 9999.0f);
        }
        // The step counter is 0 here, so this call shows step 1.
        NextHintCall(0, nullptr);
        return;
    }
    if (Node* overlay = getChildByTag(KitchenTag::Hint)) overlay->removeFromParent();
    // The nullptr turns later calls of NextHintCall into no-ops. The controller is told next, also
    // when no hint was due in the first place.
    hintPopup_ = nullptr;
    if (controller_ != nullptr) controller_->PlayareaHintOverCallBack();
}

void TruckKitchen::NextHintCall(int identity, ZimoSprite* station) {
    // The cooking code calls this as its steps succeed, whether a hint is running or not, so
    // having no popup is the normal case.
    if (hintPopup_ == nullptr || getChildByTag(KitchenTag::Hint) == nullptr) return;
    // A caller that names an identity must hand over that very station; 0 moves the hint on
    // without the test.
    if (identity != 0 && (station == nullptr || station->getIdentity() != identity)) return;
    HintIdentity = -1;
    ++hintStep_;
    // The popup must be in place before convertToNodeSpace below, whose result depends on where it
    // stands.
    hintPopup_->setPosition(0.0f, 0.0f);
    const HintStepDesc* step = hintStepAt(SelectedHint, hintStep_);
    ZimoSprite* target = step != nullptr ? getStation(step->station) : nullptr;
    if (target != nullptr && target->getParent() != nullptr) {
        // A tap step: ring, hand, and only this station takes taps. A watch step: the hole
        // alone, and no station takes a tap.
        const bool tap = step->kind == HintStepKind::Tap;
        HintIdentity = tap ? step->station : -1;
        const Vec2 world = target->getParent()->convertToWorldSpace(target->getPosition());
        hintPopup_->ShowHint(0.8f, 0.8f, hintPopup_->convertToNodeSpace(world), true, tap, tap,
                             false);
        return;
    }
    // Past the last step (or at a station this kitchen did not build): the hint is over, and the
    // next one due, if any, starts.
    HintIdentity = -1;
    SelectedHint = -1;
    hintPopup_->HideHint();
    // CheckHint calls this method in turn, but the chain ends: it stores a hint as done before
    // showing its first step, so each round has one hint fewer to offer.
    CheckHint();
}

// ---- Free functions ----------------------------------------------------------------------------

void NoSpace(ZimoSprite* station, Vec2 offset) {
    if (station == nullptr) return;
    ZimoSprite* sign = ZimoSprite::create("WrongSign.png");
    if (sign == nullptr) return;
    const Size size = station->getContentSize();
    sign->setPosition(size.width / 2 + offset.x, size.height / 2 + offset.y);
    sign->setScale(0.0f);
    // The sign grows for 0.2 s, stays for 0.2 s and removes itself. Its tag lets ResetNode tell it
    // from the food.
    station->addChild(sign, 1000, KitchenTag::NoSpace);
    sign->runAction(Sequence::create(ScaleTo::create(0.2f, 1.0f), DelayTime::create(0.2f),
                                     RemoveSelf::create()));
}

bool CheckDoubleTap() {
    // During a hint a double tap counts as plain taps, so the food its steps need cannot be thrown
    // away.
    return isDoubleTap && !isHintAvailble;
}

bool CheckHintTap(int identity) {
    // Without a hint each station passes. With one the identity must match, and the -1 of a watch
    // step matches no station.
    return !isHintAvailble || identity == HintIdentity;
}

void ResetNode(ZimoSprite* station, bool stopActions, bool resetPositions) {
    if (station == nullptr) return;
    for (Node* child : station->getChildren()) {
        if (auto* p = dynamic_cast<ParticleSystem*>(child)) {
            // Particles are stopped but not hidden or moved, so those already in the air can fade
            // out. Bubbles belong to the station and go on.
            if (p->getTag() != KitchenTag::Bubbles) p->stopSystem();
            continue;
        }
        // The sign goes away at the end of its own actions; stopping them here would leave it on
        // the station.
        if (child->getTag() == KitchenTag::NoSpace) continue;
        if (stopActions) child->stopAllActions();
        if (auto* z = dynamic_cast<ZimoSprite*>(child)) z->setActionStep(0);
        child->setVisible(false);
        child->setScale(1.0f);
        if (resetPositions) child->setPosition(0.0f, 0.0f);
        // Undoes the hiding above for pictures that are part of the station itself and not of its
        // food.
        if (child->getTag() == KitchenTag::AlwaysShown) child->setVisible(true);
    }
}

void ItemUnlockEffect(ZimoSprite* station, Vec2 offset) {
    if (station == nullptr) return;
    const std::string key = StoreKey::ItemUnlockEffect(station->getIdentity());
    if (readBool(key)) return;
    // Stored before the effect starts, so leaving the kitchen during it does not bring it back
    // next time.
    saveBool(key, true);
    // The station grows for 0.2 s, holds for 0.4 and shrinks for 0.2, so the particles burst out
    // after 0.8 s, when it is back at its normal size.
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
