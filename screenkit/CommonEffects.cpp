/*
 * Makes labels, popup motion, particle bursts, the hint hand and the icons that fly when the
 * wallet changes. The three currencies share one path: a CurrencyKind names the icon, the
 * counter's position and the wallet functions, and addEffect or deductEffect does the rest. A
 * debit is booked at once. A credit with a source to fly from waits in a PendingCredit, which pays
 * at most once, either from a timed action or when its holder node leaves the scene.
 */
#include "screenkit/CommonEffects.h"

#include <functional>
#include <memory>
#include <vector>

#include "action/actions.h"
#include "state/Globals.h"
#include "core/random.h"
#include "screenkit/Sound.h"
#include "scene/label.h"
#include "scene/particle_system.h"
#include "scene/sprite.h"
#include "services/key_value_store.h"
#include "state/Wallet.h"

using namespace stove;

namespace {

// Popups, bursts and flying icons sit above everything else of their parent.
constexpr int kOverlayZ = 1000;

// Where the top bar shows each counter, in a popup's space (y measured before the screen fit).
struct CurrencyKind {
    const char* icon;
    Vec2 counterPoint;
    void (*credit)(int);
    void (*debit)(int);
};
const CurrencyKind kCoin{"PATopPanelCoinIcon.png", {349, 616}, INCCoin, DECCoin};
const CurrencyKind kDiamond{"PATopPanelDiamondIcon.png", {513, 621}, INCDiamond, DECDiamond};
const CurrencyKind kEnergy{"PATopPanelEneryIcon.png", {675, 620}, INCEnergy, DECEnergy};

constexpr int kFlyingIcons = 4;
// Chosen against the flight in flyIcon: icon 0 lands at 0.1 + 0.5 = 0.6 s and icon 3, which starts
// 0.075 s later, at 0.675 s. The wallet thus rises just after the last icon arrives.
constexpr float kCreditDelay = 0.7f;

Vec2 counterPoint(const CurrencyKind& kind) {
    // The wallet row of the top bar is raised by the same HeightAdjust. With an adjustment of 40
    // the coin icons aim at y 656 instead of 616.
    return kind.counterPoint + Vec2{0, HeightAdjust};
}

// A node's position expressed in `layer`'s space.
Vec2 positionIn(Node* node, Node* layer) {
    // A position is stated in the parent's space, so the parent converts it; without a parent it
    // is taken as world coordinates.
    Node* parent = node->getParent();
    Vec2 world = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    return layer->convertToNodeSpace(world);
}

// A credit waiting for its moment, shared by the source's action that pays it after 0.7 s and by
// a holder node under the source. Should the source leave the scene first (a popup torn down
// mid-flight) or drop its children, the holder pays on its way out: a reward the player has
// earned or bought is never lost, and the action never touches a holder that is gone.
struct PendingCredit {
    std::function<void()> pay;
    Node* holder = nullptr;

