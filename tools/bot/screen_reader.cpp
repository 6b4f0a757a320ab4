#include "bot/screen_reader.h"

#include <map>
#include <string>

#include "state/Globals.h"
#include "content/TruckCatalogue.h"
#include "floor/CustOrderPopup.h"
#include "floor/FloorTags.h"
#include "floor/HintPopup.h"
#include "floor/PATopPanel.h"
#include "kitchen/Truck_1.h"
#include "screenkit/ZimoSprite.h"
#include "scene/particle_system.h"
#include "scene/progress_timer.h"

using namespace stove;

namespace bot {
namespace {

// Overlay pictures of the first truck's holders, by the component they show.
constexpr int kBhaji = 1010, kPav = 1011, kLemon = 1012, kOnion = 1013;
constexpr int kSausage = 1014, kBun = 1015, kRed = 1016, kYellow = 1017;
constexpr int kPulavOnPlate = 1020;

Point worldCentre(const Node* n) {
    Vec2 p = n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition();
    return {p.x, p.y};
}

bool shown(const Node* n) { return n && n->isVisible() && n->getOpacity() == 255; }

// Some overlay with this tag is showing.
bool showsPiece(const Node* station, int tag) {
    for (const Node* c : station->getChildren())
        if (c->getTag() == tag && c->isVisible() && c->getScaleX() > 0.01f) return true;
    return false;
}

bool showsPieceOpaque(const Node* station, int tag) {
    for (const Node* c : station->getChildren())
        if (c->getTag() == tag && c->isVisible() && c->getOpacity() > 0) return true;
    return false;
}

bool smoking(const Node* station) {
    for (const Node* c : station->getChildren())
        if (c->getTag() == 506)
            if (auto* p = dynamic_cast<const ParticleSystem*>(c); p && p->isActive()) return true;
    return false;
}

Pan readPan(const ZimoSprite* s) {
    Pan pan;
    if (!shown(s)) return pan;
    pan.at = worldCentre(s);
    if (smoking(s)) pan.state = PanState::Burnt;
    else if (showsPieceOpaque(s, 503)) pan.state = PanState::Cooking;
    else if (showsPiece(s, 501)) pan.state = PanState::Ready;
    else pan.state = PanState::Empty;
    return pan;
}

Source readSource(const ZimoSprite* s) {
    Source src;
    src.open = shown(s);
    if (src.open) src.at = worldCentre(s);
    return src;
}

// Which dish each dish picture shows.
std::map<std::string, int> dishPictures() {
    std::map<std::string, int> m;
    for (int d = 701; d <= 714; ++d) {
        std::string image = getReceipeImageName(d);
        if (!image.empty()) m[image] = d;
    }
    return m;
}

Node* findKitchen(Node* n) {
    if (!n) return nullptr;
    if (dynamic_cast<Truck_1*>(n)) return n;
    for (Node* c : n->getChildren())
        if (Node* k = findKitchen(c)) return k;
    return nullptr;
}

}  // namespace

bool readKitchen(Node* scene, KitchenView& v) {
    auto* kitchen = dynamic_cast<Truck_1*>(findKitchen(scene));
    if (!kitchen) return false;
    v = KitchenView{};

    auto* controller = kitchen->getChildByTag<PATopPanel>(FloorTag::Controller);
    if (controller) {
        static const std::map<std::string, int> pictures = dishPictures();
        for (int place = 0; place < 4; ++place) {
            CustOrderPopup* b = controller->getOrderPopup(place);
            // An order is readable once its panel has popped open.
            if (!b || b->getPanel()->getScaleX() < 0.99f) continue;
            Order o;
            o.place = place;
            o.patience = b->getProgressPercentage();
            for (int i = 0; i < 3; ++i) {
                ZimoSprite* slot = b->getSlot(i);
                // A dish being ticked off is already served.
                if (!slot->isVisible() || slot->getNumberOfRunningActions() > 0) continue;
                auto it = pictures.find(slot->getTextureName());
                if (it != pictures.end()) o.dishes.push_back(it->second);
            }
            if (!o.dishes.empty()) v.orders.push_back(o);
        }
        if (auto* icon = controller->getSpecialTargetIcon())
            v.dustbinAllowed = icon->getTextureName() != "TS_Goal_Dustbeen.png";
    }

    if (auto* hint = dynamic_cast<HintPopup*>(kitchen->getChildByTag(509))) {
        if (hint->getRing()->isVisible() || (hint->getBackdrop() && hint->getBackdrop()->isVisible())) {
            v.hintActive = true;
            if (hint->getHand() && hint->getHand()->isVisible()) {
                v.hintHasTap = true;
                // The hand's anchor sits on the point it shows.
                v.hintTap = worldCentre(hint->getHand());
            }
        }
    }

    for (int i = 0; i < 3; ++i) {
        size_t k = static_cast<size_t>(i);
        if (ZimoSprite* s = kitchen->getStation(Truck_1::PavBhajiPan + i)) v.pavPans[k] = readPan(s);
        if (ZimoSprite* s = kitchen->getStation(Truck_1::HotdogPan + i)) v.dogPans[k] = readPan(s);
        if (ZimoSprite* s = kitchen->getStation(Truck_1::PavBhajiPlate + i); shown(s)) {
            PavPlate& p = v.pavPlates[k];
            p.open = true;
            p.at = worldCentre(s);
            p.bhaji = showsPiece(s, kBhaji);
            p.pav = showsPiece(s, kPav);
            p.lemon = showsPiece(s, kLemon);
            p.onion = showsPiece(s, kOnion);
        }
        if (ZimoSprite* s = kitchen->getStation(Truck_1::HotdogPlate + i); shown(s)) {
            DogPlate& p = v.dogPlates[k];
            p.open = true;
            p.at = worldCentre(s);
            p.bun = showsPiece(s, kBun);
            p.sausage = showsPiece(s, kSausage);
            p.red = showsPiece(s, kRed);
            p.yellow = showsPiece(s, kYellow);
        }
        if (ZimoSprite* s = kitchen->getStation(Truck_1::PulavPlate + i); shown(s)) {
            Holder& h = v.pulavPlates[k];
            h.open = true;
            h.at = worldCentre(s);
            h.full = showsPiece(s, kPulavOnPlate);
        }
        // Empty glasses are hidden until the machine fills them; a locked one is marked by its
        // opacity.
        if (ZimoSprite* s = kitchen->getStation(Truck_1::JuiceGlass + i); s && s->getOpacity() == 255) {
            Holder& h = v.glasses[k];
            h.open = true;
            h.at = worldCentre(s);
            h.full = s->isVisible() && s->getNumberOfRunningActions() == 0;
        }
    }
    v.veg = readSource(kitchen->getStation(Truck_1::VegetableSource));
    v.pav = readSource(kitchen->getStation(Truck_1::PavSource));
    v.lemon = readSource(kitchen->getStation(Truck_1::LemonSource));
    v.onion = readSource(kitchen->getStation(Truck_1::OnionSource));
    v.bun = readSource(kitchen->getStation(Truck_1::BunSource));
    v.sausage = readSource(kitchen->getStation(Truck_1::SausageSource));
    v.red = readSource(kitchen->getStation(Truck_1::RedSauce));
    v.yellow = readSource(kitchen->getStation(Truck_1::YellowSauce));
    v.rice = readSource(kitchen->getStation(Truck_1::RawRiceSource));
    if (ZimoSprite* pot = kitchen->getStation(Truck_1::PulavPot); shown(pot)) {
        v.potOpen = true;
        ZimoSprite* ring = kitchen->getProgressBack(Truck_1::PulavPot);
        v.potBusy = ring && ring->getScaleX() > 0.01f;
    }
    return true;
}

}  // namespace bot
