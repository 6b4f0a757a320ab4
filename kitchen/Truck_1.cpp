#include "kitchen/Truck_1.h"

#include "action/actions.h"
#include "state/Globals.h"
#include "screenkit/CommonEffects.h"
#include "screenkit/Sound.h"

using namespace stove;

namespace {

// Item and recipe numbers of the first truck.
enum Item {
    kJuiceGlassItem = 666,
    kJuiceMachineItem = 667,
    kPavBhajiPanItem = 668,
    kPavBhajiPlateItem = 669,
    kHotdogPanItem = 670,
    kHotdogPlateItem = 671,
    kPulavPotItem = 672,
    kLemonItem = 675,
    kOnionItem = 676,
    kRedSauceItem = 679,
    kYellowSauceItem = 680,
    kPulavPlateItem = 682,
};
enum Recipe {
    kJuice = 701,
    kPavBhaji = 702,
    kHotdog = 706,
    kPulav = 710,
};

// Overlay tags of the components on the holders.
enum Component {
    kBhaji = 1010,
    kPav = 1011,
    kLemon = 1012,
    kOnion = 1013,
    kSausage = 1014,
    kBun = 1015,
    kRedSauce = 1016,
    kYellowSauce = 1017,
    kJuiceFill = 1018,
    kJuiceStream = 1019,
    kPulavServing = 1020,
    kPotLid = 1021,
};

// Recipe families: the juice machine's and the pulav pot's identities, and the pan identities
// of the two fried dishes (any of the three pans names the family).
constexpr int kJuiceFamily = 25;
constexpr int kPulavFamily = 20;
constexpr int kPavBhajiFamily = 5;
constexpr int kHotdogFamily = 15;

constexpr Vec2 kRawRiceHome{193.0f, 51.0f};
constexpr Vec2 kPulavPotHome{69.0f, 75.0f};
constexpr Vec2 kJuiceMachineHome{1077.0f, 79.0f};

bool emptyUtensil(ZimoSprite* s) {
    return !s->getIsBusy() && !s->getIsReady() && !s->getIsBurn();
}

}  // namespace

Truck_1::Truck_1()
    : TruckKitchen(TruckLayout{
          "T1_BG.png",
          29,
          {960.0f, 35.0f},
          {{5, {442, 145}},
           {6, {453, 242}},
           {7, {465, 325}},
           {15, {617, 144}},
           {16, {604, 249}},
           {17, {599, 337}},
           {20, {33, 36}},
           {25, {1093, 125}}},
      }) {}

Truck_1* Truck_1::create(const PlayareaControllerFactory& makeParts) {
    return createKitchen<Truck_1>(makeParts);
}

Scene* Truck_1::createScene(const PlayareaControllerFactory& makeParts) {
    return createKitchenScene<Truck_1>(makeParts);
}

void Truck_1::createCounter() {
    addPicture("T1_Base1.png", {568.0f, 320.0f}, 0);
    addPicture("T1_Dustbin1.png", {962.0f, 46.0f}, 0);
    addPicture("T1_Dustbin2.png", {962.0f, 46.0f}, 0);
}

void Truck_1::createFamilies() {
    if (isRecipeOpen(kPavBhaji)) createPavBhaji();
    if (isRecipeOpen(kHotdog)) createHotdog();
    if (isRecipeOpen(kJuice)) createJuice();
    if (isRecipeOpen(kPulav)) createPulav();
}