    void payNow(bool withSound) {
        if (!pay) return;
        // pay is emptied before the call, so a second caller, or one that arrives while the
        // payment is running, finds nothing to pay.
        auto payOnce = std::move(pay);
        pay = nullptr;
        payOnce();
        if (withSound) playSound("CoinCollectSound.mp3", false);
    }
};

class CreditHolder : public Node {
public:
    // The holder owns a share of the credit, while the credit keeps only a plain pointer back. Two
    // shared pointers would keep each other alive.
    explicit CreditHolder(std::shared_ptr<PendingCredit> credit) : credit_(std::move(credit)) {
        credit_->holder = this;
    }
    ~CreditHolder() override { credit_->holder = nullptr; }
    void onExit() override {
        // Silent, as the screen that held the source is going away. After a normal payment this
        // call finds nothing left to pay.
        credit_->payNow(false);
        Node::onExit();
    }

private:
    std::shared_ptr<PendingCredit> credit_;
};

// One icon's flight from `from` (jittered) to `to`, curving away below the straight line.
void flyIcon(Node* layer, const CurrencyKind& kind, Vec2 from, Vec2 to, int i) {
    Random& rng = stove::random();
    // The four random numbers are drawn before the null check, so a missing picture does not shift
    // the random sequence for later users.
    int a = rng.uniformInt(100, 150);
    int b = rng.uniformInt(100, 150);
    Sprite* icon = Sprite::create(kind.icon);
    int rx = rng.uniformInt(-10, 10);
    int ry = rng.uniformInt(-10, 10);
    if (!icon) return;
    icon->setPosition(from + Vec2{float(rx), float(ry)});
    layer->addChild(icon, kOverlayZ);
    // A global order above 0 draws the icon over nodes left at the default 0, wherever they sit in
    // the tree.
    icon->setGlobalZOrder(10);
    // Keeps the icon invisible during its start delay.
    icon->setScale(0);
    // The middle point is pushed 100 to 150 left and down: from (400, 200) to (349, 616) the
    // midpoint is (374.5, 408), and with a and b at 100 the bend is (274.5, 308).
    Vec2 bend = (from + to) / 2 - Vec2{float(a), float(b)};
    // Each icon starts 0.025 s after the one before and removes itself after a 0.1 s fade, so
    // callers have nothing to clean up.
    icon->runAction(Sequence::create(
        DelayTime::create(i * 0.025f),
        Spawn::create(ScaleTo::create(0.1f, 1.0f), JumpBy::create(0.1f, Vec2{}, 10, 1)),
        BezierTo::create(0.5f, BezierConfig{from, bend, to}), FadeTo::create(0.1f, 0),
        RemoveSelf::create()));
}

void addEffect(const CurrencyKind& kind, Node* source, Node* layer, int amount,
               std::function<void()> withCredit = nullptr) {
    // The closure copies the function pointer and the amount because it may run long after
    // addEffect has returned. The batch saves whatever withCredit writes together with the credit,
    // so one is not stored without the other.
    auto pay = [credit = kind.credit, amount, withCredit = std::move(withCredit)] {
        StoreBatch oneStep;
        if (withCredit) withCredit();
        credit(amount);
    };
    // With nowhere to fly from or to, the amount is still paid, at once and with its sound.
    if (!source || !layer) {
        pay();
        playSound("CoinCollectSound.mp3", false);
        return;
    }
    auto credit = std::make_shared<PendingCredit>();
    credit->pay = pay;
    auto* holder = create<CreditHolder>(credit);
    // Not one of the source's icons: a hop over the source's children leaves it alone.
    holder->setName("NotJump");
    source->addChild(holder);
    // The action captures its own share of the credit, so it can still ask about the holder after
    // that node is gone.
    source->runAction(Sequence::create(DelayTime::create(kCreditDelay), CallFunc::create([credit] {
                                           // Paying comes before removing the holder. In the other
                                           // order the holder's onExit would pay first, and
                                           // without the sound.
                                           credit->payNow(true);
                                           if (credit->holder) credit->holder->removeFromParent();
                                       })));
    Vec2 s = positionIn(source, layer);
    Vec2 e = counterPoint(kind);
    for (int i = 0; i < kFlyingIcons; ++i) flyIcon(layer, kind, s, e, i);
}

void deductEffect(const CurrencyKind& kind, Node* target, Node* layer, int amount) {
    // Comes before the null check, so the amount leaves the wallet even when no icons can fly, and
    // before this call returns, so a caller's StoreBatch covers it. Comparing the balance with the
    // price is left to the caller, as UpgradeConfirm does.
    kind.debit(amount);
    playSound("CoinDeduct.mp3", false);
    if (!target || !layer) return;
    Vec2 t = positionIn(target, layer);
    Vec2 e = counterPoint(kind);
    for (int i = 0; i < kFlyingIcons; ++i) flyIcon(layer, kind, e, t, i);
}

// Shows a sprite after `delay` and then cycles its picture through `frames` forever, one
// picture every `step` seconds.
void cyclePictures(Sprite* sprite, float delay, float step, std::vector<std::string> frames) {
    // The sprite first shows the picture it was created with and changes to frames[0] only after
    // `step`. Callers therefore list the starting picture last: the hand starts on picture 1 and
    // cycles 2, 1.
    sprite->runAction(Sequence::create(
        DelayTime::create(delay), Show::create(), CallFuncN::create([step, frames](Node* n) {
            std::vector<FiniteActionPtr> cycle;
            for (const auto& f : frames) {
                cycle.push_back(DelayTime::create(step));
                cycle.push_back(SetTexture::create(f));
            }
            // Started from a callback because an endless action has no duration and cannot be a
            // step of a Sequence.
            n->runAction(RepeatForever::create(Sequence::create(std::move(cycle))));
        })));
}

}  // namespace

Label* createLabel(Node* parent, const std::string& text, const std::string& font, Vec2 position,
                   float fontSize, Size dimensions, Color4B color, int zOrder) {
    Label* label = Label::createWithTTF(text, font, fontSize, dimensions, TextHAlignment::Center,
                                        TextVAlignment::Center);
    label->setPosition(position);
    label->setTextColor(color);
    if (parent) parent->addChild(label, zOrder);
    label->setAlignment(TextHAlignment::Center, TextVAlignment::Center);
    label->setDimensions(dimensions.width, dimensions.height);
    // Shrink scales the text down to fit the dimensions given above, so a long text stays inside
    // its box.
    label->setOverflow(Label::Overflow::Shrink);
    return label;
}

