/*
 * Turns the nodes of the running level into the plain views the planners work on, judging state by
 * what is drawn: visibility, opacity, scale, running actions and tagged children. readKitchen
 * fills the fixed slots of the first truck's view, finding its stations through the truck's table.
 * readTableKitchen serves the other trucks: it calls readKitchen for the orders, rule icon and
 * tutorial, then walks the table's families for the rest. Both rebuild the view from blank on each
 * successful read and leave the caller's view alone when they return false.
 */
#include "bot/screen_reader.h"

#include "bot/table_planner.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/Game.h"
#include "kitchen/TruckTable.h"
#include "scene/particle_system.h"
#include "scene/progress_timer.h"
#include "scene/sprite.h"

using namespace stove;

namespace bot {
namespace {

// The first truck's dishes, by the recipe that opens each family.
constexpr int kJuice = 701, kPavBhaji = 702, kHotdog = 706, kPulav = 710;

// Where the truck's table puts one dish family: its first station of each kind, the source that
// starts its cooking, and its recipe book's components in order.
struct FamilyPlaces {
    // Stays null, and the identities below stay -1, when the table has no such family; readKitchen
    // then reads its pans as locked and its plates as closed.
    const FamilyDesc* family = nullptr;
    int utensils = -1;
    int holders = -1;
    int pot = -1;
    int starter = -1;
    // The source that puts the book's component i on a holder.
    int sourceOf[6] = {-1, -1, -1, -1, -1, -1};
    // The dish a pot or machine fills its holders with.
    int dish = 0;
    // Gives 0 without a family, but readKitchen asks only after finding a holder, which takes a
    // family.
    int component(int i) const { return family ? family->book.components[i] : 0; }
};

// Collects the identities of one family, chosen by its recipe. A station entry without an image
// ends the list. The identity kept is that of a station's first slot; readKitchen adds 0 to 2 to
// reach its neighbours.
FamilyPlaces placesOf(const TruckTable* table, int recipe) {
    FamilyPlaces f;
    if (!table) return f;
    for (const FamilyDesc& fam : table->families) {
        if (fam.recipe != recipe) continue;
        f.family = &fam;
        for (const StationDesc& st : fam.stations) {
            if (!st.image) break;
            switch (st.kind) {
                case StationKind::FryingUtensil:
                    f.utensils = st.identity;
                    break;
                case StationKind::Holder:
                    f.holders = st.identity;
                    break;
                case StationKind::Pot:
                case StationKind::Machine:
                    f.pot = st.identity;
                    f.dish = st.cycle.dish;
                    break;
                case StationKind::Source:
                    if (st.tap.kind == TapKind::StartFrying || st.tap.kind == TapKind::StartPot)
                        f.starter = st.identity;
                    // Files the source under its component's position in the book: one that puts
                    // components[2] of the pav bhaji family lands in sourceOf[2] and is later read
                    // as the lemon. Component 0 is skipped because it marks an unused book entry
                    // and would match every empty position.
                    for (int i = 0; i < 6; ++i)
                        if (st.tap.kind == TapKind::PutComponent && st.tap.component != 0 &&
                            st.tap.component == fam.book.components[i])
                            f.sourceOf[i] = st.identity;
                    break;
            }
        }
    }
    return f;
}

// The point returned is the node's position, so where its anchor sits, which is the picture's
// middle only if the anchor is centred. A node without a parent is taken as already in world
// space.
Point worldCentre(const Node* n) {
    Vec2 p =
        n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition();
    return {p.x, p.y};
}

// Accepts null. Opacity must be exactly 255, so a station that is dimmed or still fading counts as
// not shown.
bool shown(const Node* n) {
    return n && n->isVisible() && n->getOpacity() == 255;
}

// Some overlay with this tag is showing.
bool showsPiece(const Node* station, int tag) {
    // An overlay can be visible yet shrunk to nothing, so its scale must exceed 0.01 as well. One
    // matching child is enough when several share the tag.
    for (const Node* c : station->getChildren())
        if (c->getTag() == tag && c->isVisible() && c->getScaleX() > 0.01f) return true;
    return false;
}

// Like showsPiece but judged by opacity instead of scale: a half-faded overlay counts, a fully
// transparent one does not.
bool showsPieceOpaque(const Node* station, int tag) {
    for (const Node* c : station->getChildren())
        if (c->getTag() == tag && c->isVisible() && c->getOpacity() > 0) return true;
    return false;
}

// The tagged child must be a particle system that is still active; one left behind after it has
// stopped does not mark the pan as burnt.
bool smoking(const Node* station) {
    for (const Node* c : station->getChildren())
        if (c->getTag() == 506)
            if (auto* p = dynamic_cast<const ParticleSystem*>(c); p && p->isActive()) return true;
    return false;
}

// The order of the tests decides when several signs show at once. Smoke wins over both overlays,
// and 503 wins over 501, so a pan with 503 at opacity 120 and 501 at full scale is Cooking, not
// Ready. No sign at all means Empty, while a station that is not shown stays Locked with its point
// at zero.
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

// A closed or absent source keeps the point (0, 0), so check open before using it.
Source readSource(const Node* s) {
    Source src;
    src.open = shown(s);
    if (src.open) src.at = worldCentre(s);
    return src;
}

}  // namespace

// Works for any truck with a running level: families the table lacks leave their part of the view
// closed, while orders, rule icon and tutorial are still filled in. readTableKitchen relies on
// that.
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
        // With two dishes in a bubble and one of them animating, only the other is listed, so the
        // planner does not prepare a dish twice.
        for (const Node* slot : b.slots) {
            // A dish being ticked off is already served.
            if (!slot->isVisible() || slot->getNumberOfRunningActions() > 0) continue;
            // A slot that is not a sprite, or whose picture maps to dish 0, adds nothing to the
            // order.
            auto* picture = dynamic_cast<const Sprite*>(slot);
            if (int dish = picture ? level.dishOfPicture(picture->getTextureName()) : 0)
                o.dishes.push_back(dish);
        }
        // A bubble with no readable dish is dropped, so an index into orders is not a place; the
        // order's own place field keeps that.
        if (!o.dishes.empty()) v.orders.push_back(o);
    }
    // Without a rule icon the default stands and the dustbin is allowed.
    if (auto* icon = dynamic_cast<const Sprite*>(level.ruleIcon()))
        v.dustbinAllowed = icon->getTextureName() != "TS_Goal_Dustbeen.png";

    const Node* ring = level.hintRing();
    const Node* backdrop = level.hintBackdrop();
    // Either piece alone marks the tutorial as up. While it is up with no visible hand, plan()
    // returns no action, so the first truck's bot waits instead of tapping a blocked station.
    if ((ring && ring->isVisible()) || (backdrop && backdrop->isVisible())) {
        v.hintActive = true;
        if (const Node* hand = level.hintHand(); hand && hand->isVisible()) {
            v.hintHasTap = true;
            // The hand's anchor sits on the point it shows.
            v.hintTap = worldCentre(hand);
        }
    }

    // What stands where comes from the truck's own table; the planner knows truck 1's dishes.
    const TruckTable* table = truckTable(level.truck());
    const FamilyPlaces pav = placesOf(table, kPavBhaji), dog = placesOf(table, kHotdog);
    const FamilyPlaces pulav = placesOf(table, kPulav), juice = placesOf(table, kJuice);
    // Book order: pav bhaji {pav, bhaji, lemon, onion}, hotdog {bun, sausage, yellow, red}.
    auto station = [&](int identity) { return identity < 0 ? nullptr : level.station(identity); };
    for (int i = 0; i < 3; ++i) {
        size_t k = static_cast<size_t>(i);
        // The test for a missing family comes before the slot is added: otherwise -1 + 1 would ask
        // for identity 0, which could be another station.
        if (const Node* s = station(pav.utensils < 0 ? -1 : pav.utensils + i))
            v.pavPans[k] = readPan(s);
        if (const Node* s = station(dog.utensils < 0 ? -1 : dog.utensils + i))
            v.dogPans[k] = readPan(s);
        if (const Node* s = station(pav.holders < 0 ? -1 : pav.holders + i); shown(s)) {
            PavPlate& p = v.pavPlates[k];
            p.open = true;
            p.at = worldCentre(s);
            p.pav = showsPiece(s, pav.component(0));
            p.bhaji = showsPiece(s, pav.component(1));
            p.lemon = showsPiece(s, pav.component(2));
            p.onion = showsPiece(s, pav.component(3));
        }
        if (const Node* s = station(dog.holders < 0 ? -1 : dog.holders + i); shown(s)) {
            DogPlate& p = v.dogPlates[k];
            p.open = true;
            p.at = worldCentre(s);
            p.bun = showsPiece(s, dog.component(0));
            p.sausage = showsPiece(s, dog.component(1));
            // The book lists yellow before red, while the planner's topping mask counts red as 1
            // and yellow as 2. Reading into named fields keeps the two orders from being mixed up.
            p.yellow = showsPiece(s, dog.component(2));
            p.red = showsPiece(s, dog.component(3));
        }
        if (const Node* s = station(pulav.holders < 0 ? -1 : pulav.holders + i); shown(s)) {
            Holder& h = v.pulavPlates[k];
            h.open = true;
            h.at = worldCentre(s);
            // The dish number from the pot's cycle doubles as the tag of the overlay on a filled
            // plate.
            h.full = showsPiece(s, pulav.dish);
        }
        // Empty glasses are hidden until the machine fills them; a locked one is marked by its
        // opacity.
        if (const Node* s = station(juice.holders < 0 ? -1 : juice.holders + i);
            s && s->getOpacity() == 255) {
            Holder& h = v.glasses[k];
            h.open = true;
            h.at = worldCentre(s);
            // A glass still running an action is open but not full, so the planner does not hand
            // it over until it has come to rest.
            h.full = s->isVisible() && s->getNumberOfRunningActions() == 0;
        }
    }
    // Component 1 of both books, the fried part, has no source read here because it reaches the
    // plate from a pan; the starter is what puts it in the pan.
    v.veg = readSource(station(pav.starter));
    v.pav = readSource(station(pav.sourceOf[0]));
    v.lemon = readSource(station(pav.sourceOf[2]));
    v.onion = readSource(station(pav.sourceOf[3]));
    v.bun = readSource(station(dog.sourceOf[0]));
    v.sausage = readSource(station(dog.starter));
    v.yellow = readSource(station(dog.sourceOf[2]));
    v.red = readSource(station(dog.sourceOf[3]));
    v.rice = readSource(station(pulav.starter));
    if (const Node* pot = station(pulav.pot); shown(pot)) {
        v.potOpen = true;
        const Node* potRing = level.progressRing(pulav.pot);
        // The ring counts as running only once scaled above 0.01. A busy pot keeps plan() from
        // tapping the rice again.
        v.potBusy = potRing && potRing->getScaleX() > 0.01f;
    }
    return true;
}

}  // namespace bot

