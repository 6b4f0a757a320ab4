/*
 * Shows one customer as a single sprite whose picture depends on character, mood and whether the
 * eyes are shut. Mood changes are only stored; the endless blink loop, started by the constructor,
 * reads mood_ at each change of picture and so brings them on screen.
 */
#include "floor/Customer.h"

#include <cstdio>

#include "action/actions.h"
#include "core/random.h"
#include "floor/FloorTags.h"
#include "screenkit/ZimoSprite.h"

using namespace stove;

Customer* Customer::createWithScene(int characterIndex) {
    // Valid indexes are 0 to 5; a caller must expect null for others.
    if (characterIndex < 0 || characterIndex > 5) return nullptr;
    return stove::create<Customer>(characterIndex);
}

Customer::Customer(int characterIndex) : characterIndex_(characterIndex) {
    registerListeners({});
    figure_ = ZimoSprite::create(moodImage(Mood::Normal, false));
    if (figure_) addChild(figure_);
    float first = static_cast<float>(stove::random().uniformReal(0.5, 1.0));
    scheduleOnce([this](float) { EyeBlink(); }, first, "EyeBlink");
}

void Customer::onTouchEnded(const Touch& touch) { storeTouchPoint(touch); }

std::string Customer::moodImage(int mood, bool eyesShut) const {
    const char* name = nullptr;
    switch (mood) {
        case Mood::Normal: name = "Normal"; break;
        case Mood::Sad: name = "Sad"; break;
        case Mood::Angry: name = "Angry"; break;
        case Mood::Happy: name = "Happy"; break;
        default: return "";
    }
    char buf[64];
    // File numbers start at 1: index 0 in a Normal mood gives Character1_Normal.png, or
    // Character1_NormalEB.png with eyes shut.
    std::snprintf(buf, sizeof buf, "Character%d_%s%s.png", characterIndex_ + 1, name,
                  eyesShut ? "EB" : "");
    return buf;
}

void Customer::ActivateOrder() {
    active_ = true;
    mood_ = Mood::Normal;
}

// The new face appears at the next blink or eye opening, not at once.
void Customer::ChangeCustomerMood(int mood) { mood_ = mood; }

void Customer::WalkAnimation() { walking_ = true; }

void Customer::EyeBlink() {
    // Without a figure the loop ends here for good.
    if (!figure_) return;
    std::string shut = moodImage(mood_, true);
    if (!shut.empty()) figure_->setTexture(shut);
    float open = static_cast<float>(stove::random().uniformReal(1.1, 2.0));
    // Each round schedules the next, 1.2 to 2.1 seconds later. Calling EyeBlink again would start
    // a second loop beside the first, and stopping the figure's actions would end the blinking.
    figure_->runAction(Sequence::create(
        DelayTime::create(0.1f),
        CallFunc::create([this] {
            // The mood may have changed while the eyes were shut.
            std::string image = moodImage(mood_, false);
            if (!image.empty()) figure_->setTexture(image);
        }),
        DelayTime::create(open), CallFunc::create([this] { EyeBlink(); })));
}