Label* createPopupTitle(Node* plate, const std::string& text, float fontSize, float lift) {
    Size ps = plate->getContentSize();
    // The box is one line high and 225 wide. UpgradeConfirm passes size 50 and lift 10, which
    // gives a 225 by 50 box centred 10 above the plate's middle.
    Label* title = createLabel(plate, text, "ARLRDBD.TTF", Vec2(ps.width / 2, ps.height / 2 + lift),
                               fontSize, Size(225, fontSize), Color4B(255, 236, 211, 255), 1);
    title->enableOutline(Color4B(153, 36, 14, 255), 3);
    return title;
}

Label* createLabelSystem(Node* parent, const std::string& text, const std::string& font, float x,
                         float y, float fontSize, Color3B color, int tag) {
    Label* label = Label::createWithSystemFont(text, font, fontSize);
    // With the anchor at 0.7, a text 20 high reaches from 14 below y to 6 above it.
    label->setAnchorPoint({0.5f, 0.7f});
    label->setPosition(x, y);
    label->setScale(1.0f, 1.0f);
    label->setTag(tag);
    label->setTextColor(Color4B{color.r, color.g, color.b, 255});
    if (parent) parent->addChild(label, 1);
    return label;
}

void TapEffect(Node* node) {
    // A second tap in mid-squash would read the distorted scale as the resting one and leave the
    // node deformed, so a node with a running action is skipped.
    if (!node || node->getNumberOfRunningActions() > 0) return;
    float sx = node->getScaleX(), sy = node->getScaleY();
    node->runAction(Sequence::create(ScaleTo::create(0.1f, 0.85f * sx, 1.15f * sy),
                                     ScaleTo::create(0.1f, 1.15f * sx, 0.85f * sy),
                                     ScaleTo::create(0.1f, sx, sy)));
}

void PopupOpenEffect(Node* node, float delay) {
    if (!node) return;
    // The scale is read before it is zeroed, because it is what the node grows back to. Call this
    // on a node at its resting scale: a second call during the delay would read 0 and the node
    // would stay invisible.
    float sx = node->getScaleX(), sy = node->getScaleY();
    node->setScale(0);
    node->runAction(Sequence::create(DelayTime::create(delay), ScaleTo::create(0.1f, sx, sy),
                                     ScaleTo::create(0.05f, 0.95f * sx, 1.05f * sy),
                                     ScaleTo::create(0.05f, 1.05f * sx, 0.95f * sy),
                                     ScaleTo::create(0.05f, sx, sy)));
}

void PopupCloseEffect(Node* popup, Node* backdrop, Node* panel, float delay) {
    if (!popup) return;
    // The wait runs on the backdrop when there is one. With a backdrop inside the popup, as in
    // UpgradePopup, removing the popup by another path also drops this callback and the pointer it
    // holds.
    Node* driver = backdrop ? backdrop : popup;
    driver->runAction(Sequence::create(DelayTime::create(delay), DelayTime::create(0.25f),
                                       CallFunc::create([popup] { popup->removeFromParent(); })));
}

void AdIconEffect(Node* node) {
    if (!node) return;
    // These scales are absolute, unlike those of TapEffect, so the node ends at 1.0 whatever it
    // had before. Two wobbles of 0.2 s after a 1.5 s rest make a cycle of 1.9 s.
    auto wobble =
        Sequence::create(Spawn::create(ScaleTo::create(0.1f, 1.1f), RotateTo::create(0.1f, -10)),
                         Spawn::create(ScaleTo::create(0.1f, 1.0f), RotateTo::create(0.1f, 0)));
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(1.5f), Repeat::create(std::move(wobble), 2))));
}

void setParticle(Node* parent, Vec2 position, bool celebrate) {
    // A celebration ignores `position` and bursts from both lower corners of the widened screen:
    // with WidthAdjust 50 these lie at x -50 and 1186. The sound plays even if the particles
    // cannot be made.
    if (celebrate) {
        playSound("cheer.mp3", false);
        for (Vec2 corner :
             {Vec2{-WidthAdjust, -HeightAdjust}, Vec2{1136 + WidthAdjust, -HeightAdjust}}) {
            ParticleSystem* burst = ParticleSystem::create("LevelSuccessParticle.plist");
            if (!burst || !parent) continue;
            burst->setPosition(corner);
            burst->setAutoRemoveOnFinish(true);
            parent->addChild(burst, kOverlayZ);
        }
        return;
    }
    playSound("particle 1.mp3", false);
    ParticleSystem* burst = ParticleSystem::create("Tool_Completion_Particle.plist");
    if (!burst || !parent) return;
    burst->setPosition(position);
    burst->setAutoRemoveOnFinish(true);
    parent->addChild(burst, kOverlayZ);
}

