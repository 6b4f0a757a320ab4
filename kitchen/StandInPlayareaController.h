// The kitchen's stand-in level controller: takes the place of the real one wherever a kitchen
// runs without a level on top (kitchen tests, a bare play area). It does no serving of its own:
// it answers ServeCustomer by asking `wants`, and writes down every call so that a test can read
// what the kitchen handed over and reported.
#pragma once

#include <functional>
#include <vector>

#include "playarea/PlayareaController.h"
#include "scene/node.h"

class StandInPlayareaController : public stove::Node, public PlayareaController {
public:
    // A dish as it was offered, copied at the moment of the call.
    struct Offer {
        int receipe = -1;
        int identity = -1;
        stove::Vec2 position;
        bool taken = false;
    };

    static StandInPlayareaController* create();
    // The parts of a play area that has only this stand-in on top of its kitchen.
    static PlayareaParts parts(PlayareaKitchen& kitchen);

    bool ServeCustomer(ZimoSprite* dish, stove::Node* kitchenLayer) override;
    void SpecialTargetFail(stove::Vec2 where) override;
    void PlayareaHintOverCallBack() override;

    // Whether a customer wants this recipe; by default every complete dish (701 and up) is taken,
    // as a counter full of customers wanting everything would.
    std::function<bool(int receipe)> wants;

    std::vector<Offer> offers;
    std::vector<stove::Vec2> specialTargetFails;
    int hintOverCalls = 0;

    // Recipes of the dishes that were taken, in order.
    std::vector<int> servedReceipes() const;
};
