// The shared feedback functions: flying wallet icons, sounds and volumes, the tap squash and
// pop-in, the hopping row, the tutorial hand, particle bursts and labels.
#include <gtest/gtest.h>

#include <cmath>

#include "action/actions.h"
#include "state/Globals.h"
#include "harness/harness.h"
#include "screenkit/CommonEffects.h"
#include "screenkit/Sound.h"
#include "scene/label.h"
#include "scene/particle_system.h"
#include "scene/sprite.h"
#include "state/Wallet.h"

using namespace stove;

namespace {

// Fixture for the effect functions: each test starts with globals reset and a running scene that
// holds one empty layer. A test calls an effect on a sprite in that layer, moves time on with
// h.advance or h.step, and then reads node properties, wallet getters or the recorded audio calls.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the scene is built, because tests below write globals such as
        // HeightAdjust and WidthAdjust directly.
        resetGlobals();
        Scene* scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        h.run(scene);
    }
    // The position is in the parent's space; without a parent the sprite goes straight into the
    // layer.
    Sprite* sprite(const char* file, Vec2 at, Node* parent = nullptr) {
        Sprite* s = Sprite::create(file);
        EXPECT_NE(s, nullptr) << file;
        s->setPosition(at);
        (parent ? parent : layer)->addChild(s);
        return s;
    }
    // The effects hand back no icon pointers, so icons are found by texture name across the whole
    // scene. Tests index the result as launch order: entry 0 is the icon that lands first.
    std::vector<Sprite*> icons(const std::string& file) {
        std::vector<Sprite*> out;
        for (Sprite* s : h.findAllOf<Sprite>())
            if (s->getTextureName() == file) out.push_back(s);
        return out;
    }

    harness::Harness h;
    Layer* layer = nullptr;
};

// One wallet currency with its effect functions and getter, so the same test body runs for all
// three. The counter is where deducted icons start while HeightAdjust is untouched.
struct Currency {
    const char* name;
    void (*add)(Node*, Node*, int);
    void (*deduct)(Node*, Node*, int);
    int (*get)();
    const char* icon;
    Vec2 counter;
};
// The icon strings are compared exactly with getTextureName(), so they must be spelled as the
// effects spell them; a different spelling would find no icons.
const Currency kCurrencies[] = {
    {"coins", AddCoinEffect, DeductCoinEffect, getCoin, "PATopPanelCoinIcon.png", {349, 616}},
    {"diamonds",
     AddDiamondEffect,
     DeductDiamondEffect,
     getDiamond,
     "PATopPanelDiamondIcon.png",
     {513, 621}},
    {"energy",
     AddEnergyEffect,
     DeductEnergyEffect,
     getEnergy,
     "PATopPanelEneryIcon.png",
     {675, 620}},
};

}  // namespace

TEST_F(EffectsTest, AddingEffectsFlyFourIconsAndCreditOnceAfterTheirDelay) {
    for (const Currency& c : kCurrencies) {
        SCOPED_TRACE(c.name);
        Sprite* source = sprite("DCS_Coin.png", {575, 380});
        int before = c.get();
        // Without clearing, the sounds of the previous currency would be counted in this round.
        h.audio().clear();
        c.add(source, layer, 3);
        EXPECT_EQ(icons(c.icon).size(), 4u) << "four icons whatever the amount";
        // 0.68 s stops just short of the 0.7 s credit; the next 0.04 s carries the clock to 0.72
        // s, so the two checks bracket the moment of payment.
        h.advance(0.68f);
        EXPECT_EQ(c.get(), before) << "nothing credited before 0.7 s";
        EXPECT_FALSE(h.played("CoinCollectSound.mp3"));
        h.advance(0.04f);
        EXPECT_EQ(c.get(), before + 3);
        EXPECT_EQ(h.playCount("CoinCollectSound.mp3"), 1);
        // Runs well past the landing of the last icon, so a second credit or a leftover icon would
        // show.
        h.advance(2.0f);
        EXPECT_EQ(c.get(), before + 3) << "credited exactly once";
        EXPECT_TRUE(icons(c.icon).empty()) << "the icons remove themselves";
        source->removeFromParent();
    }
}