void JumpAllChildEffect(Node* parent, float step, float height) {
    if (!parent) return;
    float d = 0;
    for (Node* child : parent->getChildren()) {
        // Skipped children add nothing to the delay, so the wave has no gaps: with step 0.1 and
        // the second of three children busy, the first hops at 0 and the third at 0.1 s.
        if (child->getName() == "NotJump" || child->getNumberOfRunningActions() > 0) continue;
        child->runAction(
            Sequence::create(DelayTime::create(d), JumpBy::create(0.1f, Vec2{}, height, 1)));
        d += step;
    }
}

void HandIndication(Node* parent, Vec2 position, int zOrder, float delay, const std::string& name) {
    Sprite* hand = Sprite::create("CommonHintHand1.png");
    if (!hand || !parent) return;
    hand->setPosition(position);
    // The name is the only handle HideHandIndication has, so the same one must be passed to both.
    hand->setName(name);
    parent->addChild(hand, zOrder);
    hand->setVisible(false);
    hand->setAnchorPoint({0.25f, 0.8f});
    cyclePictures(hand, delay, 0.3f, {"CommonHintHand2.png", "CommonHintHand1.png"});

    Sprite* circle = Sprite::create("CommonHintHandCircle3.png");
    if (!circle) return;
    Size hs = hand->getContentSize();
    // As a child of the hand the circle goes away with it, and z-order -1 draws it behind the
    // hand.
    hand->addChild(circle, -1);
    circle->setPosition(hs.width / 2 - 25, hs.height / 2 + 40);
    circle->setVisible(false);
    circle->setColor(Color3B{255, 255, 0});
    cyclePictures(
        circle, delay, 0.2f,
        {"CommonHintHandCircle2.png", "CommonHintHandCircle1.png", "CommonHintHandCircle3.png"});
}

void HideHandIndication(Node* parent, const std::string& name) {
    if (!parent) return;
    Node* hand = parent->getChildByName(name);
    // A missing hand is normal: tapPlace calls this on each tap, whether or not the hint was
    // shown.
    if (!hand) return;
    hand->stopAllActions();
    hand->removeFromParent();
}

void AddCoinEffect(Node* source, Node* layer, int amount) {
    addEffect(kCoin, source, layer, amount);
}
void AddDiamondEffect(Node* source, Node* layer, int amount) {
    addEffect(kDiamond, source, layer, amount);
}
void AddEnergyEffect(Node* source, Node* layer, int amount) {
    addEffect(kEnergy, source, layer, amount);
}
// withCredit may run 0.7 s later or while the source is leaving the scene, so whatever it captures
// must still be valid then.
void AddCoinEffect(Node* source, Node* layer, int amount, std::function<void()> withCredit) {
    addEffect(kCoin, source, layer, amount, std::move(withCredit));
}
void AddDiamondEffect(Node* source, Node* layer, int amount, std::function<void()> withCredit) {
    addEffect(kDiamond, source, layer, amount, std::move(withCredit));
}
void AddEnergyEffect(Node* source, Node* layer, int amount, std::function<void()> withCredit) {
    addEffect(kEnergy, source, layer, amount, std::move(withCredit));
}
// Plays the flight and the sound without touching the wallet, for energy that is credited
// elsewhere. If the source leaves early, only the sound is lost.
void ShowEnergyGained(Node* source, Node* layer) {
    if (!source || !layer) return;
    source->runAction(Sequence::create(DelayTime::create(kCreditDelay), CallFunc::create([] {
                                           playSound("CoinCollectSound.mp3", false);
                                       })));
    Vec2 s = positionIn(source, layer);
    Vec2 e = counterPoint(kEnergy);
    for (int i = 0; i < kFlyingIcons; ++i) flyIcon(layer, kEnergy, s, e, i);
}
void DeductCoinEffect(Node* target, Node* layer, int amount) {
    deductEffect(kCoin, target, layer, amount);
}
void DeductDiamondEffect(Node* target, Node* layer, int amount) {
    deductEffect(kDiamond, target, layer, amount);
}
void DeductEnergyEffect(Node* target, Node* layer, int amount) {
    deductEffect(kEnergy, target, layer, amount);
}

float getItemScale(Node* sprite, int height) {
    // A null sprite or one without height gives 1.0, which avoids a division by zero. Otherwise a
    // picture 120 high asked to be 60 gives 0.5.
    if (sprite == nullptr || sprite->getContentSize().height <= 0.0f) return 1.0f;
    return static_cast<float>(height) / sprite->getContentSize().height;
}
