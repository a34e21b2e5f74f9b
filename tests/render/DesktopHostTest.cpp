// The desktop's host, reached the way the game reaches it (BridgeManager): adverts are
// logged, the exit prompt quits only on yes and gives the next frame dt = 0, and with no
// window it logs and the game stays. Also the desktop frame clock.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/services/HostBridge.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "game/shell/BridgeManager.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/FrameClock.h"

using engine::LogCapture;

// The host lives in an inner scope so that its destruction can be checked too: constructing it
// makes it the current host, which is how BridgeManager finds it, and once it is gone the null
// host is current again.
TEST(DesktopHostTest, TheFourHostMethodsHeadless) {
    LogCapture log;
    bool quit = false;
    {
        DesktopHost host;
        // With a handler in place, quit staying false shows that the unanswered prompt itself does
        // not quit.
        host.setQuitHandler([&quit] { quit = true; });
        EXPECT_EQ(&engine::HostBridge::current(), &host);
        BridgeManager::createBanner();
        BridgeManager::removeBanner();
        BridgeManager::showInterstitial();
        BridgeManager::alertClickBack();
        BridgeManager::createIntersitial();  // reaches no host at all
        BridgeManager::checkShowBanner();
    }
    EXPECT_TRUE(engine::HostBridge::isNullHostCurrent());
    // Comparing the whole list fixes the order and rules out extra lines. Six calls give five
    // lines: alertClickBack logs its call and then the missing window, while the last two calls
    // log nothing.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "desktop host: showBanner",
                               "desktop host: hideBanner",
                               "desktop host: showInterstitital",
                               "desktop host: clickBackOnMenuScene",
                               "desktop host: no window to ask \"Quit?\" in; the game goes on",
                           }));
    EXPECT_FALSE(quit);
}

// A lookup must match both name and signature. "()V" is the JNI form for no arguments and a void
// result, so showBanner with "(I)V", which takes an int, is not found, and a null name gives an
// empty result.
TEST(DesktopHostTest, OnlyTheFourMethodsWithoutArgumentsAreFound) {
    DesktopHost host;
    for (const char* name : {"showBanner", "hideBanner", "showInterstitital", "clickBackOnMenuScene"})
        EXPECT_TRUE(host.lookupStaticMethod("any/Activity", name, "()V").has_value()) << name;
    EXPECT_FALSE(host.lookupStaticMethod("any/Activity", "showInterstitial", "()V"));  // the usual spelling
    EXPECT_FALSE(host.lookupStaticMethod("any/Activity", "showBanner", "(I)V"));
    EXPECT_FALSE(host.lookupStaticMethod("any/Activity", nullptr, "()V"));
}

TEST(DesktopHostTest, TheExitPromptQuitsOnYesOnlyAndTheClockSkipsTheWaitEitherWay) {
    for (bool answer : {false, true}) {
        LogCapture log;
        DesktopHost host;
        std::string asked;
        int quits = 0;
        FrameClock clock;
        // The first tick only sets the starting time. Without the skip, the tick at 14.0 would
        // measure 4 s and return the 0.25 cap instead of 0.
        clock.tick(10.0);
        host.setAsker([&](const char* question) {
            asked = question;
            return answer;
        });
        host.setQuitHandler([&quits] { ++quits; });
        // Runs after a no as well as a yes, since both passes expect the zero step.
        host.setPromptClosedHandler([&clock] { clock.skip(); });
        BridgeManager::alertClickBack();
        EXPECT_EQ(asked, "Quit?");
        EXPECT_EQ(quits, answer ? 1 : 0);
        EXPECT_EQ(log.has("desktop host: quitting"), answer);
        EXPECT_EQ(clock.tick(14.0), 0.0f) << "the frame after the prompt";
        EXPECT_NEAR(clock.tick(14.01), 0.01f, 1e-5);
    }
}

TEST(DesktopHostTest, TheExitPromptSpeaksTheStoredLanguage) {
    struct Case {
        int language;
        const char* question;
    };
    // 3 and -1 name no language and fall back to the English question.
    const Case cases[] = {
        {0, "Quit?"}, {1, "Thoát game?"}, {2, "ゲームを終了しますか？"}, {3, "Quit?"}, {-1, "Quit?"},
    };
    for (const auto& c : cases) {
        // A fresh store for each case keeps the previous language from leaking in.
        engine::KeyValueStore::setInstance(std::make_unique<engine::MemoryKeyValueStore>());
        engine::KeyValueStore::instance().setIntegerForKey("CurrentLanguage", c.language);
        DesktopHost host;
        std::string asked;
        host.setAsker([&](const char* question) {
            asked = question;
            return false;
        });
        BridgeManager::alertClickBack();
        EXPECT_EQ(asked, c.question) << c.language;
    }
    // Leaves an empty store behind, because other tests expect the default "Quit?".
    engine::KeyValueStore::setInstance(std::make_unique<engine::MemoryKeyValueStore>());
}

TEST(FrameClockTest, StartsAtZeroMeasuresAndCapsStalls) {
    FrameClock clock;
    const struct {
        double now;
        float dt;
    } ticks[] = {{100.0, 0}, {100.016, 0.016f}, {100.032, 0.016f}, {103.0, 0.25f}, {103.0, 0}, {102.5, 0}};
    for (const auto& t : ticks) EXPECT_NEAR(clock.tick(t.now), t.dt, 1e-5) << t.now;
}