TEST_F(EffectsTest, IconsFlyFromTheSourceToTheTopBarCounter) {
    // Moves the expected counter up: the icons must land at y 616 + 20 = 636, not 616.
    HeightAdjust = 20;
    layer->setPosition(30, 20);  // a screen placed by the screen fit
    Sprite* holder = sprite("SS_Box.png", {100, 50});
    Sprite* source = sprite("DCS_Coin.png", {40, 30}, holder);
    // The start is worked out through world space because the source sits in a holder and the
    // layer itself is shifted by (30, 20). Mixing up the two spaces would miss x by 30, more than
    // the 10 of scatter allowed below.
    Vec2 s = layer->convertToNodeSpace(holder->convertToWorldSpace(source->getPosition()));
    AddCoinEffect(source, layer, 100);
    // Icons start within 10 units of the source on both axes and at scale 0. This loop would pass
    // on an empty list, which is why the count of four is asserted further down.
    for (Sprite* icon : icons("PATopPanelCoinIcon.png")) {
        EXPECT_LE(std::abs(icon->getPositionX() - s.x), 10.0f);
        EXPECT_LE(std::abs(icon->getPositionY() - s.y), 10.0f);
        EXPECT_EQ(icon->getScale(), 0.0f);
        EXPECT_EQ(icon->getGlobalZOrder(), 10.0f);
    }
    // Icon i lands at i x 0.025 + 0.1 + 0.5 s and fades for 0.1 s: the first two are both
    // at the counter 0.65 s after the start.
    auto flying = icons("PATopPanelCoinIcon.png");
    ASSERT_EQ(flying.size(), 4u);
    // Icon 0 lands at 0.6 s and has faded by 0.7 s; icon 1 lands at 0.625 s and has faded by 0.725
    // s. At 0.65 s both rest on the counter and still exist, so their pointers can be read.
    h.advance(0.65f);
    for (Sprite* icon : {flying[0], flying[1]}) {
        EXPECT_NEAR(icon->getPositionX(), 349, 0.5f);
        EXPECT_NEAR(icon->getPositionY(), 616 + 20, 0.5f);
    }
}

