/*
 * Builds the goal board in its constructor and leaves the rest to timed actions: a backdrop fades
 * in, the board drops into view, waits, falls out below and then hands control back to the level.
 * The rows come from LevelGoalType and LevelGoalValue, read once while the board is being built,
 * so both must already hold the level's goals when the screen is created.
 */
#include "floor/TargetScreen.h"

#include <cstdio>
#include <string>
#include <vector>

#include "action/actions.h"
#include "action/ease.h"
#include "state/Globals.h"
#include "content/LevelSetup.h"
#include "floor/FloorTags.h"
#include "screenkit/CommonEffects.h"
#include "screenkit/Sound.h"
#include "scene/label.h"
#include "scene/sprite.h"

using namespace stove;

namespace {

// The wording of a goal on the board; "" for the limits, which the board leaves out.
std::string goalText(int type, int value) {
    char buf[64];
    switch (type) {
        case GoalType::Coins: std::snprintf(buf, sizeof buf, "%d Coins", value); return buf;
        case GoalType::Likes: std::snprintf(buf, sizeof buf, "%d Likes", value); return buf;
        case GoalType::Dishes: std::snprintf(buf, sizeof buf, "%d Dishes", value); return buf;
        case GoalType::KeepCustomers: return "Don't loos customer.";
        case GoalType::NoDustbin: return "Don't use dustbin.";
        case GoalType::NoBurn: return "Don't burn food.";
        default: return "";
    }
}

}  // namespace

TargetScreen* TargetScreen::create(TargetScreenLink level) {
    return stove::create<TargetScreen>(std::move(level));
}

TargetScreen::TargetScreen(TargetScreenLink level) : level_(std::move(level)) {
    registerListeners({.swallow = true});
    backdrop_ = Sprite::create("TransparentIMG.png");
    if (backdrop_) {
        backdrop_->setPosition(568, 320);
        backdrop_->setOpacity(0);
        addChild(backdrop_);
        backdrop_->runAction(FadeTo::create(0.5f, 255));
    }
    board_ = Sprite::create("TS_Popup.png");
    // An empty sprite replaces a picture that fails to load, so the sequences below still have a
    // node to run on and the level still resumes.
    if (!board_) board_ = Sprite::createEmpty();
    board_->setPosition(568, 1220);
    addChild(board_);
    // From y 1220 the board moves 900 down and rests at 320, level with the backdrop, 1.25 s after
    // the start (0.75 s wait, 0.5 s move).
    board_->runAction(Sequence::create(DelayTime::create(0.75f),
                                       CallFunc::create([] { playSound("ObjectEntry.mp3", false); }),
                                       EaseBackOut::create(MoveBy::create(0.5f, Vec2(0, -900)))));

    Size bs = board_->getContentSize();
    if (Sprite* plate = Sprite::create("CommonPopup_Title.png")) {
        plate->setPosition(bs.width / 2, 281);
        board_->addChild(plate);
        createPopupTitle(plate, "Target", 50, 13);
    }
    addGoalRows();

    // Runs alongside the entry sequence, not after it. Its 4 s wait must outlast the entry's 1.25
    // s, or the two relative moves would mix; as it is, the board leaves from 320 to -580.
    board_->runAction(Sequence::create(
        DelayTime::create(4.0f), CallFunc::create([] { playSound("ObjectEntry.mp3", false); }),
        EaseBackIn::create(MoveBy::create(0.5f, Vec2(0, -900))), CallFunc::create([this] {
            // Either callback may be unset. The removal comes last because it can destroy this
            // screen, and level_ with it.
            if (level_.resumePlay) level_.resumePlay();
            if (level_.startHints) level_.startHints();
            removeFromParent();
        })));
}

void TargetScreen::addGoalRows() {
    std::vector<std::pair<int, std::string>> rows;
    for (size_t i = 0; i < LevelGoalType.size(); ++i) {
        // A goal without a matching value counts as 0, which shows only in the wordings that carry
        // a number.
        int value = i < LevelGoalValue.size() ? LevelGoalValue[i] : 0;
        std::string text = goalText(LevelGoalType[i], value);
        if (!text.empty()) rows.push_back({LevelGoalType[i], text});
    }
    if (rows.empty()) return;
    Size bs = board_->getContentSize();
    Vec2 c(bs.width / 2, bs.height / 2);
    bool single = rows.size() == 1;
    float textSize = single ? 53 : 46;
    // Only the first two worded goals get a row, in list order; two rows sit 45 above and 45 below
    // the middle.
    for (size_t i = 0; i < rows.size() && i < 2; ++i) {
        Vec2 at = single ? c - Vec2(150, 0) : c + Vec2(-230, i == 0 ? 45.0f : -45.0f);
        Sprite* icon = Sprite::create(getGoalImageName(rows[i].first));
        if (!icon) icon = Sprite::createEmpty();
        icon->setPosition(at);
        icon->setScale(0.88f);
        board_->addChild(icon);
        Size is = icon->getContentSize();
        Label* label = createLabel(icon, rows[i].second, "ARLRDBD.TTF",
                                   Vec2(is.width + 45, is.height / 2 + 4), textSize,
                                   Size(500, textSize), Color4B(156, 77, 46, 255), 1);
        label->enableBold();
        label->setAlignment(TextHAlignment::Left, TextVAlignment::Center);
        label->setAnchorPoint(Vec2(0, 0.5f));
    }
}
