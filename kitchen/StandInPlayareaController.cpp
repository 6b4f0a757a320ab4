/*
 * Records what a kitchen hands over and answers each offered dish by the replaceable `wants` test,
 * so that the offers list, refused dishes included, is the one source from which servedReceipes
 * picks the taken ones.
 */
#include "kitchen/StandInPlayareaController.h"

#include "screenkit/ZimoSprite.h"

StandInPlayareaController* StandInPlayareaController::create() {
    auto* controller = new StandInPlayareaController();
    controller->wants = [](int receipe) { return receipe >= 701; };
    return controller;
}

PlayareaParts StandInPlayareaController::parts(PlayareaKitchen&) {
    PlayareaParts parts;
    auto* c = create();
    parts.controllerNode = c;
    parts.controller = c;
    return parts;
}

bool StandInPlayareaController::ServeCustomer(ZimoSprite* dish, stove::Node*) {
    if (dish == nullptr) return false;
    Offer offer;
    offer.receipe = dish->getReceipe();
    offer.identity = dish->getIdentity();
    offer.position = dish->getPosition();
    // Calling an empty std::function throws, so `wants` is tested first and an empty one counts as
    // a refusal. With the default test 701 is taken and a recipe of -1 is not.
    offer.taken = wants && wants(offer.receipe);
    offers.push_back(offer);
    return offer.taken;
}

void StandInPlayareaController::SpecialTargetFail(stove::Vec2 where) {
    specialTargetFails.push_back(where);
}

void StandInPlayareaController::PlayareaHintOverCallBack() {
    ++hintOverCalls;
}

std::vector<int> StandInPlayareaController::servedReceipes() const {
    std::vector<int> served;
    for (const Offer& o : offers)
        if (o.taken) served.push_back(o.receipe);
    return served;
}