// A waiting credit must be neither lost nor doubled when its source is disturbed: it is paid early
// instead, and the original due time then adds nothing.
TEST_F(EffectsTest, ACreditInFlightIsPaidOnceWhateverHappensToItsSource) {
    struct Case {
        const char* name;
        void (*interrupt)(Node* source);
    };
    const Case cases[] = {
        {"the source leaves the scene", [](Node* s) { s->removeFromParent(); }},
        // A screen rebuilding the source's contents while the credit waits.
        {"the source drops its children", [](Node* s) { s->removeAllChildren(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* source = sprite("DCS_Diamond.png", {575, 380});
        int before = getDiamond();
        AddDiamondEffect(source, layer, 50);
        h.advance(0.3f);
        c.interrupt(source);
        // One step after the interruption, at about 0.3 s, the 50 diamonds are already there, long
        // before the normal 0.7 s.
        h.step();
        EXPECT_EQ(getDiamond(), before + 50);
        // Passes the time the credit was first due; a timer still alive would pay a second 50
        // here.
        h.advance(1.0f);
        EXPECT_EQ(getDiamond(), before + 50);
        // Clears the icons, and the source where it is still in the layer, before the next case.
        layer->removeAllChildren();
        h.step();
    }
}

TEST_F(EffectsTest, DeductingEffectsDebitAtOnceAndFlyToTheTarget) {
    // Gives the wallet stock of all three currencies, so that there is something to debit.
    INCCoin(500);
    INCDiamond(500);
    INCEnergy(10);
    for (const Currency& c : kCurrencies) {
        SCOPED_TRACE(c.name);
        Sprite* target = sprite("SS_Play.png", {644, 138});
        int before = c.get();
        h.audio().clear();
        c.deduct(target, layer, 1);
        // No time passes between the call and this check, so the debit has to happen inside the
        // call itself.
        EXPECT_EQ(c.get(), before - 1) << "debited before any icon moved";
        EXPECT_EQ(h.playCount("CoinDeduct.mp3"), 1);
        auto flying = icons(c.icon);
        ASSERT_EQ(flying.size(), 4u);
        for (Sprite* icon : flying) EXPECT_LE(std::abs(icon->getPositionX() - c.counter.x), 10.0f);
        // The pointers taken at launch are still valid here, as in the adding test: the first two
        // icons have landed at 0.65 s but not yet faded. The target is the sprite at (644, 138).
        h.advance(0.65f);
        EXPECT_NEAR(flying[0]->getPositionX(), 644, 0.5f);
        EXPECT_NEAR(flying[1]->getPositionY(), 138, 0.5f);
        // Now 1.15 s after the start. By the adding effect's timing the last icon is gone at 0.075
        // + 0.1 + 0.5 + 0.1 = 0.775 s.
        h.advance(0.5f);
        EXPECT_TRUE(icons(c.icon).empty());
        target->removeFromParent();
    }
}

TEST_F(EffectsTest, VolumesClampAndEffectsPlayAtTheEffectVolume) {
    struct Case {
        float in, stored;
    };
    // Low values are stored as 1e-7 rather than 0, and 2.0 is cut to 1.0. The low cut lies above
    // 0.03 and no higher than 0.05, which is kept as it is.
    for (Case c : {Case{0.03f, 1e-7f}, Case{0.0f, 1e-7f}, Case{0.05f, 0.05f}, Case{0.5f, 0.5f},
                   Case{2.0f, 1.0f}}) {
        setSoundVolume(c.in);
        EXPECT_FLOAT_EQ(EffectVolume, c.stored) << c.in;
        setBackgroundMusicVolume(c.in);
        EXPECT_FLOAT_EQ(MusicVolume, c.stored) << c.in;
    }

    setSoundVolume(0.5f);
    // Empties the record so that calls 0 to 2 are exactly the three sounds played next.
    h.audio().clear();
    TapSound();
    PopupEntrySound();
    int loop = playSound("cheer.mp3", true);
    const auto& calls = h.audio().calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].file, "Tap Button SFX.mp3");
    EXPECT_EQ(calls[1].file, "Popupin.mp3");
    EXPECT_TRUE(calls[2].loop);
    for (const AudioCall& call : calls) EXPECT_FLOAT_EQ(call.volume, 0.5f);
    stopSound(loop);
    EXPECT_FALSE(h.audio().isPlaying(loop));

    // Music: a new track stops the old one and follows the music volume.
    setBackgroundMusicVolume(0.25f);
    playBackgroundMusic("cheer.mp3", true);
    // MusicID is overwritten by the next track, so the first handle is kept to check that it was
    // stopped.
    int first = MusicID;
    // The same file on purpose: even a repeated track gets a new handle and ends the old one.
    playBackgroundMusic("cheer.mp3", true);
    EXPECT_FALSE(h.audio().isPlaying(first));
    EXPECT_TRUE(h.audio().isPlaying(MusicID));
    // The change has to reach the track already playing, so the last recorded call is a SetVolume
    // on its handle.
    setBackgroundMusicVolume(0.75f);
    EXPECT_EQ(h.audio().calls().back().kind, AudioCall::Kind::SetVolume);
    EXPECT_EQ(h.audio().calls().back().handle, MusicID);
    // Copied before the stop, so the check does not depend on what MusicID holds afterwards.
    int second = MusicID;
    stopBackgroundmusic();
    EXPECT_FALSE(h.audio().isPlaying(second));
}

TEST_F(EffectsTest, TapSquashReturnsToTheScaleItStartedFromAndSkipsAnimatingNodes) {
    Sprite* button = sprite("SS_Play.png", {300, 300});
    // Uneven and different from 1, so a squash that returned to a plain scale of 1 would fail.
    button->setScale(0.8f, 1.2f);
    TapEffect(button);
    h.advance(0.1f);
    // The squash multiplies the starting scale: 0.85 x 0.8 = 0.68 across and 1.15 x 1.2 = 1.38 up.
    EXPECT_NEAR(button->getScaleX(), 0.85f * 0.8f, 1e-3);
    EXPECT_NEAR(button->getScaleY(), 1.15f * 1.2f, 1e-3);
    // A second squash begun here would take 0.68 by 1.38 for the resting scale and leave the
    // button deformed.
    TapEffect(button);  // still squashing: no second squash on top
    EXPECT_EQ(button->getNumberOfRunningActions(), 1);
    h.advance(0.25f);
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 1.2f);
    TapEffect(nullptr);  // a picture that failed to load
}

