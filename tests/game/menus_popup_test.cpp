// The popup pattern, driven through taps: the entry lock, button feedback, the close, the
// swallowing of touches, form A and B listeners, follow-up popups.
#include <gtest/gtest.h>

#include "action/actions.h"
#include "state/Globals.h"
#include "harness/harness.h"
#include "screenkit/PopupLayer.h"
#include "runtime/event_dispatcher.h"
#include "scene/sprite.h"

using namespace stove;

namespace {

// A small shop-like popup: panel, title plate, one action button and a close button, with the
// entry delays a real popup uses (lock until the close button's 0.5 s).
class SamplePopup : public PopupLayer {
public:
    static SamplePopup* create(Form form = Form::A) {
        return createPopup<SamplePopup>(Options{.form = form});
    }
    explicit SamplePopup(Options o) : PopupLayer(o) {}

    void PopupCreate() override {
        panel_ = add("CommonPopup2.png", {577, 326});
        plate = add("CommonPopup_Title.png", {593, 471});
        action = add("SS_FreePlay.png", {575, 192});
        close = add("CommonCloseBTN.png", {800, 467});
    }
    void PopupEnter() override {
        playEntry({{panel_, 0.1f}, {plate, 0.3f}, {action, 0.4f}, {close, 0.5f}});
    }

    Sprite* plate = nullptr;
    Sprite* action = nullptr;
    Sprite* close = nullptr;
    int actionTaps = 0;

protected:
    void onPopupTap() override {
        if (isTouched(close)) {
            closePopup(close);
        } else if (isTouched(plate)) {
            // Stands for an alert's follow-up: the next popup takes this one's place.
            replaceWith(SamplePopup::create(), 238);
        } else if (pressed(action)) {
            ++actionTaps;
            holdFor(1.0f);
        }
    }

private:
    Sprite* add(const char* file, Vec2 at) {
        Sprite* s = Sprite::create(file);
        EXPECT_NE(s, nullptr) << file;
        s->setPosition(at);
        container_->addChild(s);
        return s;
    }
};

// A screen beneath the popup that counts the touches reaching it.
class CountingLayer : public Layer {
public:
    static CountingLayer* create() { return stove::create<CountingLayer>(); }
    CountingLayer() {
        TouchListener* l = addTouchListener();
        l->onTouchBegan = [this](const Touch&) {
            ++touches;
            return true;
        };
    }
    int touches = 0;
};

class PopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobals();
        Scene* scene = Scene::create();
        below = CountingLayer::create();
        scene->addChild(below);
        h.run(scene);
    }
    SamplePopup* open(PopupLayer::Form form = PopupLayer::Form::A) {
        SamplePopup* p = SamplePopup::create(form);
        below->addChild(p, kPopupZOrder, 237);
        h.step();
        return p;
    }

    harness::Harness h;
    CountingLayer* below = nullptr;
};

}  // namespace

TEST_F(PopupTest, EntryLocksTapsUntilTheLastElementHasBegunToAppear) {
    SamplePopup* p = open();
    EXPECT_TRUE(h.played("Popupin.mp3"));
    EXPECT_LT(p->getBackdrop()->getOpacity(), 20) << "the backdrop fades in from nothing";

    // The action button at its final place, tapped while the entry still runs.
    Vec2 button{575, 192};
    h.advance(0.3f);
    h.audio().clear();
    h.tap(button);
    EXPECT_EQ(p->actionTaps, 0);
    EXPECT_FALSE(h.played("Tap Button SFX.mp3"));

    h.advance(0.3f);  // past the 0.5 s lock
    EXPECT_EQ(p->getBackdrop()->getOpacity(), 255);
    h.tap(button);
    EXPECT_EQ(p->actionTaps, 1);
    EXPECT_EQ(h.playCount("Tap Button SFX.mp3"), 1);
    EXPECT_TRUE(p->isBusy()) << "the button's own lock";

    h.tap(button);
    EXPECT_EQ(p->actionTaps, 1) << "ignored while the button's lock runs";
    h.advance(1.0f);
    h.tap(button);
    EXPECT_EQ(p->actionTaps, 2);
    EXPECT_EQ(below->touches, 0) << "the popup swallows every touch";
}