// ---- Trucks read through their tables alone
// ------------------------------------------------------

namespace bot {
namespace {

// A station's box on the screen.
Rect worldBox(const Node* n) {
    // Two opposite corners are converted and then sorted, so a parent that mirrors its children
    // still gives a positive size: corners at x 300 and 200 become a box at 200 with width 100.
    const Rect box = n->getBoundingBox();
    const Node* parent = n->getParent();
    if (parent == nullptr) return box;
    const Vec2 a = parent->convertToWorldSpace(box.origin);
    const Vec2 b = parent->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// A point of the station that the kitchen gives to this very station: where a player's finger
// lands on the picture, its middle unless another station is drawn over it there.
Point tapPoint(const game::LevelView& level, int identity) {
    // An absent station gives (0, 0). Otherwise the candidates are tested against the level's own
    // stationAt, so overlap is settled by the same lookup that says which station owns a point.
    const Node* target = level.station(identity);
    if (target == nullptr) return {};
    const Rect box = worldBox(target);
    auto reaches = [&](Vec2 p) { return level.stationAt(p.x, p.y) == target; };
    const Vec2 centre{box.getMidX(), box.getMidY()};
    if (reaches(centre)) return {centre.x, centre.y};
    for (int row = 1; row <= 5; ++row)
        for (int col = 1; col <= 5; ++col) {
            // The grid lies at sixths of the box and leaves out its edges: a box from x 60 with
            // width 120 is tried at 80, 100, 120, 140 and 160. The first point that reaches the
            // station wins.
            const Vec2 p{box.getMinX() + box.size.width * (col / 6.0f),
                         box.getMinY() + box.size.height * (row / 6.0f)};
            if (reaches(p)) return {p.x, p.y};
        }
    // No tried point belongs to the station, so the middle is returned although stationAt gives
    // another answer there.
    return {centre.x, centre.y};
}

// Converts a component tag to its position in the book, which is also its bit in a holder's placed
// mask. The scan ends at the first 0, so tag 0 and tags the book lacks both give -1.
int bitOfComponent(const RecipeBook& book, int tag) {
    for (int i = 0; i < 6 && book.components[i] != 0; ++i)
        if (book.components[i] == tag) return i;
    return -1;
}

}  // namespace

bool readTableKitchen(TableView& v) {
    const game::LevelView level = game::LevelView::running();
    // The first truck keeps its own reader and planner.
    if (!level.isPlaying() || level.truck() == 1) return false;
    const TruckTable* table = truckTable(level.truck());
    if (table == nullptr) return false;

    // Orders, the rule icon and the tutorial are read as for the first truck.
    KitchenView common;
    if (!readKitchen(nullptr, common)) return false;
    v = TableView{};
    v.orders = common.orders;
    v.dustbinAllowed = common.dustbinAllowed;
    v.hintActive = common.hintActive;
    v.hintHasTap = common.hintHasTap;
    v.hintTap = common.hintTap;

    // Openness comes from readSource, but its anchor point is replaced by one stationAt confirms
    // where possible, since another station may cover the picture.
    auto source = [&](int identity) {
        Source s = readSource(level.station(identity));
        if (s.open) s.at = tapPoint(level, identity);
        return s;
    };
    // Families, combos and stations are fixed lists that end early at a zero recipe or a missing
    // image, hence the breaks in these loops.
    for (const FamilyDesc& fam : table->families) {
        if (fam.recipe == 0) break;
        TableFamily f;
        for (const RecipeCombo& c : fam.book.combos) {
            if (c.recipe == 0) break;
            f.combos.push_back(c);
        }
        // A family with none of its stations in this level is left out, so positions in v.families
        // need not match those in the table.
        bool built = false;
        for (const StationDesc& st : fam.stations) {
            if (st.image == nullptr) break;
            if (level.station(st.identity) == nullptr) continue;
            built = true;
            switch (st.kind) {
                case StationKind::Holder:
                    // Slots have consecutive identities. One without a node is still added, as a
                    // closed holder, so that the station's later slots keep their order.
                    for (int slot = 0; slot < slotCount(st); ++slot) {
                        const Node* s = level.station(st.identity + slot);
                        TableHolder h;
                        // Locked holders are marked by their opacity; empty cups are hidden.
                        h.open = s != nullptr && s->getOpacity() == 255;
                        if (h.open) {
                            h.shown = s->isVisible();
                            h.settled = s->getNumberOfRunningActions() == 0;
                            h.at = tapPoint(level, st.identity + slot);
                            for (int i = 0; i < 6 && fam.book.components[i] != 0; ++i)
                                if (h.shown && showsPiece(s, fam.book.components[i]))
                                    h.placed |= 1u << i;
                        }
                        f.holders.push_back(h);
                    }
                    break;
                case StationKind::FryingUtensil: {
                    TableUtensils g;
                    g.bit = bitOfComponent(fam.book, st.tap.component);
                    g.accepts = st.tap.accepts;
                    for (int slot = 0; slot < slotCount(st); ++slot) {
                        Pan pan = readPan(level.station(st.identity + slot));
                        // A locked pan has no use for a tap point, so the search is skipped for
                        // it.
                        if (pan.state != PanState::Locked)
                            pan.at = tapPoint(level, st.identity + slot);
                        g.pans.push_back(pan);
                    }
                    // The starter is the source in the same family whose tap targets this
                    // utensil's first identity. If none does, it stays closed.
                    for (const StationDesc& other : fam.stations) {
                        if (other.image == nullptr) break;
                        if (other.tap.kind == TapKind::StartFrying &&
                            other.tap.target == st.identity)
                            g.starter = source(other.identity);
                    }
                    f.utensils.push_back(g);
                    break;
                }
                case StationKind::Machine:
                    f.filledByMachine = true;
                    break;
                case StationKind::Pot: {
                    f.filledByPot = true;
                    const Node* pot = level.station(st.identity);
                    f.potOpen = shown(pot);
                    const Node* potRing = level.progressRing(st.identity);
                    // Same test as for the first truck's pot: a ring scaled to nothing means that
                    // no boil is running.
                    f.potBusy = potRing && potRing->getScaleX() > 0.01f;
                    for (const StationDesc& other : fam.stations) {
                        if (other.image == nullptr) break;
                        if (other.tap.kind == TapKind::StartPot && other.tap.target == st.identity)
                            f.potStarter = source(other.identity);
                    }
                    break;
                }
                case StationKind::Source:
                    // Sources that start frying or a pot are not listed here; they were attached
                    // to their utensil or pot above.
                    if (st.tap.kind == TapKind::PutComponent)
                        f.sources.push_back({source(st.identity),
                                             bitOfComponent(fam.book, st.tap.component),
                                             st.tap.accepts});
                    break;
            }
        }
        if (built) v.families.push_back(std::move(f));
    }
    return true;
}

}  // namespace bot