void Truck_1::createPavBhaji() {
    pavPans_ = &declareGroup({PavBhajiPan,
                              kPavBhajiPanItem,
                              "T1_PavBhaji_Pan1.png",
                              {Vec2{487, 163}, Vec2{494, 256}, Vec2{502, 343}},
                              {1.0f, 0.9f, 0.8f}});
    pavPlates_ = &declareGroup({PavBhajiPlate,
                                kPavBhajiPlateItem,
                                "T1_PavBhaji_Plate1.png",
                                {Vec2{343, 164}, Vec2{368, 264}, Vec2{388, 352}},
                                {1.0f, 0.9f, 0.8f}});
    for (int slot = 0; slot < 3; ++slot) {
        ZimoSprite* pan = createGroupSlot(*pavPans_, slot);
        addOverlays(
            pan, "T1_PavBhaji_Pan%d.png", 2, 31,
            {{3, 3, KitchenTag::Raw}, {6, 29, KitchenTag::Cooking}, {30, 30, KitchenTag::Burnt}});
        addParticle(pan, "PartiSteam.plist", KitchenTag::Steam, {52, 71}, 0.67f);
        addParticle(pan, "PartiBurn.plist", KitchenTag::BurnSmoke, {52, 71}, 0.67f);

        ZimoSprite* plate = createGroupSlot(*pavPlates_, slot);
        addOverlays(plate, "T1_PavBhaji_Plate%d.png", 2, 8,
                    {{2, 2, kBhaji}, {3, 4, kPav}, {5, 6, kOnion}, {7, 8, kLemon}});
    }

    ZimoSprite* pav = createSingle(PavSource, "T1_PavBhaji_Pav1.png", {334, 47}, 9, false);
    addOverlays(pav, "T1_PavBhaji_Pav%d.png", 2, 7, {});
    ZimoSprite* lemon =
        createSingle(LemonSource, "T1_PavBhaji_Lemon1.png", {235, 204}, 9, !isItemOpen(kLemonItem));
    addOverlays(lemon, "T1_PavBhaji_Lemon%d.png", 2, 8, {});
    ZimoSprite* onion =
        createSingle(OnionSource, "T1_PavBhaji_Onion1.png", {278, 312}, 9, !isItemOpen(kOnionItem));
    addOverlays(onion, "T1_PavBhaji_Onion%d.png", 2, 7, {});
    ZimoSprite* vegetables =
        createSingle(VegetableSource, "T1_PavBhaji_Vegitable1.png", {506, 62}, 9, false);
    auto layers = addOverlays(vegetables, "T1_PavBhaji_Vegitable%d.png", 2, 14, {});
    // The basket's front picture stays still while the vegetables in it hop.
    if (!layers.empty() && layers.back() != nullptr) layers.back()->setName("NotJump");

    std::vector<ZimoSprite*> list(pavPlates_->slots.begin(), pavPlates_->slots.end());
    list.insert(list.end(), pavPans_->slots.begin(), pavPans_->slots.end());
    list.insert(list.end(), {pav, lemon, onion, vegetables});
    setTouchList(0, list);
}

void Truck_1::createHotdog() {
    hotdogPans_ = &declareGroup({HotdogPan,
                                 kHotdogPanItem,
                                 "T1_HotDog_Pan1.png",
                                 {Vec2{650, 178}, Vec2{644, 275}, Vec2{636, 354}},
                                 {1.0f, 0.9f, 0.8f}});
    hotdogPlates_ = &declareGroup({HotdogPlate,
                                   kHotdogPlateItem,
                                   "T1_HotDog_Plate1.png",
                                   {Vec2{795, 157}, Vec2{769, 259}, Vec2{749, 347}},
                                   {1.0f, 0.9f, 0.8f}});
    for (int slot = 0; slot < 3; ++slot) {
        ZimoSprite* pan = createGroupSlot(*hotdogPans_, slot);
        addOverlays(
            pan, "T1_HotDog_Pan%d.png", 2, 7,
            {{3, 3, KitchenTag::Raw}, {4, 4, KitchenTag::Cooking}, {5, 5, KitchenTag::Burnt}});
        addParticle(pan, "PartiSteam.plist", KitchenTag::Steam, {57, 51}, 0.7f);
        addParticle(pan, "PartiBurn.plist", KitchenTag::BurnSmoke, {57, 51}, 0.7f);
        addParticle(pan, "PartiBubble.plist", KitchenTag::Bubbles, {57, 51}, 0.65f, true);
        addParticle(pan, "PartiBubbleMore.plist", KitchenTag::ExtraBubbles, {57, 51}, 0.65f);

        ZimoSprite* plate = createGroupSlot(*hotdogPlates_, slot);
        addOverlays(plate, "T1_HotDog_Plate%d.png", 2, 8,
                    {{2, 3, kBun},
                     {6, 6, kBun},
                     {4, 5, kSausage},
                     {7, 7, kYellowSauce},
                     {8, 8, kRedSauce}});
    }

    ZimoSprite* bun = createSingle(BunSource, "T1_HotDog_Pav1.png", {813, 49}, 9, false);
    addOverlays(bun, "T1_HotDog_Pav%d.png", 2, 7, {});
    ZimoSprite* red = createSingle(RedSauce, "T1_HotDog_RedSauce1.png", {865, 338}, 9,
                                   !isItemOpen(kRedSauceItem));
    addOverlays(red, "T1_HotDog_RedSauce%d.png", 2, 2, {});
    ZimoSprite* yellow = createSingle(YellowSauce, "T1_HotDog_YellowSauce1.png", {910, 220}, 9,
                                      !isItemOpen(kYellowSauceItem));
    addOverlays(yellow, "T1_HotDog_YellowSauce%d.png", 2, 2, {});
    ZimoSprite* sausage =
        createSingle(SausageSource, "T1_HotDog_Sausage1.png", {661, 46}, 9, false);
    addOverlays(sausage, "T1_HotDog_Sausage%d.png", 2, 7, {});

    std::vector<ZimoSprite*> list(hotdogPlates_->slots.begin(), hotdogPlates_->slots.end());
    list.insert(list.end(), hotdogPans_->slots.begin(), hotdogPans_->slots.end());
    list.insert(list.end(), {bun, red, yellow, sausage});
    setTouchList(1, list);
}

