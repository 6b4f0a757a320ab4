/*
 * Finds a truck's table and builds its scene from the truck's number. The queries share one
 * lookup, which asks the registry first, then the fixed list, then the trucks added at run time.
 * Adding checks the table, registers the truck and lists its kitchen last; removal takes just the
 * newest truck and undoes both, so registry and list stay in step.
 */
#include "kitchen/TruckFactory.h"

#include <deque>
#include <string>

#include "content/TruckRegistry.h"
#include "core/log.h"
#include "kitchen/TruckTable.h"
#include "kitchen/Truck_1.h"
#include "kitchen/Truck_2.h"
#include "kitchen/Truck_3.h"

// Each truck's table lives in its own file.
extern const TruckTable kTruck1Table;
extern const TruckTable kTruck2Table;
extern const TruckTable kTruck3Table;

namespace {

struct TruckKitchenDesc {
    const TruckTable* table = nullptr;
    // The kitchen's own class, by which tests and tools know it; nullptr: a plain TruckKitchen.
    stove::Scene* (*createScene)(const PlayareaControllerFactory&) = nullptr;
};

// The tables of the registry's own trucks, each naming its truck.
const TruckKitchenDesc kKitchens[] = {
    {&kTruck1Table, &Truck_1::createScene},
    {&kTruck2Table, &Truck_2::createScene},
    {&kTruck3Table, &Truck_3::createScene},
};

// Trucks added while the game runs.
std::deque<TruckKitchenDesc>& addedKitchens() {
    // A deque grows and shrinks at its end without moving its other entries, so a pointer handed
    // out by kitchenOf survives later additions.
    static std::deque<TruckKitchenDesc> list;
    return list;
}

const TruckKitchenDesc* kitchenOf(int truck) {
    // A listed table is not enough: a number the registry does not know has no kitchen.
    if (findTruck(truck) == nullptr) return nullptr;
    for (const TruckKitchenDesc& k : kKitchens)
        if (k.table->truck == truck) return &k;
    for (const TruckKitchenDesc& k : addedKitchens())
        if (k.table->truck == truck) return &k;
    return nullptr;
}

}  // namespace

const TruckTable* truckTable(int truck) {
    const TruckKitchenDesc* k = kitchenOf(truck);
    return k != nullptr ? k->table : nullptr;
}

bool hasTruckKitchen(int truck) {
    return kitchenOf(truck) != nullptr;
}

stove::Scene* createTruckScene(int truck, const PlayareaControllerFactory& makeParts) {
    const TruckKitchenDesc* k = kitchenOf(truck);
    if (k == nullptr) return nullptr;
    if (k->createScene != nullptr) return k->createScene(makeParts);
    return createKitchenScene<TruckKitchen>(makeParts, *k->table);
}

bool addTruck(const TruckDesc& truck, const TruckTable& table) {
    std::string why;
    if (table.truck != truck.number)
        why = "its kitchen table is truck " + std::to_string(table.truck) + "'s";
    else if (std::string problem = checkTruckTable(table); !problem.empty())
        why = "its kitchen table: " + problem;
    if (!why.empty()) {
        stove::log("trucks: truck %d: %s; it does not join", truck.number, why.c_str());
        return false;
    }
    // The registry can still refuse, so the table joins the list after it and a refusal leaves
    // nothing to undo.
    if (!registerTruck(truck)) return false;
    addedKitchens().push_back({&table, nullptr});
    return true;
}

bool removeTruck(int truck) {
    // With trucks 4 and 5 added in that order, 4 is refused until 5 is gone.
    if (addedKitchens().empty() || addedKitchens().back().table->truck != truck) return false;
    if (!unregisterTruck(truck)) return false;
    addedKitchens().pop_back();
    return true;
}
