// Kitchen planner of the autoplay bot for the trucks it knows through their tables (kitchen/
// TruckTable.h) alone: each dish family as its holders, the components shown on each, the
// sources and utensils that put each component on, the pot that fills its holders, and the
// family's recipe book. Chooses the next tap a quick player would make, the way the kitchen will
// take it (a component lands on the first open holder that accepts it). Pure logic, no engine:
// the table reader (table_reader.h) fills the view, the bot (bot.h) performs the tap.
#pragma once

#include <vector>

#include "bot/planner.h"
#include "kitchen/TruckTable.h"

namespace bot {

// A plate, glass or cup: the book's components it shows (bit i for the book's component i).
struct TableHolder {
    // Open: the player has earned it (a hidden empty cup is open too).
    bool open = false;
    bool shown = false;
    // Not moving (a filled glass jumping into place is not ready to be tapped yet).
    bool settled = true;
    unsigned placed = 0;
    Point at;
};

// A source that puts one component on the first holder that accepts it.
struct TableSource {
    Source source;
    int bit = -1;
    StepRule accepts = StepRule::Any;
};

// A group of frying utensils whose food becomes component `bit`, and the source that starts it.
struct TableUtensils {
    std::vector<Pan> pans;
    int bit = -1;
    StepRule accepts = StepRule::Any;
    Source starter;
};

struct TableFamily {
    // Which sets of components make which dish.
    std::vector<RecipeCombo> combos;
    std::vector<TableHolder> holders;
    std::vector<TableSource> sources;
    std::vector<TableUtensils> utensils;
    // A machine fills the holders by itself; a pot fills every open one when started.
    bool filledByMachine = false;
    bool filledByPot = false;
    bool potOpen = false;
    bool potBusy = false;
    Source potStarter;

    // The dish a set of components makes; 0 for none.
    int recipeOf(unsigned placed) const;
    // The components of a dish of this family; 0 when the family does not make it.
    unsigned maskOf(int recipe) const;
};

struct TableView {
    std::vector<Order> orders;
    std::vector<TableFamily> families;
    bool dustbinAllowed = true;
    bool hintActive = false;
    bool hintHasTap = false;
    Point hintTap;
};

// The next tap, or Kind::None when waiting is best.
Action planTable(const TableView& view);

}  // namespace bot
