// The desktop host booted for real, headless: screen fit for the window's shape, mouse and keys
// as the game's input, the window's focus and full-screen ads as background and foreground, the
// simulated ads reaching the game through its bridge, and the screenshot option.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "backend/texture.h"
#include "bot/level_run.h"
#include "bridge/CommonClass.h"
#include "bridge/Host.h"
#include "core/log.h"
#include "desktop_app.h"
#include "screenkit/HintPopup.h"
#include "runtime/director.h"
#include "runtime/event_dispatcher.h"
#include "scene/scene.h"
#include "scene/sprite.h"
#include "sdl/sdl_device.h"
#include "services/key_value_store.h"
#include "simulated_ads.h"
#include "state/Globals.h"

namespace fs = std::filesystem;
using desktop::DesktopApp;
using desktop::HostOptions;

namespace {

// Boots the app against a store in a temporary folder of its own. Tests change options_ before
// they call boot(), which hands them to the app's constructor.
class DesktopAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be set before the app starts SDL, so that no sound device is needed.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = fs::temp_directory_path() / ("curbside_desktop_" + std::to_string(::getpid()));
        // The folder name holds only the process id, which can come round again, so leftovers of
        // an earlier run are removed first.
        fs::remove_all(dir_);
        options_.headless = true;
        options_.storePath = (dir_ / "save" / "curbside.db").string();
        options_.seed = 5;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The caller owns the app, and it is destroyed at the end of the test body, before TearDown
    // deletes the folder that holds its store. A failed boot is recorded, but the app is still
    // returned, as ASSERT cannot be used in a function with a result.
    std::unique_ptr<DesktopApp> boot() {
        auto app = std::make_unique<DesktopApp>(options_);
        std::string error;
        EXPECT_TRUE(app->boot(&error)) << error;
        return app;
    }
    static void frames(DesktopApp& app, double seconds) {
        // Steps the app by a fixed 1/60 s, whatever the real time. Adding 0.5 rounds to the
        // nearest frame, so 0.1 s gives 6 frames even if the product falls just short of 6.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) app.frame(1.0f / 60);
    }
    static void push(const SDL_Event& e) {
        // SDL copies the event into its queue and returns 1 only if it was added; 0 means that a
        // filter dropped it. The app sees the event in a later frame.
        ASSERT_EQ(SDL_PushEvent(const_cast<SDL_Event*>(&e)), 1);
    }
    // A mouse event at window point (x, y); `which` tells real mice from fingers.
    static void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so motion and button events need their own member filled in.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            e.button.which = which;
        }
        push(e);
    }
    static void window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    }

    fs::path dir_;
    HostOptions options_;
};

TEST(DesktopPaths, SaveAndAnalyticsLiveInTheDataFolderOrBesideTheGivenStore) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the setenv below may invalidate the pointer from getenv. After that
    // the pointer only tells whether the variable was set at all.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/home/cook/.data", 1);
    HostOptions o;
    EXPECT_EQ(DesktopApp(o).storePath(), "/home/cook/.data/curbside-kitchen/curbside.db");
    EXPECT_EQ(DesktopApp(o).analyticsPath(), "/home/cook/.data/curbside-kitchen/analytics.log");
    o.storePath = "/tmp/try/s.db";
    EXPECT_EQ(DesktopApp(o).analyticsPath(), "/tmp/try/analytics.log");
    HostOptions bot;
    bot.simulate = true;
    // A simulated run without a given store keeps its progress in memory and has no analytics
    // file.
    EXPECT_EQ(DesktopApp(bot).storePath(), ":memory:");
    EXPECT_EQ(DesktopApp(bot).analyticsPath(), "");
    if (old) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