void Truck_1::createJuice() {
    ZimoSprite* machine =
        createSingle(JuiceMachine, "T1_JuiceMachine1.png", kJuiceMachineHome, 10, false);
    addOverlays(machine, "T1_JuiceMachine%d.png", 2, 7, {{4, 4, kJuiceStream}, {5, 5, kJuiceFill}});

    glasses_ = &declareGroup({JuiceGlass,
                              kJuiceGlassItem,
                              "T1_JuiceGlass1.png",
                              {Vec2{1058, 190}, Vec2{1014, 274}, Vec2{974, 359}},
                              {1.0f, 1.0f, 1.0f},
                              -1,
                              true});
    for (int slot = 0; slot < 3; ++slot)
        addOverlays(createGroupSlot(*glasses_, slot), "T1_JuiceGlass%d.png", 2, 4,
                    {{3, 3, kJuiceFill}});
    setTouchList(3, {glasses_->slots.begin(), glasses_->slots.end()});

    juice_ = {machine,         kJuiceMachineItem, kJuiceMachineHome, kJuiceStream, kJuiceFill,
              "DrinkPour.mp3", glasses_,          kJuiceFill,        kJuiceFamily};
    // A glass that is served or thrown away is hidden, and the machine pours its next batch.
    glasses_->afterReset = [this] { StartMachineBatch(juice_); };
    StartMachineBatch(juice_);
}

void Truck_1::createPulav() {
    ZimoSprite* rice =
        createSingle(RawRiceSource, "T1_Pulav_RiceRaw1.png", kRawRiceHome, 10, false);
    addOverlays(rice, "T1_Pulav_RiceRaw%d.png", 2, 4, {});
    ZimoSprite* pot = createSingle(PulavPot, "T1_Pulav_Pan1.png", kPulavPotHome, 10, false);
    addOverlays(pot, "T1_Pulav_Pan%d.png", 2, 5,
                {{2, 2, KitchenTag::Raw}, {3, 3, KitchenTag::Cooking}, {5, 5, kPotLid}});

    pulavPlates_ = &declareGroup({PulavPlate,
                                  kPulavPlateItem,
                                  "T1_Pulav_Plate1.png",
                                  {Vec2{87, 173}, Vec2{137, 261}, Vec2{181, 341}},
                                  {1.0f, 1.0f, 1.0f}});
    for (int slot = 0; slot < 3; ++slot)
        addOverlays(createGroupSlot(*pulavPlates_, slot), "T1_Pulav_Plate%d.png", 2, 2,
                    {{2, 2, kPulavServing}});

    std::vector<ZimoSprite*> list(pulavPlates_->slots.begin(), pulavPlates_->slots.end());
    list.push_back(rice);
    setTouchList(2, list);
}

void Truck_1::NewItemUnlockEffect() {
    const std::pair<int, int> optional[] = {{RedSauce, kRedSauceItem},
                                            {YellowSauce, kYellowSauceItem},
                                            {LemonSource, kLemonItem},
                                            {OnionSource, kOnionItem}};
    for (const auto& [identity, item] : optional)
        if (isItemOpen(item)) ItemUnlockEffect(getStation(identity), {});
    if (isRecipeOpen(kPulav)) {
        ItemUnlockEffect(getStation(RawRiceSource), {});
        ItemUnlockEffect(getStation(PulavPot), {});
    }
}

