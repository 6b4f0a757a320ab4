#include "bot/table_planner.h"

#include <algorithm>
#include <bit>
#include <map>

namespace bot {

int TableFamily::recipeOf(unsigned placed) const {
    for (const RecipeCombo& c : combos)
        if (c.placed == placed) return c.recipe;
    return 0;
}

unsigned TableFamily::maskOf(int recipe) const {
    for (const RecipeCombo& c : combos)
        if (c.recipe == recipe) return c.placed;
    return 0;
}

namespace {

Action tapAt(Point at) {
    return {Action::Kind::Tap, at};
}
Action doubleTapAt(Point at) {
    return {Action::Kind::DoubleTap, at};
}

unsigned bitOf(int bit) {
    return bit >= 0 ? 1u << bit : 0u;
}

int componentsOn(const TableHolder& h) {
    return std::popcount(h.placed);
}

// The kitchen's rule for which holders take a component, by what is on them already.
bool stepAccepts(StepRule rule, int step) {
    switch (rule) {
        case StepRule::Any:
            return true;
        case StepRule::Empty:
            return step == 0;
        case StepRule::OnlyOne:
            return step == 1;
        case StepRule::AtLeastOne:
            return step >= 1;
        case StepRule::AtLeastTwo:
            return step >= 2;
    }
    return false;
}

// The holder the kitchen puts component `bit` on: the first open one that accepts it; -1 for
// none.
int receiver(const TableFamily& f, int bit, StepRule accepts) {
    for (size_t i = 0; i < f.holders.size(); ++i) {
        const TableHolder& h = f.holders[i];
        if (!h.open || (h.placed & bitOf(bit)) != 0) continue;
        if (stepAccepts(accepts, componentsOn(h))) return static_cast<int>(i);
    }
    return -1;
}

const Pan* firstPan(const std::vector<Pan>& pans, PanState state) {
    for (const Pan& p : pans)
        if (p.state == state) return &p;
    return nullptr;
}

int inFlight(const TableUtensils& g) {
    return static_cast<int>(std::count_if(g.pans.begin(), g.pans.end(), [](const Pan& p) {
        return p.state == PanState::Cooking || p.state == PanState::Ready;
    }));
}

// Components every dish of the family has: they can be prepared before anyone asks.
unsigned everyDishHas(const TableFamily& f) {
    if (f.combos.empty()) return 0;
    unsigned common = ~0u;
    for (const RecipeCombo& c : f.combos) common &= c.placed;
    return common;
}

// One dish a waiting customer wants, and the holder that is on its way to becoming it.
struct Demand {
    size_t family = 0;
    unsigned mask = 0;
    int holder = -1;
};

// What the bot is after in one family this decision.
struct FamilyPlan {
    std::vector<int> holderDemand;  // per holder: the demand it is on its way to, -1 for none
    int freeHolders = 0;            // open empty holders no demand has claimed
    // A holder no order wants that takes a component an order needs before the holder that
    // needs it would: it has to go.
    int blocker = -1;
};

// Gives each started holder the most urgent demand it can still become, the fullest holder
// first when several could.
void assignHolders(const std::vector<TableFamily>& families, std::vector<Demand>& demands,
                   std::vector<FamilyPlan>& plans) {
    for (size_t d = 0; d < demands.size(); ++d) {
        Demand& want = demands[d];
        const TableFamily& f = families[want.family];
        FamilyPlan& plan = plans[want.family];
        int best = -1;
        for (size_t i = 0; i < f.holders.size(); ++i) {
            const TableHolder& h = f.holders[i];
            if (!h.open || h.placed == 0 || plan.holderDemand[i] >= 0) continue;
            if ((h.placed & ~want.mask) != 0) continue;
            if (best < 0 || componentsOn(h) > componentsOn(f.holders[static_cast<size_t>(best)]))
                best = static_cast<int>(i);
        }
        if (best >= 0) {
            want.holder = best;
            plan.holderDemand[static_cast<size_t>(best)] = static_cast<int>(d);
        }
    }
    for (size_t fi = 0; fi < families.size(); ++fi)
        for (size_t i = 0; i < families[fi].holders.size(); ++i) {
            const TableHolder& h = families[fi].holders[i];
            if (h.open && h.placed == 0 && plans[fi].holderDemand[i] < 0) ++plans[fi].freeHolders;
        }
}

// The next tap towards one demand: ready food that lands where it helps, then more cooking if
// what is on its way is not enough, then a component from a source.
Action planDemand(const TableFamily& f, FamilyPlan& plan, const Demand& want,
                  std::map<const TableUtensils*, int>& needed) {
    const unsigned have = want.holder >= 0 ? f.holders[static_cast<size_t>(want.holder)].placed : 0;
    const unsigned missing = want.mask & ~have;
    // Whether the kitchen's choice of holder is the one this demand has, or a free empty one.
    auto lands = [&](int r) {
        if (r < 0) return false;
        const size_t i = static_cast<size_t>(r);
        const bool helps = want.holder >= 0 ? r == want.holder
                                            : f.holders[i].placed == 0 && plan.holderDemand[i] < 0;
        // What every dish has (a bun and its tikki cooked ahead) is no blocker: an order will
        // claim it.
        const unsigned common = everyDishHas(f);
        const bool prepared = common != 0 && (f.holders[i].placed & ~common) == 0;
        if (!helps && !prepared && plan.blocker < 0 && plan.holderDemand[i] < 0 &&
            f.holders[i].placed != 0)
            plan.blocker = r;
        return helps;
    };
    for (const TableUtensils& g : f.utensils) {
        if ((missing & bitOf(g.bit)) == 0) continue;
        if (const Pan* ready = firstPan(g.pans, PanState::Ready))
            if (lands(receiver(f, g.bit, g.accepts))) return tapAt(ready->at);
    }
    for (const TableUtensils& g : f.utensils) {
        if ((missing & bitOf(g.bit)) == 0) continue;
        if (++needed[&g] > inFlight(g) && g.starter.open && firstPan(g.pans, PanState::Empty))
            return tapAt(g.starter.at);
    }
    for (const TableSource& s : f.sources) {
        if ((missing & bitOf(s.bit)) == 0 || !s.source.open) continue;
        if (lands(receiver(f, s.bit, s.accepts))) return tapAt(s.source.at);
    }
    return {};
}

// With time to spare, prepares what every dish of the family has on the holders standing empty
// (a pizza base, a bun and its tikki): food on a holder never burns.
Action planAhead(const TableFamily& f) {
    const unsigned common = everyDishHas(f);
    if (common == 0) return {};
    unsigned fried = 0;
    int cooking = 0;
    for (const TableUtensils& g : f.utensils)
        if (common & bitOf(g.bit)) {
            fried |= bitOf(g.bit);
            cooking += inFlight(g);
        }
    auto prepared = [&](int r, int bit) {
        return r >= 0 && ((f.holders[static_cast<size_t>(r)].placed | bitOf(bit)) & ~common) == 0;
    };
    for (const TableUtensils& g : f.utensils) {
        if ((common & bitOf(g.bit)) == 0) continue;
        if (const Pan* ready = firstPan(g.pans, PanState::Ready))
            if (prepared(receiver(f, g.bit, g.accepts), g.bit)) return tapAt(ready->at);
    }
    // Holders that wait for fried food already; a bun goes out only for food on its way.
    int waiting = 0;
    for (const TableHolder& h : f.holders)
        if (h.open && h.placed != 0 && (h.placed & ~common) == 0 && (h.placed & fried) == 0)
            ++waiting;
    for (const TableSource& s : f.sources) {
        if ((common & bitOf(s.bit)) == 0 || !s.source.open) continue;
        const int r = receiver(f, s.bit, s.accepts);
        if (r >= 0 && f.holders[static_cast<size_t>(r)].placed == 0 && waiting < cooking)
            return tapAt(s.source.at);
    }
    for (const TableUtensils& g : f.utensils) {
        if ((common & bitOf(g.bit)) == 0) continue;
        int room = 0;
        for (const TableHolder& h : f.holders)
            if (h.open && (h.placed & ~common) == 0 && (h.placed & bitOf(g.bit)) == 0) ++room;
        if (room > inFlight(g) && g.starter.open && firstPan(g.pans, PanState::Empty))
            return tapAt(g.starter.at);
    }
    return {};
}

}  // namespace

Action planTable(const TableView& v) {
    // The tutorial lets only the station under its hand take a tap.
    if (v.hintActive) return v.hintHasTap ? tapAt(v.hintTap) : Action{};

    std::map<int, int> wanted;
    for (const Order& o : v.orders)
        for (int d : o.dishes) ++wanted[d];

    // Hand over whatever a waiting customer wants.
    for (const TableFamily& f : v.families)
        for (const TableHolder& h : f.holders) {
            if (!h.open || !h.shown || (f.filledByMachine && !h.settled)) continue;
            const int dish = f.recipeOf(h.placed);
            if (dish != 0 && wanted[dish] > 0) return tapAt(h.at);
        }

    // Burnt food blocks its utensil for good: throw it away when the level allows.
    if (v.dustbinAllowed)
        for (const TableFamily& f : v.families)
            for (const TableUtensils& g : f.utensils)
                if (const Pan* burnt = firstPan(g.pans, PanState::Burnt))
                    return doubleTapAt(burnt->at);

    // A pot cooks for every open holder at once and never burns: start it whenever one waits
    // empty.
    for (const TableFamily& f : v.families) {
        if (!f.filledByPot || !f.potOpen || f.potBusy || !f.potStarter.open) continue;
        if (std::any_of(f.holders.begin(), f.holders.end(),
                        [](const TableHolder& h) { return h.open && (!h.shown || h.placed == 0); }))
            return tapAt(f.potStarter.at);
    }

    // The dishes the customers wait for, most urgent first.
    std::vector<const Order*> byPatience;
    for (const Order& o : v.orders) byPatience.push_back(&o);
    std::stable_sort(byPatience.begin(), byPatience.end(),
                     [](const Order* a, const Order* b) { return a->patience < b->patience; });
    std::vector<Demand> demands;
    for (const Order* o : byPatience)
        for (int dish : o->dishes)
            for (size_t fi = 0; fi < v.families.size(); ++fi) {
                const TableFamily& f = v.families[fi];
                if (f.filledByMachine || f.filledByPot) continue;
                if (unsigned mask = f.maskOf(dish)) demands.push_back({fi, mask, -1});
            }
    std::vector<FamilyPlan> plans(v.families.size());
    for (size_t fi = 0; fi < v.families.size(); ++fi)
        plans[fi].holderDemand.assign(v.families[fi].holders.size(), -1);
    assignHolders(v.families, demands, plans);

    std::map<const TableUtensils*, int> needed;
    std::vector<int> freeLeft;
    for (const FamilyPlan& p : plans) freeLeft.push_back(p.freeHolders);
    std::vector<bool> unplaced(v.families.size(), false);
    for (const Demand& want : demands) {
        if (want.holder < 0) {
            // A new dish needs an empty holder; the ones beyond what stands free wait.
            if (freeLeft[want.family] == 0) {
                unplaced[want.family] = true;
                continue;
            }
            --freeLeft[want.family];
        }
        Action a = planDemand(v.families[want.family], plans[want.family], want, needed);
        if (a.kind != Action::Kind::None) return a;
    }

    for (const TableFamily& f : v.families) {
        if (f.filledByMachine || f.filledByPot) continue;
        Action a = planAhead(f);
        if (a.kind != Action::Kind::None) return a;
    }

    // A dish nobody wants that takes what an order needs, or every holder taken while a
    // customer waits for a dish of the family: clear one.
    if (v.dustbinAllowed)
        for (size_t fi = 0; fi < v.families.size(); ++fi) {
            const TableFamily& f = v.families[fi];
            if (plans[fi].blocker >= 0)
                return doubleTapAt(f.holders[static_cast<size_t>(plans[fi].blocker)].at);
            if (!unplaced[fi]) continue;
            const unsigned common = everyDishHas(f);
            for (size_t i = 0; i < f.holders.size(); ++i) {
                const TableHolder& h = f.holders[i];
                if (!h.open || h.placed == 0 || plans[fi].holderDemand[i] >= 0) continue;
                if (common != 0 && (h.placed & ~common) == 0) continue;
                return doubleTapAt(h.at);
            }
        }
    return {};
}

}  // namespace bot
