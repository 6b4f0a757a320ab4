/*
 * Shows a message and, 0.4 s after OK, either just closes or puts a shop in its own place. The
 * caller's callback is held until the player is really back: with no shop it runs right after the
 * alert is replaced, otherwise it travels inside a child node of the shop and fires when that node
 * leaves the scene.
 */
#include "shops/AlertMessage.h"

#include <utility>

#include "action/actions.h"
#include "scene/label.h"
#include "scene/sprite.h"
#include "shops/BoosterPurchase.h"
#include "shops/CoinShop.h"
#include "shops/DiamondShop.h"
#include "shops/EnergyShop.h"
#include "shops/MenuKit.h"

using namespace stove;

AlertMessage* AlertMessage::create() {
    return createPopup<AlertMessage>();
}

AlertMessage* AlertMessage::show(Node* host, const std::string& text, bool coinShop,
                                 bool diamondShop, bool energyShop, bool boosterShop,
                                 std::function<void()> whenDone) {
    if (!host) return nullptr;
    AlertMessage* alert = create();
    if (!alert) return nullptr;
    host->addChild(alert, kPopupZOrder);
    // Has to follow PopupCreate, which clears the four shop flags and makes the label that
    // receives the text.
    alert->setAlertMsg(text, coinShop, diamondShop, energyShop, boosterShop);
    alert->setWhenDone(std::move(whenDone));
    return alert;
}

void AlertMessage::setAlertMsg(const std::string& text, bool coinShop, bool diamondShop,
                               bool energyShop, bool boosterShop) {
    if (message_) message_->setString(text);
    coinShop_ = coinShop;
    diamondShop_ = diamondShop;
    energyShop_ = energyShop;
    boosterShop_ = boosterShop;
}

void AlertMessage::PopupCreate() {
    coinShop_ = diamondShop_ = energyShop_ = boosterShop_ = false;
    panel_ = menuPicture(container_, "CommonPopup2.png", {577, 326});
    message_ = menuText(container_, "You Do not have coin!", {575, 359},
                        {.size = 35, .box = {333, 116}, .color = {117, 40, 12, 255}, .bold = true});
    ok_ = menuPicture(container_, "AM_OKBTN.png", {570, 240});
}

void AlertMessage::PopupEnter() {
    playEntry({{panel_, 0.1f}, {message_, 0.2f}, {ok_, 0.3f}});
}

void AlertMessage::onPopupTap() {
    if (!pressed(ok_)) return;
    container_->runAction(
        Sequence::create(DelayTime::create(0.4f), CallFunc::create([this] { followUp(); })));
}

namespace {

// Runs a function once as it leaves the scene with its parent.
class ExitWatch : public Node {
public:
    explicit ExitWatch(std::function<void()> f) : f_(std::move(f)) {}
    void onExit() override {
        // f_ is emptied before the call, so a second onExit, even one caused by the callback
        // itself, finds nothing to run.
        if (auto f = std::exchange(f_, {})) f();
    }

private:
    std::function<void()> f_;
};

}  // namespace

void AlertMessage::followUp() {
    if (coinShop_) return finish(CoinShop::create(), MenuTag::Coin);
    if (diamondShop_) return finish(DiamondShop::create(), MenuTag::Diamond);
    if (energyShop_) return finish(EnergyShop::create(), MenuTag::Energy);
    if (boosterShop_) return finish(BoosterPurchase::create(), MenuTag::Booster);
    finish(nullptr, 0);
}

void AlertMessage::finish(PopupLayer* shop, int tag) {
    // Moved into a local because replaceWith ends the alert and its members with it. If a shop was
    // wanted but its create gave null, the callback stays here and runs at once.
    std::function<void()> done = std::exchange(whenDone_, {});
    if (shop && done) {
        shop->addChild(stove::create<ExitWatch>(std::move(done)));
        done = {};
    }
    // The alert is gone after this; nothing of it is touched below.
    replaceWith(shop, tag);
    if (done) done();
}