// A bot-played level nobody watches opens no window, draws nothing and decodes no picture, and
// plays the same level as one that is drawn.
TEST_F(DesktopAppTest, ASimulatedLevelWithoutAPictureOpensNoWindowAndDrawsNothing) {
    // Another test in the same process may have left SDL's video running, and the check after boot
    // would then say nothing about this app.
    SDL_Quit();
    options_.simulate = true;
    options_.truck = 1;
    options_.level = 1;
    options_.seed = 1;
    options_.storePath.clear();
    auto app = boot();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    ASSERT_TRUE(bot::startBotLevel(1, 1, 1, true));
    frames(*app, 5);
    EXPECT_FALSE(stove::director().isDrawing());
    EXPECT_TRUE(stove::director().getDrawList().commands.empty());
    // Sizes still come from the manifest: the layout the bot reads is the drawn one.
    stove::Sprite* bin = stove::Sprite::create("T1_Dustbin1.png");
    ASSERT_NE(bin, nullptr);
    EXPECT_EQ(bin->getContentSize(), stove::Size(96, 96));
    EXPECT_FALSE(bin->getTexture()->isFrame());
}

TEST_F(DesktopAppTest, TheScreenFitFollowsTheWindowsShape) {
    options_.windowWidth = 1024;
    options_.windowHeight = 768;
    auto app = boot();
    EXPECT_FLOAT_EQ(WidthAdjust, 0.0f);
    EXPECT_NEAR(HeightAdjust, 106.0f, 0.01f);
    EXPECT_NEAR(stove::director().getWinSize().height, 852.0f, 0.01f);
    // The save is held from boot; its file opens once the first frame is out.
    EXPECT_TRUE(fs::exists(options_.storePath + ".lock"));
    EXPECT_FALSE(stove::store().isOpen());

    stove::Scene* scene = stove::director().getRunningScene();
    ASSERT_NE(scene, nullptr);
    stove::Layer* root = stove::Layer::create();
    root->setPosition(WidthAdjust, HeightAdjust);
    scene->addChild(root);
    // The player stretches the window to a phone's 19.5:9 shape: wider, the design height.
    SDL_SetWindowSize(app->device().window(), 2340, 1080);
    frames(*app, 0.1);
    EXPECT_TRUE(stove::store().isOpen());
    EXPECT_TRUE(fs::exists(options_.storePath));
    EXPECT_NEAR(WidthAdjust, 125.33f, 0.01f);
    EXPECT_FLOAT_EQ(HeightAdjust, 0.0f);
    EXPECT_NEAR(root->getPosition().x, 125.33f, 0.01f);
    EXPECT_NEAR(root->getPosition().y, 0.0f, 0.01f);
    EXPECT_NEAR(stove::director().getWinSize().width, 1386.67f, 0.01f);
}

TEST_F(DesktopAppTest, MouseAndFingersAreTouchesInDesignPointsAndEscapeIsTheBackKey) {
    // Twice the design size, so two window pixels make one design point.
    options_.windowWidth = 2272;
    options_.windowHeight = 1280;
    auto app = boot();
    stove::Scene* scene = stove::Scene::create();
    std::vector<std::pair<stove::TouchPhase, stove::Vec2>> touches;
    int backs = 0;
    stove::TouchListener* l = scene->addTouchListener();
    l->onTouchBegan = [&](const stove::Touch& t) {
        touches.push_back({stove::TouchPhase::Began, t.getLocation()});
        return true;
    };
    l->onTouchMoved = [&](const stove::Touch& t) {
        touches.push_back({stove::TouchPhase::Moved, t.getLocation()});
    };
    l->onTouchEnded = [&](const stove::Touch& t) {
        touches.push_back({stove::TouchPhase::Ended, t.getLocation()});
    };
    scene->addKeyListener()->onKeyReleased = [&](stove::KeyCode k) {
        // Adds 1 for the back key and 0 for others, so a different key code would leave the count
        // at 0.
        backs += k == stove::KeyCode::Back;
    };
    stove::director().runWithScene(scene);
    frames(*app, 0.1);

    mouse(SDL_MOUSEBUTTONDOWN, 200, 100);
    mouse(SDL_MOUSEMOTION, 400, 100);
    mouse(SDL_MOUSEBUTTONUP, 400, 100);
    mouse(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_TOUCH_MOUSEID);  // made up from a finger: not a touch
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;  // fingers are touches of their own, at the window's fraction
    e.tfinger.fingerId = 77;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    push(e);
    // Reuses the event, so the finger lifts with the same id at the same place.
    e.type = SDL_FINGERUP;
    push(e);
    // Cleared because the key fields share the union's memory with the finger fields.
    e = {};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_ESCAPE;
    push(e);
    frames(*app, 0.1);

    // Three touches from the mouse and two from the finger; the made-up press would be a sixth.
    ASSERT_EQ(touches.size(), 5u);
    EXPECT_EQ(touches[0].first, stove::TouchPhase::Began);
    EXPECT_NEAR(touches[0].second.x, 100, 0.5);
    // The window counts y from the top and the game from the bottom: 100 pixels are 50 points, and
    // 640 - 50 = 590.
    EXPECT_NEAR(touches[0].second.y, 590, 0.5);
    EXPECT_EQ(touches[1].first, stove::TouchPhase::Moved);
    EXPECT_EQ(touches[2].first, stove::TouchPhase::Ended);
    EXPECT_NEAR(touches[2].second.x, 200, 0.5);
    EXPECT_EQ(touches[3].first, stove::TouchPhase::Began);
    // The finger's fractions apply to the design size: 0.5 x 1136 = 568, and 640 - 0.25 x 640 =
    // 480.
    EXPECT_NEAR(touches[3].second.x, 568, 0.5);
    EXPECT_NEAR(touches[3].second.y, 480, 0.5);
    EXPECT_EQ(touches[4].first, stove::TouchPhase::Ended);
    EXPECT_EQ(backs, 1);
}

