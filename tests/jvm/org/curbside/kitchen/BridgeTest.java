package org.curbside.kitchen;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;

// The activity's natives called the way a real host can call them (before the first frame,
// twice in a row, from several threads at once, with a hostile store), and the game's calls into
// the host, on a real JVM. Run with -Xcheck:jni; the ctest wrapper fails on any JNI warning.
//
//   java -Xcheck:jni -cp CLASSES org.curbside.kitchen.BridgeTest LIBRARY with-services|without-services
public final class BridgeTest {
    static final String[] REWARD_FLAGS = {"CoinShop", "DiamondSHOP", "EnergyShopVideo",
            "BoosterVideo", "SecondChanceVideo", "FreePlay", "DoubleCoin"};
    static final String VIDEO_FAILED = "|Video Ads not available!";

    static boolean withServices;
    static int failures;
    static String current;

    static void check(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.out.println("  FAILED in \"" + current + "\": " + what);
        }
    }

    static void frames(int n) {
        for (int i = 0; i < n; i++) BridgeProbe.frame();
    }

    // Boots with a fresh store, launches and runs the first frame: the title screen is up.
    static void bootToTitle() {
        BridgeProbe.boot();
        BridgeProbe.launch();
        BridgeProbe.frame();
    }

    static List<String> onlyFlagsSet(String... expected) {
        List<String> wrong = new ArrayList<>();
        for (String flag : REWARD_FLAGS) {
            boolean want = List.of(expected).contains(flag);
            if (BridgeProbe.readBool(flag) != want) wrong.add(flag);
        }
        return wrong;
    }

    // The first-run wallet and progress as launch seeds them, and a store that reopens whole.
    static void checkStoreConsistent() {
        check(BridgeProbe.readInt("GameCoin") == 100, "GameCoin is " + BridgeProbe.readInt("GameCoin"));
        check(BridgeProbe.readInt("GameDiamond") == 20, "GameDiamond changed");
        check(BridgeProbe.readInt("GameEnergy") == 10, "GameEnergy changed");
        check(BridgeProbe.readBool("isFirstTimeSet"), "isFirstTimeSet lost");
        check(!BridgeProbe.hasKey(""), "a key with the empty name was written");
        check(BridgeProbe.reopenStore(), "the store does not reopen cleanly");
        check(BridgeProbe.readInt("GameCoin") == 100, "GameCoin lost on reopening");
    }

    // Runs `threads` Java threads that each make `each` calls at once (call(i) on each), while the
    // engine's thread keeps running frames; then one more frame applies what is left.
    interface Caller { void call(int i); }
    static void fromThreads(int threads, int each, Caller caller) throws InterruptedException {
        CountDownLatch start = new CountDownLatch(1);
        List<Thread> all = new ArrayList<>();
        for (int t = 0; t < threads; t++) {
            Thread th = new Thread(() -> {
                try {
                    start.await();
                } catch (InterruptedException e) {
                    return;
                }
                for (int i = 0; i < each; i++) caller.call(i);
            }, "host-" + t);
            th.start();
            all.add(th);
        }
        start.countDown();
        boolean running = true;
        while (running) {
            BridgeProbe.frame();
            running = false;
            for (Thread th : all) running |= th.isAlive();
        }
        for (Thread th : all) th.join();
        BridgeProbe.frame();
    }

    interface Body { void run() throws Exception; }
    record Case(String name, Body body) {}

    static final Case[] CASES = {
        new Case("natives before the first frame wait for it, then apply in order", () -> {
            BridgeProbe.boot();
            KitchenActivity.Pause();
            KitchenActivity.VideoFail();
            KitchenActivity.ScaleMyView(true);
            KitchenActivity.Resume();
            KitchenActivity.Pause();
            check(BridgeProbe.messageBoxes() == 0, "a message box before any frame");
            check(!BridgeProbe.clockPaused(), "the clock paused before any frame");
            check(!BridgeProbe.hasKey("isAdLoaded"), "the store written before any frame");
            BridgeProbe.launch();
            check(BridgeProbe.messageBoxes() == 0, "launch carried out a posted report");
            BridgeProbe.frame();
            check(BridgeProbe.messageBoxes() == 1, "boxes: " + BridgeProbe.messageBoxes());
            check(VIDEO_FAILED.equals(BridgeProbe.lastMessageBox()), "box: " + BridgeProbe.lastMessageBox());
            check(BridgeProbe.clockPaused(), "the last report, Pause, did not win");
            check(BridgeProbe.readBool("isAdLoaded"), "the banner report lost");
            check(BridgeProbe.readFloat("AdScaleRatio", 0) == 0.85f, "AdScaleRatio not 0.85");
            check(BridgeProbe.sceneScaleY() == 0.85f, "the title scene not squeezed");
            KitchenActivity.Resume();
            BridgeProbe.frame();
            check(!BridgeProbe.clockPaused(), "Resume not applied");
            checkStoreConsistent();
        }),
        new Case("every native twice in a row", () -> {
            bootToTitle();
            KitchenActivity.Pause();
            KitchenActivity.Pause();
            BridgeProbe.frame();
            check(BridgeProbe.clockPaused(), "not paused after two Pause");
            KitchenActivity.Resume();
            KitchenActivity.Resume();
            BridgeProbe.frame();
            check(!BridgeProbe.clockPaused(), "still paused after two Resume");
            KitchenActivity.takeCalls();
            BridgeProbe.requestVideo("CoinShop");
            check(KitchenActivity.takeCalls().equals(List.of("ShowRewardedVideo@main")), "video not asked for once");
            KitchenActivity.VideoDone();
            KitchenActivity.VideoDone();
            BridgeProbe.frame();
            check(onlyFlagsSet("CoinShop").isEmpty(), "flags wrong: " + onlyFlagsSet("CoinShop"));
            KitchenActivity.VideoFail();
            KitchenActivity.VideoFail();
            BridgeProbe.frame();
            check(BridgeProbe.messageBoxes() == 2, "boxes: " + BridgeProbe.messageBoxes());
            KitchenActivity.ScaleMyView(true);
            KitchenActivity.ScaleMyView(true);
            BridgeProbe.frame();
            check(BridgeProbe.sceneScaleY() == 0.85f, "scale after two banners: " + BridgeProbe.sceneScaleY());
            checkStoreConsistent();
        }),
        new Case("natives from eight threads at once while frames run", () -> {
            bootToTitle();
            BridgeProbe.requestVideo("DiamondSHOP");
            // Each thread: VideoFail, VideoDone, ScaleMyView(false), Pause, Resume, 50 times over;
            // every thread ends on Resume, so the clock must end up running.
            fromThreads(8, 250, i -> {
                switch (i % 5) {
                    case 0 -> KitchenActivity.VideoFail();
                    case 1 -> KitchenActivity.VideoDone();
                    case 2 -> KitchenActivity.ScaleMyView(false);
                    case 3 -> KitchenActivity.Pause();
                    default -> KitchenActivity.Resume();
                }
            });
            check(BridgeProbe.messageBoxes() == 400, "VideoFail applied " + BridgeProbe.messageBoxes() + " times, not 400");
            check(BridgeProbe.messageBoxesOffThread() == 0, "message boxes shown off the engine's thread");
            check(!BridgeProbe.clockPaused(), "the clock stayed paused");
            check(onlyFlagsSet("DiamondSHOP").isEmpty(), "flags wrong: " + onlyFlagsSet("DiamondSHOP"));
            check(!BridgeProbe.readBool("isAdLoaded") && BridgeProbe.sceneScaleY() == 1.0f, "a banner that never loaded squeezed the scene");
            checkStoreConsistent();
        }),
        new Case("VideoDone with no video requested pays nothing", () -> {
            bootToTitle();
            KitchenActivity.VideoDone();
            BridgeProbe.frame();
            check(onlyFlagsSet().isEmpty(), "flags set: " + onlyFlagsSet());
            checkStoreConsistent();
        }),
        new Case("VideoDone with a hostile VideoAds pays nothing and harms nothing", () -> {
            bootToTitle();
            String[] hostile = {"GameCoin", "GameEnergy", "isFirstTimeSet", "VideoAds", "",
                    "CoinShop'; DROP TABLE kv; --", "CoinShop\u0000", "coinshop", " CoinShop",
                    "../CoinShop", "CoinShop\n", "A".repeat(100000), "\u00fcn\u00ef\ud83c\udf54"};
            for (String value : hostile) {
                boolean existed = BridgeProbe.hasKey(value);
                BridgeProbe.writeString("VideoAds", value);
                KitchenActivity.VideoDone();
                BridgeProbe.frame();
                String shown = value.length() > 40 ? value.substring(0, 40) + "..." : value;
                check(onlyFlagsSet().isEmpty(), "\"" + shown + "\" set " + onlyFlagsSet());
                check(value.equals("VideoAds") || existed || !BridgeProbe.hasKey(value),
                        "\"" + shown + "\" became a key");
                checkStoreConsistent();
            }
        }),
        new Case("ScaleMyView without a running scene, then with one", () -> {
            BridgeProbe.boot();
            KitchenActivity.ScaleMyView(true);
            BridgeProbe.frame();
            check(BridgeProbe.readBool("isAdLoaded"), "banner without a scene not marked loaded");
            check(!BridgeProbe.hasKey("AdScaleRatio"), "AdScaleRatio written with no scene to squeeze");
            BridgeProbe.launch();
            check(!BridgeProbe.readBool("isAdLoaded") && BridgeProbe.readFloat("AdScaleRatio", 0) == 1.0f, "launch did not reset the banner keys");
            KitchenActivity.ScaleMyView(false);
            BridgeProbe.frame();
            check(!BridgeProbe.readBool("isAdLoaded") && BridgeProbe.sceneScaleY() == 1.0f, "a banner that did not load changed something");
            KitchenActivity.ScaleMyView(true);
            BridgeProbe.frame();
            check(BridgeProbe.sceneScaleY() == 0.85f && BridgeProbe.readFloat("AdScaleRatio", 0) == 0.85f, "the title scene not squeezed");
            check(BridgeProbe.startLevel(1, 1), "level 1 of truck 1 did not start");
            BridgeProbe.frame();
            check(BridgeProbe.sceneScaleY() == 1.0f, "a scene started later was squeezed too");
            checkStoreConsistent();
        }),
        new Case("Pause and Resume interleaved with a level in play", () -> {
            bootToTitle();
            check(BridgeProbe.startLevel(1, 1), "level 1 of truck 1 did not start");
            frames(60);
            double before = BridgeProbe.clockSeconds();
            check(before > 0.9, "the level's clock did not run: " + before);
            fromThreads(1, 1, i -> KitchenActivity.Pause());
            double paused = BridgeProbe.clockSeconds();
            frames(120);
            check(BridgeProbe.clockPaused() && BridgeProbe.clockSeconds() == paused, "the clock ran while paused");
            KitchenActivity.Resume();
            KitchenActivity.Pause();
            KitchenActivity.Resume();
            KitchenActivity.Pause();
            frames(30);
            check(BridgeProbe.clockPaused() && BridgeProbe.clockSeconds() == paused, "the last of an interleaved run, Pause, did not win");
            fromThreads(3, 4, i -> {
                if (i % 2 == 0) KitchenActivity.Pause(); else KitchenActivity.Resume();
            });
            frames(60);
            double after = BridgeProbe.clockSeconds();
            check(!BridgeProbe.clockPaused() && after > paused + 0.9, "the clock did not run again: " + after);
            check(BridgeProbe.levelPlaying(), "the level is gone");
            checkStoreConsistent();
        }),
        new Case("calls into the host, a missing method and a throwing one", () -> {
            bootToTitle();
            check(BridgeProbe.hostActivityFound(), "the activity class was not found");
            KitchenActivity.takeCalls();
            BridgeProbe.askHost("showAd", 0);
            BridgeProbe.askHost("hideAd", 0);
            BridgeProbe.askHost("displayInterstitial", 0);
            BridgeProbe.askHost("ExitPopup", 0);
            BridgeProbe.requestVideo("FreePlay");
            BridgeProbe.analyticsBytes("LevelSuccess_T1_L30".getBytes(StandardCharsets.UTF_8));
            BridgeProbe.analyticsBytes("throw once".getBytes(StandardCharsets.UTF_8));
            BridgeProbe.analyticsBytes("after the throw".getBytes(StandardCharsets.UTF_8));
            // A stray byte, a lone lead byte, then a four-byte character.
            BridgeProbe.analyticsBytes(new byte[] {'b', (byte) 0x80, 'x', (byte) 0xC3, (byte) 0xF0,
                    (byte) 0x9F, (byte) 0x8D, (byte) 0x94});
            BridgeProbe.askHost("vibrate", 250);
            BridgeProbe.askHost("cancelVibrate", 0);
            List<String> want = new ArrayList<>(List.of("showAd@main", "hideAd@main",
                    "displayInterstitial@main", "ExitPopup@main", "ShowRewardedVideo@main",
                    "FireBaseEventsCall:LevelSuccess_T1_L30@main", "FireBaseEventsCall:throw once@main",
                    "FireBaseEventsCall:after the throw@main",
                    "FireBaseEventsCall:b\ufffdx\ufffd\ud83c\udf54@main"));
            if (withServices) want.add("vibrate:250@main");
            List<String> got = KitchenActivity.takeCalls();
            check(got.equals(want), "host saw " + got);
            checkStoreConsistent();
        }),
    };

    public static void main(String[] args) throws Exception {
        if (args.length != 2) {
            System.out.println("usage: BridgeTest LIBRARY with-services|without-services");
            System.exit(2);
        }
        withServices = args[1].equals("with-services");
        boolean servicesFound;
        try {
            Class.forName("org.curbside.kitchen.DeviceServices");
            servicesFound = true;
        } catch (ClassNotFoundException e) {
            servicesFound = false;
        }
        if (servicesFound != withServices) {
            System.out.println("DeviceServices " + (servicesFound ? "is" : "is not") + " on the class path");
            System.exit(2);
        }
        // Loads the activity's class first, so the library's JNI_OnLoad finds it, as on a device.
        Class.forName("org.curbside.kitchen.KitchenActivity");
        System.load(args[0]);
        Thread.currentThread().setName("main");
        for (Case c : CASES) {
            current = c.name();
            int before = failures;
            try {
                c.body().run();
            } catch (Throwable t) {
                check(false, "threw " + t);
            } finally {
                BridgeProbe.shutdown();
            }
            System.out.println((failures == before ? "ok      " : "FAILED  ") + c.name());
        }
        System.out.println(failures == 0 ? "all passed" : failures + " checks failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
