#include "planner.h"

#include <algorithm>
#include <map>

namespace bot {
namespace {

constexpr int kJuice = 701;
constexpr int kPavBase = 702;  // 702 plain, +1 lemon, +2 onion
constexpr int kDogBase = 706;  // 706 plain, +1 red, +2 yellow
constexpr int kPulav = 710;

int pavMask(const PavPlate& p) { return (p.lemon ? 1 : 0) | (p.onion ? 2 : 0); }
int dogMask(const DogPlate& p) { return (p.red ? 1 : 0) | (p.yellow ? 2 : 0); }

Action tap(Point at) { return {Action::Kind::Tap, at}; }
Action doubleTap(Point at) { return {Action::Kind::DoubleTap, at}; }

// Topping masks the open orders ask for within one family, most urgent customer first.
std::vector<int> familyDemand(const KitchenView& v, int base) {
    std::vector<std::pair<float, int>> wanted;
    for (const Order& o : v.orders)
        for (int d : o.dishes)
            if (d >= base && d <= base + 3) wanted.push_back({o.patience, d - base});
    std::stable_sort(wanted.begin(), wanted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> masks;
    for (const auto& w : wanted) masks.push_back(w.second);
    return masks;
}

int countPans(const std::array<Pan, 3>& pans, PanState s) {
    return static_cast<int>(
        std::count_if(pans.begin(), pans.end(), [s](const Pan& p) { return p.state == s; }));
}

const Pan* firstPan(const std::array<Pan, 3>& pans, PanState s) {
    for (const Pan& p : pans)
        if (p.state == s) return &p;
    return nullptr;
}

// Claims a wanted mask for a plate holding `have`; returns the claimed mask or -1.
int claim(std::vector<int>& remaining, int have) {
    for (size_t i = 0; i < remaining.size(); ++i) {
        if ((remaining[i] & have) == have) {
            int m = remaining[i];
            remaining.erase(remaining.begin() + static_cast<long>(i));
            return m;
        }
    }
    return -1;
}

// What one family of plates and pans wants next. Both families share the shape: a base component
// that waits on the plate, the fried part from a pan, then up to two toppings.
struct Family {
    std::vector<int> demand;        // topping masks wanted, most urgent first
    std::vector<bool> plateOpen;    // per plate
    std::vector<bool> hasBase;      // pav / bun on it
    std::vector<bool> hasFried;     // bhaji / sausage on it
    std::vector<int> mask;          // toppings on it
    std::vector<Point> plateAt;
    const std::array<Pan, 3>* pans = nullptr;
    Source base, fry, topping1, topping2;  // topping1 is mask bit 1, topping2 mask bit 2
    bool baseFirst = false;         // the fried part only goes onto a plate that has its base
};

Action planFamily(const Family& f, bool dustbinAllowed) {
    std::vector<int> remaining = f.demand;
    int plates = static_cast<int>(f.plateOpen.size());
    std::vector<int> claimed(static_cast<size_t>(plates), -2);

    // Plates holding a whole base keep their claim first; a missing topping is the next tap.
    for (int i = 0; i < plates; ++i) {
        if (!f.plateOpen[i] || !f.hasBase[i] || !f.hasFried[i]) continue;
        claimed[i] = claim(remaining, f.mask[i]);
        if (claimed[i] < 0) continue;
        int missing = claimed[i] & ~f.mask[i];
        if ((missing & 1) && f.topping1.open) return tap(f.topping1.at);
        if ((missing & 2) && f.topping2.open) return tap(f.topping2.at);
    }
    // Fried food ready in a pan goes onto a plate that takes it before it burns.
    if (const Pan* ready = firstPan(*f.pans, PanState::Ready)) {
        for (int i = 0; i < plates; ++i) {
            if (!f.plateOpen[i] || f.hasFried[i]) continue;
            if (f.baseFirst && (!f.hasBase[i] || f.mask[i] != 0)) continue;
            return tap(ready->at);
        }
    }
    // A plate with the fried part but without its base gets the base.
    for (int i = 0; i < plates; ++i)
        if (f.plateOpen[i] && f.hasFried[i] && !f.hasBase[i] && f.base.open) return tap(f.base.at);

    int inPans = countPans(*f.pans, PanState::Cooking) + countPans(*f.pans, PanState::Ready);
    int partial = 0;  // plates that will hold a whole dish once the pans deliver
    for (int i = 0; i < plates; ++i)
        if (f.plateOpen[i] && f.hasFried[i] && !f.hasBase[i]) ++partial;
    int pending = static_cast<int>(remaining.size()) - partial - inPans;

    // Bases wait on the plates for food that is cooking or about to cook.
    int waitingBases = 0;
    for (int i = 0; i < plates; ++i)
        if (f.plateOpen[i] && f.hasBase[i] && !f.hasFried[i]) ++waitingBases;
    if (waitingBases < inPans + std::max(pending, 0) && f.base.open) {
        for (int i = 0; i < plates; ++i) {
            if (!f.plateOpen[i] || f.hasBase[i]) continue;
            if (f.baseFirst && f.hasFried[i]) continue;
            return tap(f.base.at);
        }
    }
    // Start more food while customers wait for more than is on its way; with nobody waiting,
    // cook ahead for the plates that stand empty (food on a plate never burns).
    if (f.fry.open && firstPan(*f.pans, PanState::Empty)) {
        int freePlates = 0;  // plates that can take fried food now or once their dish is served
        int emptyPlates = 0;
        for (int i = 0; i < plates; ++i) {
            if (!f.plateOpen[i]) continue;
            if (!f.hasFried[i]) ++emptyPlates;
            if (!f.hasFried[i] || claimed[i] >= 0) ++freePlates;
        }
        if (pending > 0 ? freePlates > inPans : emptyPlates > inPans) return tap(f.fry.at);
    }
    // Every plate blocked by a dish nobody wants while customers wait: clear one.
    if (dustbinAllowed && pending > 0) {
        bool anyUseful = false;
        int stale = -1;
        for (int i = 0; i < plates; ++i) {
            if (!f.plateOpen[i]) continue;
            bool whole = f.hasBase[i] && f.hasFried[i];
            if (whole && claimed[i] < 0) stale = i;
            else anyUseful = true;
        }
        if (!anyUseful && stale >= 0) return doubleTap(f.plateAt[static_cast<size_t>(stale)]);
    }
    return {};
}

Family pavFamily(const KitchenView& v) {
    Family f;
    f.demand = familyDemand(v, kPavBase);
    for (const PavPlate& p : v.pavPlates) {
        f.plateOpen.push_back(p.open);
        f.hasBase.push_back(p.pav);
        f.hasFried.push_back(p.bhaji);
        f.mask.push_back(pavMask(p));
        f.plateAt.push_back(p.at);
    }
    f.pans = &v.pavPans;
    f.base = v.pav;
    f.fry = v.veg;
    f.topping1 = v.lemon;
    f.topping2 = v.onion;
    return f;
}

Family dogFamily(const KitchenView& v) {
    Family f;
    f.demand = familyDemand(v, kDogBase);
    for (const DogPlate& p : v.dogPlates) {
        f.plateOpen.push_back(p.open);
        f.hasBase.push_back(p.bun);
        f.hasFried.push_back(p.sausage);
        f.mask.push_back(dogMask(p));
        f.plateAt.push_back(p.at);
    }
    f.pans = &v.dogPans;
    f.base = v.bun;
    f.fry = v.sausage;
    f.topping1 = v.red;
    f.topping2 = v.yellow;
    f.baseFirst = true;
    return f;
}

}  // namespace

int pavRecipe(const PavPlate& p) { return p.pav && p.bhaji ? kPavBase + pavMask(p) : -1; }
int dogRecipe(const DogPlate& p) { return p.bun && p.sausage ? kDogBase + dogMask(p) : -1; }

Action plan(const KitchenView& v) {
    // The tutorial lets only the station under its hand take a tap.
    if (v.hintActive) return v.hintHasTap ? tap(v.hintTap) : Action{};

    std::map<int, int> wanted;
    for (const Order& o : v.orders)
        for (int d : o.dishes) ++wanted[d];

    // Hand over whatever a waiting customer wants.
    for (const PavPlate& p : v.pavPlates)
        if (p.open && wanted[pavRecipe(p)] > 0) return tap(p.at);
    for (const DogPlate& p : v.dogPlates)
        if (p.open && wanted[dogRecipe(p)] > 0) return tap(p.at);
    for (const Holder& g : v.glasses)
        if (g.open && g.full && wanted[kJuice] > 0) return tap(g.at);
    for (const Holder& p : v.pulavPlates)
        if (p.open && p.full && wanted[kPulav] > 0) return tap(p.at);

    // Burnt food blocks its pan for good: throw it away when the level allows.
    if (v.dustbinAllowed) {
        if (const Pan* p = firstPan(v.pavPans, PanState::Burnt)) return doubleTap(p->at);
        if (const Pan* p = firstPan(v.dogPans, PanState::Burnt)) return doubleTap(p->at);
    }

    Action a = planFamily(pavFamily(v), v.dustbinAllowed);
    if (a.kind != Action::Kind::None) return a;
    a = planFamily(dogFamily(v), v.dustbinAllowed);
    if (a.kind != Action::Kind::None) return a;

    // One boil fills every open pulav plate.
    if (v.potOpen && !v.potBusy && v.rice.open && wanted[kPulav] > 0) {
        int full = 0;
        bool emptyPlate = false;
        for (const Holder& p : v.pulavPlates) {
            if (!p.open) continue;
            if (p.full) ++full;
            else emptyPlate = true;
        }
        if (emptyPlate && wanted[kPulav] > full) return tap(v.rice.at);
    }
    return {};
}

}  // namespace bot
