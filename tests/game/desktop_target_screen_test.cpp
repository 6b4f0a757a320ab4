// The target screen as the desktop host draws it, with the real pictures and font: on a level with
// two goal rows, every icon and every line of text sits inside the board's frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/Game.h"
#include "desktop_app.h"
#include "floor/TargetScreen.h"
#include "runtime/director.h"
#include "scene/label.h"
#include "scene/scene.h"
#include "scene/sprite.h"

namespace fs = std::filesystem;

namespace {

// The cream inside of the board's picture starts this far in from each edge (the frame).
constexpr float kFrame = 14.0f;

stove::Node* findNode(stove::Node* node, const std::function<bool(stove::Node*)>& match) {
    if (match(node)) return node;
    for (stove::Node* child : node->getChildren())
        if (stove::Node* found = findNode(child, match)) return found;
    return nullptr;
}

TEST(DesktopTargetScreen, TwoGoalRowsSitInsideTheBoardsFrame) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::path dir = fs::temp_directory_path() / ("curbside_target_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    desktop::HostOptions o;
    o.headless = true;
    o.storePath = (dir / "curbside.db").string();
    o.seed = 1;
    desktop::DesktopApp app(o);
    std::string error;
    ASSERT_TRUE(app.boot(&error)) << error;
    // Levels of truck 1 that list each main goal with each rule: coins, likes, dishes with
    // "Don't loos customer.", "Don't use dustbin." and "Don't burn food.".
    for (int level : {6, 27, 38, 8, 40, 29, 31, 16, 10}) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_TRUE(game::startLevel(1, level, {.openLevel = true, .replaceRunning = true}));
        for (int i = 0; i < 100; ++i) app.frame(1.0f / 60);  // the board has dropped in
        auto* screen = dynamic_cast<TargetScreen*>(
            findNode(stove::director().getRunningScene(),
                     [](stove::Node* n) { return dynamic_cast<TargetScreen*>(n) != nullptr; }));
        ASSERT_NE(screen, nullptr);
        stove::Sprite* board = screen->getBoard();
        const stove::Size size = board->getContentSize();
        // No picture (the host found no pack): nothing below could be judged.
        ASSERT_GT(size.width, 2 * kFrame) << "the board has no picture";
        ASSERT_GT(size.height, 2 * kFrame) << "the board has no picture";
        const stove::Rect inside(kFrame, kFrame, size.width - 2 * kFrame, size.height - 2 * kFrame);
        int rows = 0;
        for (stove::Node* icon : board->getChildren()) {
            stove::Label* text = nullptr;
            for (stove::Node* c : icon->getChildren())
                if (auto* l = dynamic_cast<stove::Label*>(c)) text = l;
            if (!text || text->getString() == "Target") continue;
            ++rows;
            // The icon, in the board's space.
            const stove::Rect box = icon->getBoundingBox();
            EXPECT_GE(box.getMinX(), inside.getMinX()) << text->getString();
            EXPECT_LE(box.getMaxX(), inside.getMaxX()) << text->getString();
            EXPECT_GE(box.getMinY(), inside.getMinY()) << text->getString();
            EXPECT_LE(box.getMaxY(), inside.getMaxY()) << text->getString();
            // The text as laid out: from the label's left edge, as wide as its widest line.
            float width = 0;
            for (const stove::Label::Line& line : text->getLines())
                width = std::max(width, line.width);
            const stove::Vec2 left = icon->convertToWorldSpace(text->getPosition());
            const stove::Vec2 right =
                icon->convertToWorldSpace(text->getPosition() + stove::Vec2(width, 0));
            EXPECT_LE(board->convertToNodeSpace(right).x, inside.getMaxX()) << text->getString();
            EXPECT_GE(board->convertToNodeSpace(left).x, inside.getMinX()) << text->getString();
        }
        EXPECT_EQ(rows, 2);
    }
    fs::remove_all(dir);
}

}  // namespace
