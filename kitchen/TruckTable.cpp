/*
 * Answers lookups in a truck's table and checks that the table is consistent enough to build a
 * kitchen from. Lists are walked up to their first empty entry, so anything placed after a gap is
 * ignored by lookups and checks alike. checkTruckTable first proves slot counts and identities
 * sound, then follows the tap rules, cycles, unlock effects and hints, which all refer to stations
 * by identity through findStation. The checks stop at the first problem and return its text; an
 * empty string means none was found. Nothing is kept between calls.
 */
#include "kitchen/TruckTable.h"

#include <cstdio>
#include <set>

namespace {

// Progress slots, and so identities, a kitchen has room for.
constexpr int kMaxIdentities = 50;

// Formats in two stages: `format` takes the single int `value`, and the result is put behind the
// station's identity and picture. snprintf cuts text that outgrows either buffer. The station
// needs a non-null `image`, which the list walks here ensure by stopping at a null one.
std::string describe(const StationDesc& station, const char* format, int value) {
    char what[160];
    std::snprintf(what, sizeof what, format, value);
    char line[256];
    std::snprintf(line, sizeof line, "station %d (%s): %s", station.identity, station.image, what);
    return line;
}

bool hasOverlayTag(const StationDesc& station, int tag) {
    for (const OverlayRole& role : station.overlays.roles)
        if (role.tag == tag) return true;
    return false;
}

// The problem with a rule or cycle that puts `component` in holder group `holders`.
std::string checkHolders(const TruckTable& table, const StationDesc& station, int holders,
                         int component, int family) {
    // findStation accepts the identity of any slot, so the comparison with `target->identity` is
    // what insists on the group's first. For holders 10 to 12, a rule naming 11 finds the entry
    // but is refused.
    const StationDesc* target = findStation(table, holders);
    if (target == nullptr || target->identity != holders || target->kind != StationKind::Holder)
        return describe(station, "puts food on %d, which is no holder group of the truck", holders);
    if (!hasOverlayTag(*target, component))
        return describe(station, "puts component %d, which its holders have no picture for",
                        component);
    // The family code is looked up separately from the holders, so the book it names may belong to
    // another family than theirs.
    if (familyOfCode(table, family) == nullptr)
        return describe(station, "names recipe family %d, which the truck has no book for", family);
    return {};
}

std::string checkTap(const TruckTable& table, const StationDesc& station) {
    const TapRule& tap = station.tap;
    const StationDesc* target = findStation(table, tap.target);
    // True only when the rule names the first identity of an entry, not a later slot of a group.
    const bool startsGroup = target != nullptr && target->identity == tap.target;
    switch (tap.kind) {
        case TapKind::None:
            return {};
        case TapKind::PutComponent:
            return checkHolders(table, station, tap.target, tap.component, tap.family);
        case TapKind::StartFrying:
            if (!startsGroup || target->kind != StationKind::FryingUtensil)
                return describe(station, "starts frying in %d, which is no utensil group",
                                tap.target);
            return {};
        case TapKind::MoveFood:
            if (station.kind != StationKind::FryingUtensil)
                return describe(station, "moves food but is no frying utensil (kind %d)",
                                static_cast<int>(station.kind));
            // Moved food uses the utensil's own identity as its family code, so every slot needs a
            // code with a book. Three pans from identity 4 need 4, 5 and 6 covered, for instance
            // by firstCode 4 and lastCode 6; with lastCode 5 the third pan is reported.
            for (int slot = 0; slot < slotCount(station); ++slot) {
                std::string problem = checkHolders(table, station, tap.target, tap.component,
                                                   station.identity + slot);
                if (!problem.empty()) return problem;
            }
            return {};
        case TapKind::Serve:
            if (station.kind != StationKind::Holder)
                return describe(station, "serves but is no holder (kind %d)",
                                static_cast<int>(station.kind));
            return {};
        case TapKind::StartPot:
            if (!startsGroup || target->kind != StationKind::Pot)
                return describe(station, "starts %d, which is no pot", tap.target);
            return {};
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return describe(station, "has an unknown tap rule %d", static_cast<int>(tap.kind));
}

}  // namespace

int slotCount(const StationDesc& station) {
    return station.slots > 0 ? station.slots : 1;
}

// Returns a pointer into `table`, valid as long as the table is. `family` is written only on a
// match, so a caller should set it beforehand. If two entries claimed one identity the first would
// win; checkTruckTable rejects such tables.
const StationDesc* findStation(const TruckTable& table, int identity, const FamilyDesc** family) {
    for (const FamilyDesc& f : table.families) {
        if (f.recipe == 0) break;
        for (const StationDesc& s : f.stations) {
            if (s.image == nullptr) break;
            // The range is half open: identity 10 with 3 slots matches 10, 11 and 12, while 0
            // slots matches 10 alone.
            if (identity >= s.identity && identity < s.identity + slotCount(s)) {
                if (family != nullptr) *family = &f;
                return &s;
            }
        }
    }
    return nullptr;
}

const FamilyDesc* familyOfCode(const TruckTable& table, int code) {
    for (const FamilyDesc& f : table.families) {
        if (f.recipe == 0) break;
        // A lastCode of 0 stands for a single code: firstCode 7 with lastCode 0 matches only 7.
        const int last = f.lastCode != 0 ? f.lastCode : f.firstCode;
        if (code >= f.firstCode && code <= last) return &f;
    }
    return nullptr;
}

stove::Vec2 progressPlace(const TruckTable& table, int identity) {
    const StationDesc* station = findStation(table, identity);
    if (station == nullptr) return {};
    // The offset from the group's first identity is the slot: 12 in a group starting at 10 reads
    // progress[2]. It stays inside the array because checkTruckTable limits groups to kGroupSlots.
    return station->progress[identity - station->identity];
}

// A hint points only at stations of its own dish: a tap step at one that takes taps, a watch step
// at one where food cooks (no source, no plate).
static std::string checkHints(const TruckTable& table) {
    if (table.hints == nullptr) return {};
    char line[128];
    // `hints` is a bare pointer with no length, so the entry with recipe 0 is the only thing that
    // ends this walk.
    for (const HintDesc* hint = table.hints; hint->recipe != 0; ++hint) {
        const FamilyDesc* dish = nullptr;
        for (const FamilyDesc& f : table.families) {
            if (f.recipe == 0) break;
            if (f.recipe == hint->recipe) dish = &f;
        }
        if (dish == nullptr) {
            std::snprintf(line, sizeof line, "hint for dish %d, which the truck does not cook",
                          hint->recipe);
            return line;
        }
        if (hint->steps[0].kind == HintStepKind::None) {
            std::snprintf(line, sizeof line, "hint for dish %d has no steps", hint->recipe);
            return line;
        }
        for (const HintStepDesc& step : hint->steps) {
            if (step.kind == HintStepKind::None) break;
            const FamilyDesc* family = nullptr;
            const StationDesc* station = findStation(table, step.station, &family);
            // `family == dish` compares addresses within the same table, so a station of another
            // dish fails even if it is of the right kind. A tap step needs a place in the touch
            // list (touch above 0); a watch step accepts a utensil, machine or pot.
            const bool fits =
                station != nullptr && family == dish &&
                (step.kind == HintStepKind::Tap ? station->touch > 0
                                                : station->kind != StationKind::Source &&
                                                      station->kind != StationKind::Holder);
            if (!fits) {
                std::snprintf(line, sizeof line,
                              "hint for dish %d points at station %d, which cannot take that step",
                              hint->recipe, step.station);
                return line;
            }
        }
    }
    return {};
}

std::string checkTruckTable(const TruckTable& table) {
    // Must lie in 1 to 50, as the identities checked below are bounded by it.
    if (table.slotCount <= 0 || table.slotCount > kMaxIdentities)
        return "progress slot count out of range";
    std::set<int> identities;
    for (const FamilyDesc& f : table.families) {
        if (f.recipe == 0) break;
        for (const StationDesc& s : f.stations) {
            if (s.image == nullptr) break;
            // Has to come before the per-slot work: the per-slot arrays hold kGroupSlots entries,
            // and slotCount would quietly turn a negative count into 1.
            if (s.slots < 0 || s.slots > kGroupSlots) return describe(s, "has %d slots", s.slots);
            if (s.hitArea.size.width < 0.0f || s.hitArea.size.height < 0.0f)
                return describe(s, "has a hit area of negative size (%d slots)", slotCount(s));
            // Covers all the array's entries, even those beyond the station's own slots; unused
            // ones are zero-sized and pass.
            for (int slot = 0; slot < kGroupSlots; ++slot)
                if (s.hitBody[slot].size.width < 0.0f || s.hitBody[slot].size.height < 0.0f)
                    return describe(s, "slot %d stands in a body of negative size", slot);
            for (int slot = 0; slot < slotCount(s); ++slot) {
                const int identity = s.identity + slot;
                // Tested for each slot, since a group can start in range and run out of it: with
                // slotCount 30, a group of 3 at 28 passes for 28 and 29 and is refused at 30.
                if (identity < 0 || identity >= table.slotCount)
                    return describe(s, "identity %d is outside the truck's progress slots",
                                    identity);
                // insert reports false for an identity already present, which also catches
                // overlapping groups across families, such as 10 to 12 beside a single station 12.
                if (!identities.insert(identity).second)
                    return describe(s, "identity %d is used twice", identity);
            }
        }
    }
    // A second pass, because a rule may point at a station listed later or in another family; by
    // now each identity is known to name one station.
    for (const FamilyDesc& f : table.families) {
        if (f.recipe == 0) break;
        for (const StationDesc& s : f.stations) {
            if (s.image == nullptr) break;
            if (std::string problem = checkTap(table, s); !problem.empty()) return problem;
            // Machines and pots fill holders through their cycle, not their tap rule, so the
            // cycle's target, dish and family need the same check.
            if (s.kind == StationKind::Machine || s.kind == StationKind::Pot) {
                std::string problem =
                    checkHolders(table, s, s.cycle.holders, s.cycle.dish, s.cycle.family);
                if (!problem.empty()) return problem;
            }
        }
    }
    for (const UnlockDesc& unlock : table.unlocks) {
        if (unlock.item == 0) break;
        if (findStation(table, unlock.identity) == nullptr) {
            char line[96];
            std::snprintf(line, sizeof line, "unlock effect on %d, which the truck does not have",
                          unlock.identity);
            return line;
        }
    }
    return checkHints(table);
}
