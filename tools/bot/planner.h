// Kitchen planner of the autoplay bot: given what the screen shows of the first truck's kitchen
// and the open orders, chooses the next tap a quick player would make. Pure logic, no engine:
// the screen reader (screen_reader.h) fills the view, the bot (bot.h) performs the tap.
#pragma once

#include <array>
#include <vector>

namespace bot {

struct Point {
    float x = 0;
    float y = 0;
};

enum class PanState { Locked, Empty, Cooking, Ready, Burnt };

struct Pan {
    PanState state = PanState::Locked;
    Point at;
};

// Pav bhaji plate: which components it shows.
struct PavPlate {
    bool open = false;
    bool pav = false;
    bool bhaji = false;
    bool lemon = false;
    bool onion = false;
    Point at;
};

// Hotdog plate: which components it shows.
struct DogPlate {
    bool open = false;
    bool bun = false;
    bool sausage = false;
    bool yellow = false;
    bool red = false;
    Point at;
};

// A holder that is either empty or full of its one dish (juice glass, pulav plate).
struct Holder {
    bool open = false;
    bool full = false;
    Point at;
};

struct Source {
    bool open = false;
    Point at;
};

// One open order bubble: the dishes still shown and the patience left (0 to 100).
struct Order {
    int place = 0;
    std::vector<int> dishes;
    float patience = 100;
};

struct KitchenView {
    std::vector<Order> orders;
    std::array<Pan, 3> pavPans;
    std::array<Pan, 3> dogPans;
    std::array<PavPlate, 3> pavPlates;
    std::array<DogPlate, 3> dogPlates;
    std::array<Holder, 3> glasses;
    std::array<Holder, 3> pulavPlates;
    Source veg, pav, lemon, onion;
    Source bun, sausage, red, yellow;
    Source rice;
    bool potOpen = false;
    bool potBusy = false;
    // The level forbids the dustbin: never throw anything away.
    bool dustbinAllowed = true;
    // A tutorial spotlight is up; hintTap says where its hand points, if it does.
    bool hintActive = false;
    bool hintHasTap = false;
    Point hintTap;
};

struct Action {
    enum class Kind { None, Tap, DoubleTap };
    Kind kind = Kind::None;
    Point at;
};

// Dish a pav bhaji plate makes as it stands, -1 while its base is incomplete.
int pavRecipe(const PavPlate& p);
// Dish a hotdog plate makes as it stands, -1 while its base is incomplete.
int dogRecipe(const DogPlate& p);

// The next tap, or Kind::None when waiting is best.
Action plan(const KitchenView& view);

}  // namespace bot