TEST_F(PopupTest, TwoQuickCloseTapsRemoveThePopupOnce) {
    open();
    h.advance(0.6f);
    h.audio().clear();
    Vec2 close{800, 467};
    h.tap(close);
    h.advance(0.2f);
    h.tap(close);
    EXPECT_EQ(h.playCount("Tap Button SFX.mp3"), 1) << "the second tap is ignored";
    h.advance(0.25f);  // about 0.47 s after the first tap
    EXPECT_NE(h.find<SamplePopup>(), nullptr) << "still closing";
    h.advance(0.1f);  // past 0.55 s
    EXPECT_EQ(h.find<SamplePopup>(), nullptr);
    h.tap(close);
    EXPECT_EQ(below->touches, 1) << "once gone, touches reach the screen again";
}

TEST_F(PopupTest, TapOutsideEveryButtonOnlyWritesTheLogLine) {
    SamplePopup* p = open();
    h.advance(0.6f);
    h.audio().clear();
    h.clearLog();
    h.tap({100, 100});
    EXPECT_TRUE(h.audio().played().empty());
    EXPECT_FALSE(p->isBusy());
    EXPECT_TRUE(h.logged("Vec2(100,100)"));
}

TEST_F(PopupTest, FormsDifferInTheBackKeyListenerAndCancelledTouches) {
    struct Case {
        PopupLayer::Form form;
        bool keyAtOnce;
        bool logsCancel;
    };
    for (Case c :
         {Case{PopupLayer::Form::A, false, false}, Case{PopupLayer::Form::B, true, true}}) {
        SCOPED_TRACE(c.form == PopupLayer::Form::A ? "form A" : "form B");
        SamplePopup* p = open(c.form);
        EXPECT_EQ(p->getKeyListener()->isEnabled(), c.keyAtOnce);
        h.advance(1.0f);
        EXPECT_TRUE(p->getKeyListener()->isEnabled());

        h.clearLog();
        h.touchDown({300, 300});
        h.touchCancel({300, 300});
        h.step();
        EXPECT_EQ(h.logged("touch cancelled"), c.logsCancel);

        // The back key does nothing anywhere.
        h.audio().clear();
        h.pressBack();
        EXPECT_NE(h.find<SamplePopup>(), nullptr);
        EXPECT_TRUE(h.audio().played().empty());
        p->removeFromParent();
        h.step();
    }
}

TEST_F(PopupTest, TouchMethodReplacesTheContainersLocks) {
    SamplePopup* p = open();
    h.advance(0.6f);
    ASSERT_FALSE(p->isBusy());

    p->Touch_Method(0.7f);
    h.advance(0.65f);
    EXPECT_TRUE(p->isBusy());
    h.advance(0.1f);
    EXPECT_FALSE(p->isBusy());

    // A long lock cut short: Touch_Method stops what the container ran.
    h.tap({575, 192});
    ASSERT_TRUE(p->isBusy());
    p->Touch_Method(0.2f);
    h.advance(0.25f);
    EXPECT_FALSE(p->isBusy());
}

TEST_F(PopupTest, AFollowUpPopupTakesTheOpenersPlaceInItsHost) {
    open();
    h.advance(0.6f);
    h.tap({593, 471});
    h.step();
    auto popups = h.findAllOf<SamplePopup>();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->getTag(), 238);
    EXPECT_EQ(popups[0]->getParent(), below);
    EXPECT_EQ(popups[0]->getLocalZOrder(), kPopupZOrder);
}

TEST_F(PopupTest, APopupBuiltLaterByItsHostWaitsWithATransparentBackdrop) {
    // A confirmation popup that its host fills in later: no container, no lock, no entry yet.
    auto* p = createPopup<SamplePopup>(PopupLayer::Options{.buildAtOnce = false});
    below->addChild(p, kPopupZOrder);
    h.step();
    EXPECT_EQ(p->getContainer(), nullptr);
    EXPECT_EQ(p->getBackdrop()->getOpacity(), 0);
    EXPECT_FALSE(h.played("Popupin.mp3"));
    p->Touch_Method(1.0f);
    EXPECT_FALSE(p->isBusy());
    h.tap({575, 192});
    EXPECT_EQ(below->touches, 0);
}