// The page holds taps while the pictures of the screens past the title are on their way: none is
// lost, and they come in the order they were made once let go.
TEST_F(DesktopAppTest, HeldInputWaitsInItsQueueAndComesInOrderOnceLetGo) {
    auto app = boot();
    stove::Scene* scene = stove::Scene::create();
    std::vector<stove::TouchPhase> touches;
    stove::TouchListener* l = scene->addTouchListener();
    l->onTouchBegan = [&](const stove::Touch&) {
        touches.push_back(stove::TouchPhase::Began);
        return true;
    };
    l->onTouchEnded = [&](const stove::Touch&) { touches.push_back(stove::TouchPhase::Ended); };
    stove::director().runWithScene(scene);
    frames(*app, 0.1);

    app->holdInput(true);
    mouse(SDL_MOUSEBUTTONDOWN, 200, 100);
    mouse(SDL_MOUSEBUTTONUP, 200, 100);
    frames(*app, 0.5);
    EXPECT_TRUE(touches.empty());

    app->holdInput(false);
    frames(*app, 0.1);
    EXPECT_EQ(touches, (std::vector{stove::TouchPhase::Began, stove::TouchPhase::Ended}));
}

TEST_F(DesktopAppTest, LosingFocusOrAFullScreenAdSendsTheGameToTheBackground) {
    auto app = boot();
    frames(*app, 0.1);
    ASSERT_FALSE(stove::director().isPaused());
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    frames(*app, 0.1);
    EXPECT_TRUE(stove::director().isPaused());
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    frames(*app, 0.1);
    EXPECT_FALSE(stove::director().isPaused());

    host().showInterstitial();
    frames(*app, 0.1);
    EXPECT_TRUE(stove::director().isPaused());
    // The ad's time goes on with the app's frames while the director is paused. Together with the
    // 0.1 s before, this runs just past the ad's end.
    frames(*app, desktop::SimulatedAds::kInterstitialSeconds);
    EXPECT_FALSE(stove::director().isPaused());
}

TEST_F(DesktopAppTest, RewardedVideosAndBannersReachTheGameThroughItsBridge) {
    for (bool fail : {false, true}) {
        options_.videosFail = fail;
        // The first pass stores CoinShop as true; without a new store the failing pass would find
        // that value.
        fs::remove_all(dir_);
        auto app = boot();
        CommonClass::VideoAd("CoinShop");
        frames(*app, (fail ? desktop::SimulatedAds::kVideoFailSeconds
                           : desktop::SimulatedAds::kVideoSeconds) +
                         0.2);
        // The name given to VideoAd is also the key of the reward flag, which is set only when the
        // video plays to its end.
        EXPECT_EQ(stove::store().getBool("CoinShop"), !fail);
        EXPECT_EQ(app->showingNotice(), fail);  // "Video Ads not available!"

        CommonClass::ShowBannerAd();
        frames(*app, desktop::SimulatedAds::kBannerLoadSeconds + 0.1);
        // Checked in both passes: failing videos do not stop the banner from loading.
        EXPECT_TRUE(stove::store().getBool("isAdLoaded"));
        EXPECT_FLOAT_EQ(stove::director().getRunningScene()->getScaleY(), 0.85f);
    }
}

