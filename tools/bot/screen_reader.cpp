#include "bot/screen_reader.h"

#include <map>
#include <string>

#include "app/Game.h"
#include "scene/particle_system.h"
#include "scene/progress_timer.h"
#include "scene/sprite.h"

using namespace stove;

namespace bot {
namespace {

// Station identities of the first truck's kitchen.
namespace T1 {
enum {
    PavSource = 0,
    VegetableSource = 1,
    PavBhajiPlate = 2,
    PavBhajiPan = 5,
    LemonSource = 8,
    OnionSource = 9,
    BunSource = 10,
    SausageSource = 11,
    HotdogPlate = 12,
    HotdogPan = 15,
    RedSauce = 18,
    YellowSauce = 19,
    PulavPot = 20,
    RawRiceSource = 21,
    PulavPlate = 22,
    JuiceMachine = 25,
    JuiceGlass = 26,
};
}  // namespace T1

// Overlay pictures of the first truck's holders, by the component they show.
constexpr int kBhaji = 1010, kPav = 1011, kLemon = 1012, kOnion = 1013;
constexpr int kSausage = 1014, kBun = 1015, kRed = 1016, kYellow = 1017;
constexpr int kPulavOnPlate = 1020;

Point worldCentre(const Node* n) {
    Vec2 p =
        n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition();
    return {p.x, p.y};
}

bool shown(const Node* n) {
    return n && n->isVisible() && n->getOpacity() == 255;
}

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

Pan readPan(const Node* s) {
    Pan pan;
    if (!shown(s)) return pan;
    pan.at = worldCentre(s);
    if (smoking(s))
        pan.state = PanState::Burnt;
    else if (showsPieceOpaque(s, 503))
        pan.state = PanState::Cooking;
    else if (showsPiece(s, 501))
        pan.state = PanState::Ready;
    else
        pan.state = PanState::Empty;
    return pan;
}

Source readSource(const Node* s) {
    Source src;
    src.open = shown(s);
    if (src.open) src.at = worldCentre(s);
    return src;
}

}  // namespace

bool readKitchen(Node*, KitchenView& v) {
    const game::LevelView level = game::LevelView::running();
    if (!level.isPlaying()) return false;
    v = KitchenView{};

    for (int place = 0; place < 4; ++place) {
        game::LevelView::Bubble b;
        // An order is readable once its panel has popped open.
        if (!level.bubble(place, b) || b.panel->getScaleX() < 0.99f) continue;
        Order o;
        o.place = place;
        o.patience = b.patience;
        for (const Node* slot : b.slots) {
            // A dish being ticked off is already served.
            if (!slot->isVisible() || slot->getNumberOfRunningActions() > 0) continue;
            auto* picture = dynamic_cast<const Sprite*>(slot);
            if (int dish = picture ? level.dishOfPicture(picture->getTextureName()) : 0)
                o.dishes.push_back(dish);
        }
        if (!o.dishes.empty()) v.orders.push_back(o);
    }
    if (auto* icon = dynamic_cast<const Sprite*>(level.ruleIcon()))
        v.dustbinAllowed = icon->getTextureName() != "TS_Goal_Dustbeen.png";

    const Node* ring = level.hintRing();
    const Node* backdrop = level.hintBackdrop();
    if ((ring && ring->isVisible()) || (backdrop && backdrop->isVisible())) {
        v.hintActive = true;
        if (const Node* hand = level.hintHand(); hand && hand->isVisible()) {
            v.hintHasTap = true;
            // The hand's anchor sits on the point it shows.
            v.hintTap = worldCentre(hand);
        }
    }

    for (int i = 0; i < 3; ++i) {
        size_t k = static_cast<size_t>(i);
        if (const Node* s = level.station(T1::PavBhajiPan + i)) v.pavPans[k] = readPan(s);
        if (const Node* s = level.station(T1::HotdogPan + i)) v.dogPans[k] = readPan(s);
        if (const Node* s = level.station(T1::PavBhajiPlate + i); shown(s)) {
            PavPlate& p = v.pavPlates[k];
            p.open = true;
            p.at = worldCentre(s);
            p.bhaji = showsPiece(s, kBhaji);
            p.pav = showsPiece(s, kPav);
            p.lemon = showsPiece(s, kLemon);
            p.onion = showsPiece(s, kOnion);
        }
        if (const Node* s = level.station(T1::HotdogPlate + i); shown(s)) {
            DogPlate& p = v.dogPlates[k];
            p.open = true;
            p.at = worldCentre(s);
            p.bun = showsPiece(s, kBun);
            p.sausage = showsPiece(s, kSausage);
            p.red = showsPiece(s, kRed);
            p.yellow = showsPiece(s, kYellow);
        }
        if (const Node* s = level.station(T1::PulavPlate + i); shown(s)) {
            Holder& h = v.pulavPlates[k];
            h.open = true;
            h.at = worldCentre(s);
            h.full = showsPiece(s, kPulavOnPlate);
        }
        // Empty glasses are hidden until the machine fills them; a locked one is marked by its
        // opacity.
        if (const Node* s = level.station(T1::JuiceGlass + i); s && s->getOpacity() == 255) {
            Holder& h = v.glasses[k];
            h.open = true;
            h.at = worldCentre(s);
            h.full = s->isVisible() && s->getNumberOfRunningActions() == 0;
        }
    }
    v.veg = readSource(level.station(T1::VegetableSource));
    v.pav = readSource(level.station(T1::PavSource));
    v.lemon = readSource(level.station(T1::LemonSource));
    v.onion = readSource(level.station(T1::OnionSource));
    v.bun = readSource(level.station(T1::BunSource));
    v.sausage = readSource(level.station(T1::SausageSource));
    v.red = readSource(level.station(T1::RedSauce));
    v.yellow = readSource(level.station(T1::YellowSauce));
    v.rice = readSource(level.station(T1::RawRiceSource));
    if (const Node* pot = level.station(T1::PulavPot); shown(pot)) {
        v.potOpen = true;
        const Node* potRing = level.progressRing(T1::PulavPot);
        v.potBusy = potRing && potRing->getScaleX() > 0.01f;
    }
    return true;
}

}  // namespace bot