const TruckKitchen::RecipeFamily* Truck_1::recipeFamily(int family) const {
    // Bit i of a rule is components[i].
    static const RecipeFamily juice{{kJuiceFill}, {{0b1, kJuice}}};
    static const RecipeFamily pulav{{kPulavServing}, {{0b1, kPulav}}};
    static const RecipeFamily pavBhaji{
        {kPav, kBhaji, kLemon, kOnion},
        {{0b0011, 702}, {0b0111, 703}, {0b1011, 704}, {0b1111, 705}}};
    static const RecipeFamily hotdog{{kBun, kSausage, kYellowSauce, kRedSauce},
                                     {{0b0011, 706}, {0b0111, 708}, {0b1011, 707}, {0b1111, 709}}};
    switch (family) {
        case kJuiceFamily:
            return &juice;
        case kPulavFamily:
            return &pulav;
        case kPavBhajiFamily:
        case kPavBhajiFamily + 1:
        case kPavBhajiFamily + 2:
            return &pavBhaji;
        case kHotdogFamily:
        case kHotdogFamily + 1:
        case kHotdogFamily + 2:
            return &hotdog;
        default:
            return nullptr;
    }
}

// ---- Taps --------------------------------------------------------------------------------------

void Truck_1::StartAction(ZimoSprite* station) {
    if (station == nullptr) return;
    const int identity = station->getIdentity();
    // Pav halves, lemon slices and onion rings land on the plate one after another.
    auto putOnPavBhaji = [&](ZimoSprite* source, int tag,
                             const std::function<bool(ZimoSprite*)>& accepts) {
        putOnPlate(source, *pavPlates_, kPavBhajiFamily, tag, {Placement::Kind::Hop, 0.04f},
                   accepts);
    };
    switch (identity) {
        case VegetableSource: {
            ZimoSprite* pan = firstOpen(*pavPans_, emptyUtensil);
            if (pan == nullptr) return NoSpace(station, {});
            NextHintCall(VegetableSource, station);
            JumpAllChildEffect(station, 0.015f, 40.0f);
            startFrying(pan, {kPavBhajiPanItem, 1.0f, 1.5f, true, false});
            return;
        }
        case SausageSource: {
            ZimoSprite* pan = firstOpen(*hotdogPans_, emptyUtensil);
            if (pan == nullptr) return NoSpace(station, {});
            JumpAllChildEffect(station, 0.015f, 40.0f);
            startFrying(pan, {kHotdogPanItem, 1.0f, 1.0f, false, true});
            NextHintCall(0, nullptr);
            return;
        }
        case PavBhajiPan:
        case PavBhajiPan + 1:
        case PavBhajiPan + 2:
            // The bhaji goes on the first plate that has none yet, whatever else is on it.
            return tapFryingUtensil(station, [this](ZimoSprite*) {
                ZimoSprite* plate = firstOpen(*pavPlates_, [](ZimoSprite* p) {
                    return !p->getIsBusy() && !isPlaced(p, kBhaji);
                });
                if (plate != nullptr) placeComponent(plate, kBhaji, {Placement::Kind::Pop, 0.1f});
                return plate;
            });
        case HotdogPan:
        case HotdogPan + 1:
        case HotdogPan + 2:
            // The sausage only goes into a bun that waits alone on its plate.
            return tapFryingUtensil(station, [this](ZimoSprite*) {
                ZimoSprite* plate = firstOpen(*hotdogPlates_, [](ZimoSprite* p) {
                    return !p->getIsBusy() && p->getActionStep() == 1 && !isPlaced(p, kSausage);
                });
                if (plate != nullptr) placeComponent(plate, kSausage, {});
                return plate;
            });
        case PavSource:
            return putOnPavBhaji(station, kPav, [](ZimoSprite*) { return true; });
        case LemonSource:
        case OnionSource:
            // Lemon and onion only go on a plate that has both pav and bhaji.
            return putOnPavBhaji(station, identity == LemonSource ? kLemon : kOnion,
                                 [](ZimoSprite* p) { return p->getActionStep() > 1; });
        case BunSource:
            return putOnPlate(station, *hotdogPlates_, kHotdogFamily, kBun,
                              {Placement::Kind::Hop, 0.0f},
                              [](ZimoSprite* p) { return p->getActionStep() == 0; });
        case YellowSauce:
        case RedSauce:
            // Sauce goes on a hotdog that has its sausage.
            return putOnPlate(station, *hotdogPlates_, kHotdogFamily,
                              identity == RedSauce ? kRedSauce : kYellowSauce,
                              {Placement::Kind::Pop, 0.15f},
                              [](ZimoSprite* p) { return p->getActionStep() > 1; });
        case RawRiceSource:
            return startPulav();
        default:
            break;
    }
    const bool holder = (identity >= PavBhajiPlate && identity < PavBhajiPlate + 3) ||
                        (identity >= HotdogPlate && identity < HotdogPlate + 3) ||
                        (identity >= PulavPlate && identity < PulavPlate + 3) ||
                        (identity >= JuiceGlass && identity < JuiceGlass + 3);
    if (holder) tapHolder(station);
}