TEST_F(EffectsTest, PopInWaitsForItsDelayThenSettlesAtTheOriginalScale) {
    Sprite* panel = sprite("CommonPopup1.png", {572, 343});
    panel->setScale(1.45f, 1.1f);
    PopupOpenEffect(panel, 0.4f);
    // The panel is at scale 0 right after the call, so it does not show during the delay. Its own
    // scale must be read before that, since the pop-in ends on it.
    EXPECT_EQ(panel->getScaleX(), 0.0f);
    // 0.38 s is still inside the 0.4 s delay; 0.68 s is past the end of the pop-in.
    h.advance(0.38f);
    EXPECT_EQ(panel->getScaleX(), 0.0f);
    h.advance(0.3f);
    EXPECT_EQ(panel->getNumberOfRunningActions(), 0);
    EXPECT_FLOAT_EQ(panel->getScaleX(), 1.45f);
    EXPECT_FLOAT_EQ(panel->getScaleY(), 1.1f);
}

TEST_F(EffectsTest, AdBadgeWobblesTwiceEveryCycle) {
    Sprite* badge = sprite("CommonPopupAds.png", {100, 100});
    AdIconEffect(badge);
    // The badge rests for 1.5 s, peaks at 1.6 s and again at 1.8 s, and is level at 1.9 s. The
    // next cycle peaks 1.6 s later, at 3.5 s.
    h.advance(1.5f);
    EXPECT_NEAR(badge->getRotation(), 0.0f, 0.01f);
    h.advance(0.1f);
    EXPECT_NEAR(badge->getRotation(), -10.0f, 0.01f);
    EXPECT_NEAR(badge->getScale(), 1.1f, 0.01f);
    h.advance(0.2f);
    EXPECT_NEAR(badge->getRotation(), -10.0f, 0.01f) << "second wobble";
    h.advance(0.1f);
    EXPECT_NEAR(badge->getRotation(), 0.0f, 0.01f);
    h.advance(1.6f);  // the next cycle
    EXPECT_NEAR(badge->getRotation(), -10.0f, 0.01f);
}

TEST_F(EffectsTest, RowHopSkipsNotJumpAndAnimatingChildren) {
    Node* row = Node::create();
    layer->addChild(row);
    Sprite* a = sprite("PS_Round.png", {100, 100}, row);
    Sprite* b = sprite("PS_Round.png", {200, 100}, row);
    b->setName("NotJump");
    Sprite* busy = sprite("PS_Round.png", {300, 100}, row);
    // A plain delay makes the child count as animating without moving it.
    busy->runAction(DelayTime::create(5));
    Sprite* c = sprite("PS_Round.png", {400, 100}, row);

    // The hops are 0.1 s apart, counting only children that take part: a starts at 0 and c at 0.1
    // s. Were the two skipped ones counted, c would start at 0.3 s and still be down at the 0.15 s
    // check.
    JumpAllChildEffect(row, 0.1f, 20);
    h.advance(0.05f);
    EXPECT_GT(a->getPositionY(), 100.0f) << "A hops at once";
    EXPECT_EQ(c->getPositionY(), 100.0f)
        << "C waits one step, not two: B and the busy one do not count";
    h.advance(0.1f);
    EXPECT_GT(c->getPositionY(), 100.0f);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0);
    h.advance(0.2f);
    EXPECT_FLOAT_EQ(a->getPositionY(), 100.0f);
    EXPECT_FLOAT_EQ(c->getPositionY(), 100.0f);
}