TEST_F(DesktopAppTest, ScreenshotIsTakenAfterTheGameTimeAskedFor) {
    options_.screenshotPath = (dir_ / "shot.png").string();
    options_.screenshotAfter = 0.5;
    auto app = boot();
    EXPECT_EQ(app->run(), 0);
    EXPECT_TRUE(fs::exists(options_.screenshotPath));
    // Game time moves in whole frames, so the run may stop up to one frame away from the time
    // asked for.
    EXPECT_NEAR(app->gameTime(), 0.5, 1.0 / 60);
}

// Headless, nobody sees the frames before the screenshot: only the kept one is drawn and
// presented, so a long run neither spends its time drawing nor piles frames up in the GL driver.
TEST_F(DesktopAppTest, AHeadlessRunDrawsOnlyTheScreenshotsFrame) {
    options_.screenshotPath = (dir_ / "late.png").string();
    options_.screenshotAfter = 20.0;
    auto app = boot();
    EXPECT_EQ(app->run(), 0);
    EXPECT_NEAR(app->gameTime(), 20.0, 1.0 / 60);
    // The run covers about 1200 frames of game time, and just one of them is presented.
    EXPECT_EQ(app->framesShown(), 1);
    SDL_Surface* shot = IMG_Load(options_.screenshotPath.c_str());
    ASSERT_NE(shot, nullptr);
    // The kept frame is a whole picture of the game, not a blank or half-drawn window.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    std::set<Uint32> colours;
    const auto* px = static_cast<const Uint32*>(rgba->pixels);
    // A sample of the pixels is enough. The step of 97 does not divide the usual widths, so the
    // samples wander across the columns instead of staying in a few.
    for (int i = 0; i < rgba->w * rgba->h; i += 97) colours.insert(px[i]);
    EXPECT_GT(colours.size(), 50u);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
}

TEST_F(DesktopAppTest, TheHintOverlaySpotlightsItsPointOnScreen) {
    options_.screenshotPath = (dir_ / "hint.png").string();
    options_.screenshotAfter = 1.0;
    auto app = boot();
    stove::Scene* scene = stove::Scene::create();
    // A white ground, so that darkness in the picture can come only from the overlay above it.
    scene->addChild(stove::LayerColor::create({255, 255, 255, 255}));
    HintPopup* hint = HintPopup::create();
    scene->addChild(hint, 10);
    hint->ShowHint(1.0f, 1.0f, {300, 300}, true, false, true, true);
    stove::director().runWithScene(scene);
    ASSERT_EQ(app->run(), 0);

    SDL_Surface* shot = IMG_Load(options_.screenshotPath.c_str());
    ASSERT_NE(shot, nullptr);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(shot);
    // Brightness at a design point (the window is the design size).
    auto grey = [rgb](int x, int y) {
        // Picture rows run from the top and design points from the bottom, so y = 300 is row 339.
        // The pitch is in bytes, and a quarter of it is the row length in pixels.
        Uint32 p = static_cast<Uint32*>(rgb->pixels)[(639 - y) * (rgb->pitch / 4) + x];
        // Averages red, green and blue and leaves out alpha, so plain white gives 255.
        return ((p >> 16 & 255) + (p >> 8 & 255) + (p & 255)) / 3;
    };
    EXPECT_GT(grey(300, 300), 235u);  // the hole
    EXPECT_LT(grey(900, 100), 160u);  // darkened
    EXPECT_LT(grey(100, 600), 160u);
    // Freed only after the last call of grey, which reads this surface through its captured
    // pointer.
    SDL_FreeSurface(rgb);
}

}  // namespace
