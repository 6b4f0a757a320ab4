// A read-only view of the level being played, for a player that reads the screen (the autoplay
// bot): the stations, order bubbles, rule icon and tutorial spotlight as they are drawn, and the
// score. Part of the game's narrow entry (app/Game.h): it includes only the engine.
#pragma once

#include <string>

namespace stove {
class Node;
}

namespace game {

// What the level being played shows, for a player that reads the screen (the autoplay bot).
// Every node is the game's own and read-only to the caller; a view is good for one frame.
class LevelView {
public:
    // The level of the running play area; an empty view (isPlaying() false) elsewhere.
    static LevelView running();

    bool isPlaying() const { return kitchen_ != nullptr; }
    int truck() const;
    // The kitchen layer, and a station of the running truck by its identity (nullptr when the
    // truck has none of that identity); the progress ring of an identity's timed station.
    const stove::Node* kitchenLayer() const { return kitchen_; }
    const stove::Node* station(int identity) const;
    const stove::Node* progressRing(int identity) const;
    // The station a tap at this point of the screen would reach, as the kitchen decides it (the
    // station drawn on top of the ones whose touch area holds it); nullptr for none.
    const stove::Node* stationAt(float x, float y) const;

    // Order bubble of counter place 0 to 3: its panel, patience left (0 to 100) and dish slots.
    struct Bubble {
        const stove::Node* panel = nullptr;
        float patience = 0;
        const stove::Node* slots[3] = {};
    };
    bool bubble(int place, Bubble& out) const;
    // The dish a dish picture shows in a bubble (701 and up); 0 for another picture.
    int dishOfPicture(const std::string& texture) const;
    // The icon of the level's "do not" rule on the top panel; nullptr without one.
    const stove::Node* ruleIcon() const;
    // The tutorial's spotlight while it is up: its ring, its backdrop and its pointing hand.
    const stove::Node* hintRing() const;
    const stove::Node* hintBackdrop() const;
    const stove::Node* hintHand() const;

    // The second chance's use button while its offer is up, and the stock of the booster it
    // would spend, as its text shows it.
    const stove::Node* secondChanceUse() const;
    int secondChanceStock() const;

    // The level's score: as its result popup shows it once the level has ended, as it stands
    // before.
    struct Score {
        bool ended = false;
        // The level is lost unless the player takes the second chance on offer.
        bool offered = false;
        bool won = false;
        int goalType = 0;
        int target = 0;
        int progress = 0;
        int coins = 0;
        int served = 0;
        int lost = 0;
        int maxCombo = 0;
    };
    Score score() const;

private:
    stove::Node* kitchen_ = nullptr;
};

}  // namespace game