TEST_F(EffectsTest, HandAppearsAfterItsDelayAnimatesAndIsRemovedByName) {
    // Without a delay the hand's circle shows at once; with 1.3 s it exists but stays hidden until
    // then.
    for (float delay : {0.0f, 1.3f}) {
        SCOPED_TRACE(delay);
        HandIndication(layer, {878, 221}, 100, delay, "HandIndication");
        h.step();
        auto* hand = dynamic_cast<Sprite*>(layer->getChildByName("HandIndication"));
        ASSERT_NE(hand, nullptr);
        EXPECT_EQ(hand->getLocalZOrder(), 100);
        EXPECT_EQ(hand->getAnchorPoint(), (Vec2{0.25f, 0.8f}));
        auto* circle = dynamic_cast<Sprite*>(hand->getChildren().at(0));
        ASSERT_NE(circle, nullptr);
        EXPECT_EQ(circle->getColor(), (Color3B{255, 255, 0}));
        EXPECT_EQ(harness::Harness::isShown(circle), delay == 0);
        h.advance(delay);
        EXPECT_TRUE(harness::Harness::isShown(circle));
        // The hand swaps between its two pictures about every 0.3 s; the extra 0.01 s puts the
        // check just past the first swap.
        h.advance(0.31f);
        EXPECT_EQ(hand->getTextureName(), "CommonHintHand2.png");
        h.advance(0.3f);
        EXPECT_EQ(hand->getTextureName(), "CommonHintHand1.png");
        // Must be done before the next round, which looks up a new hand by the same name.
        HideHandIndication(layer, "HandIndication");
        h.step();
        EXPECT_EQ(layer->getChildByName("HandIndication"), nullptr);
    }
    HideHandIndication(layer, "HandIndication");  // nothing to hide: nothing happens
}

TEST_F(EffectsTest, BurstsPlayTheirSoundAndSitWhereTheyBelong) {
    WidthAdjust = 125;
    HeightAdjust = 10;
    setParticle(layer, {300, 200}, false);
    EXPECT_TRUE(h.played("particle 1.mp3"));
    auto bursts = h.findAllOf<ParticleSystem>();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->getPosition(), (Vec2{300, 200}));
    EXPECT_EQ(bursts[0]->getLocalZOrder(), 1000);
    // Takes the first burst away so the next search returns only the new pair.
    bursts[0]->removeFromParent();

    // With true the given point is ignored: two bursts go to the bottom corners, pushed outward by
    // the adjustments, to x -125 and 1136 + 125 = 1261, both at y -10.
    setParticle(layer, {300, 200}, true);
    EXPECT_TRUE(h.played("cheer.mp3"));
    bursts = h.findAllOf<ParticleSystem>();
    ASSERT_EQ(bursts.size(), 2u);
    EXPECT_EQ(bursts[0]->getPosition(), (Vec2{-125, -10}));
    EXPECT_EQ(bursts[1]->getPosition(), (Vec2{1136 + 125, -10}));
}

TEST_F(EffectsTest, LabelsAreCentredInTheirBoxAndShrinkToFit) {
    Label* l = createLabel(layer, "Watch ad to get free coin", "ARLRDBD.TTF", {575, 285}, 30,
                           {333, 81}, {117, 40, 12, 255}, 3);
    EXPECT_EQ(l->getParent(), layer);
    EXPECT_EQ(l->getLocalZOrder(), 3);
    EXPECT_EQ(l->getPosition(), (Vec2{575, 285}));
    EXPECT_EQ(l->getDimensions(), (Size{333, 81}));
    EXPECT_EQ(l->getHorizontalAlignment(), TextHAlignment::Center);
    EXPECT_EQ(l->getVerticalAlignment(), TextVAlignment::Center);
    EXPECT_EQ(l->getTextColor(), (Color4B{117, 40, 12, 255}));

    // Size 50 is asked for in a 225 by 50 box, so the text must be drawn smaller to fit.
    Label* tight = createLabel(layer, "A title far too long for its plate", "ARLRDBD.TTF", {0, 0},
                               50, {225, 50}, {255, 236, 211, 255}, 0);
    EXPECT_LT(tight->getRenderedFontSize(), 50.0f);

    // The last argument is the tag; the z order of 1 and the raised anchor are set by the function
    // itself.
    Label* sys = createLabelSystem(layer, "x", "Arial", 10, 20, 24, {1, 2, 3}, 77);
    EXPECT_EQ(sys->getTag(), 77);
    EXPECT_EQ(sys->getAnchorPoint(), (Vec2{0.5f, 0.7f}));
    EXPECT_EQ(sys->getLocalZOrder(), 1);
}
