#include "floor/PauseScreen.h"

#include "action/actions.h"
#include "bridge/CommonClass.h"
#include "floor/BoosterTopPanel.h"
#include "floor/LevelResultPopup.h"
#include "playarea/PlayareaController.h"
#include "runtime/director.h"
#include "scene/label.h"
#include "scene/sprite.h"
#include "screenkit/CommonEffects.h"
#include "screenkit/MenuRoute.h"
#include "screenkit/Sound.h"
#include "state/SavedState.h"

using namespace stove;

PauseScreen* PauseScreen::create(BoosterTopPanel& bar) {
    return createPopup<PauseScreen>(bar);
}

PauseScreen::PauseScreen(BoosterTopPanel& bar) : PopupLayer(Options{.form = Form::B}), bar_(bar) {}

void PauseScreen::PopupCreate() {
    panel_ = placedSprite(container_, "CommonPopup1.png", Vec2(572, 343));
    plate_ = placedSprite(container_, "CommonPopup_Title.png", Vec2(578, 542));
    createPopupTitle(plate_, "Pause", 52, 0);
    circle_ = placedSprite(container_, "LSP_Circle.png", Vec2(578, 384));
    continue_ = placedSprite(container_, "PS_Continue.png", Vec2(639, 144));
    exit_ = placedSprite(container_, "PS_Exit.png", Vec2(474, 144));
}

void PauseScreen::PopupEnter() {
    playEntry({{panel_, 0.1f}, {plate_, 0.3f}, {circle_, 0.4f}, {exit_, 0.7f}, {continue_, 0.8f}});
}

void PauseScreen::onPopupTap() {
    Node* kitchen = bar_.kitchen();
    if (pressed(continue_)) {
        if (kitchen) HideAllNoSpace(kitchen);
        Touch_Method(1.0f);
        runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] {
                                       bar_.ResumeAll();
                                       removeFromParent();
                                   })));
    } else if (isTouched(exit_)) {
        stopAllSound();
        TapSound();
        TapEffect(exit_);
        if (kitchen) HideAllNoSpace(kitchen);
        // Back on the truck selection, the map of the truck just left opens by itself.
        saveBool("isLevelScreenOpen", true);
        holdFor(5.3f);
        runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([] {
                                       CommonClass::FullAd();
                                       ReturnToMenus(0.1f);
                                   })));
    }
}