void Truck_1::putOnPlate(ZimoSprite* source, StationGroup& plates, int family, int tag,
                         Placement how, const std::function<bool(ZimoSprite*)>& accepts) {
    // A plate on its way to the dustbin takes nothing: whatever landed on it would go with it.
    ZimoSprite* plate = firstOpen(
        plates, [&](ZimoSprite* p) { return !p->getIsBusy() && accepts(p) && !isPlaced(p, tag); });
    if (plate == nullptr) return NoSpace(source, {});
    placeComponent(plate, tag, how);
    NextHintCall(0, nullptr);
    plate->setActionStep(plate->getActionStep() + 1);
    ReceipeUpdate(plate, family);
    playSound("CommnPut.mp3", false);
    JumpAllChildEffect(source, 0.015f, 40.0f);
}

// ---- The pulav pot -----------------------------------------------------------------------------

void Truck_1::startPulav() {
    ZimoSprite* pot = getStation(PulavPot);
    // A pot already boiling ignores more rice, without a sign.
    if (pot == nullptr || pot->getIsBusy()) return;
    pot->setIsBusy(true);
    const float cookTime = machineTime(kPulavPotItem);

    for (Node* child : pot->getChildren()) {
        auto* overlay = dynamic_cast<ZimoSprite*>(child);
        if (overlay == nullptr) continue;
        switch (overlay->getTag()) {
            case KitchenTag::Raw:
                overlay->stopAllActions();
                overlay->setVisible(true);
                overlay->setScale(1.0f);
                overlay->setOpacity(255);
                overlay->runAction(FadeOut::create(cookTime));
                break;
            case KitchenTag::Cooking:
                overlay->stopAllActions();
                overlay->setVisible(true);
                overlay->setScale(1.0f);
                overlay->setOpacity(0);
                overlay->runAction(FadeIn::create(cookTime));
                break;
            case kPotLid:
                // The lid drops on.
                overlay->stopAllActions();
                overlay->setVisible(true);
                overlay->setScale(1.0f);
                overlay->setPosition(0.0f, 60.0f);
                overlay->runAction(MoveTo::create(0.12f, {0.0f, 0.0f}));
                break;
            default:
                break;
        }
    }
    stopStationSound(PulavPot);
    soundHandle(PulavPot) = playSound("RiceBoilSound.mp3", true);
    pot->runAction(
        Sequence::create(DelayTime::create(cookTime), CallFunc::create([this] { pulavDone(); })));
    StartProgress(pot, cookTime, 0.0f, false);
}

void Truck_1::pulavDone() {
    ZimoSprite* pot = getStation(PulavPot);
    pot->setIsBusy(false);
    stopStationSound(PulavPot);
    for (Node* child : pot->getChildren()) {
        if (child->getTag() == KitchenTag::Raw || child->getTag() == KitchenTag::Cooking) {
            child->stopAllActions();
            child->setVisible(false);
        } else if (child->getTag() == kPotLid) {
            // The lid lifts off.
            child->stopAllActions();
            child->setVisible(true);
            child->setPosition(0.0f, 0.0f);
            child->runAction(Sequence::create(MoveTo::create(0.1f, {0.0f, 60.0f}), Hide::create()));
        }
    }
    pot->stopAllActions();
    if (ZimoSprite* rice = getStation(RawRiceSource)) rice->setPosition(kRawRiceHome);
    pot->setScale(1.0f);
    // One boil serves every open plate, the ones that still hold pulav included.
    fillEveryOpenHolder(*pulavPlates_, kPulavServing, kPulavFamily);
}
