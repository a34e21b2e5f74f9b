/*
 * Checks the level map: which regions and flags appear for the stored map number, how the flags
 * wave, and where taps and keys lead. Each test stores CURRENT_MAP first and then makes the
 * screen, which reads it while it is built. Taps are resolved through the layer's hit list, whose
 * order settles overlaps, and a hit shows up as a pending loader carrying the level number. Once a
 * loader is pending, a frame must run before the next screen is shown. The last test takes the
 * whole path through the loading screen instead of staging the map directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "engine/actions/Animate.h"
#include "engine/actions/RepeatForever.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "game/frontend/LevelScene.h"
#include "game/gameplay/MapManager.h"
#include "game/shell/PlistManager.h"
#include "game/shell/ScreenRegistry.h"

using namespace engine;
using SceneType = LoadScene::SceneType;

namespace {

// In map order, so map k is entry k - 1; the same holds for kFlags.
const char* const kRegions[7] = {"BanDo1_261_171.png", "BanDo2_248_439.png", "BanDo3_494_499.png",
                                 "BanDo4_459_349.png", "BanDo5_496_238.png", "BanDo6_759_413.png",
                                 "BanDo7_621_134.png"};
const Vec2 kFlags[7] = {{200, 477}, {206, 260}, {600, 166}, {515, 318}, {550, 455}, {750, 386}, {680, 523}};

class LevelMapTest : public screentest::ScreenTest {
protected:
    // The map's data is loaded before any test builds the screen, whose sprites are found by frame
    // name.
    void SetUp() override {
        ScreenTest::SetUp();
        PlistManager::getInstance()->loadDataMap();
    }
    // A level map made and put on stage; its layer.
    LevelScene* showMap() {
        Scene* scene = LevelScene::createScene();
        // A scene without children gives a null layer, which a caller can assert on, instead of an
        // index out of range.
        auto* layer = scene->getChildren().empty() ? nullptr : dynamic_cast<LevelScene*>(scene->getChildren()[0]);
        show(scene);
        return layer;
    }
    // The frame names of the layer's sprites at z 0 after the background, in child order.
    static std::vector<std::string> regionsShown(LevelScene* layer) {
        // Flags are left out because they sit at z 1, the background by its name. The click boxes
        // have no parent, so they never turn up among the children.
        std::vector<std::string> names;
        for (Node* child : layer->getChildren()) {
            auto* s = dynamic_cast<Sprite*>(child);
            if (s && child->getLocalZOrder() == 0 && s->getSpriteFrameName() != "BanDo.jpg")
                names.push_back(s->getSpriteFrameName());
        }
        return names;
    }
};

}  // namespace

TEST_F(LevelMapTest, TheStoredMapDecidesRegionsFlagsAndTheHitList) {
    struct Case {
        const char* stored;  // nullptr: never stored; otherwise the stored text
        int unlocked;
    };
    // A damaged value counts as MapManager reads it: below 1 is map 1, above 7 is map 7,
    // and text that is not a number is the default.
    const Case cases[] = {{nullptr, 1}, {"1", 1}, {"4", 4}, {"7", 7}, {"0", 1},
                          {"-3", 1},    {"8", 7}, {"99", 7}, {"abc", 1}};
    // The unset case swaps in a fresh store, because writing any value would make the key exist.
    // "abc" is written as text, since std::stoi would throw on it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "unset");
        auto& store = KeyValueStore::instance();
        if (c.stored && std::string(c.stored) == "abc")
            store.setStringForKey("CURRENT_MAP", "abc");
        else if (c.stored)
            store.setIntegerForKey("CURRENT_MAP", std::stoi(c.stored));
        else
            KeyValueStore::setInstance(std::make_unique<MemoryKeyValueStore>());
        const int n = c.unlocked;
        ASSERT_EQ(MapManager::getCurrentMap(), n);

        LevelScene* layer = showMap();
        ASSERT_NE(layer, nullptr);
        // The first n names, so with map 4 stored the regions of maps 1 to 4 are expected, in that
        // child order.
        std::vector<std::string> expectedRegions(kRegions, kRegions + n);
        EXPECT_EQ(regionsShown(layer), expectedRegions);

        for (int k = 1; k <= 7; ++k) {
            Sprite* flag = layer->getFlag(k);
            ASSERT_NE(flag, nullptr);
            EXPECT_EQ(flag->getTag(), k);
            EXPECT_EQ(flag->getPosition(), kFlags[k - 1]);
            EXPECT_EQ(flag->getLocalZOrder(), 1);
            // Exactly one action: an unlocked flag that is started again must not keep its earlier
            // wave running beside the new one.
            EXPECT_EQ(flag->getNumberOfRunningActions(), 1u) << "flag " << k;
            // With map 4 unlocked, flags 1 to 3 are cleared (Co1), flag 4 is the current one (Co3)
            // and flags 5 to 7 are locked (Co2). The last digit is the frame of the wave, here the
            // first.
            const std::string still = k < n ? "Co11.png" : k == n ? "Co31.png" : "Co21.png";
            EXPECT_EQ(flag->getSpriteFrameName(), still) << "flag " << k;
        }

        const auto& hits = layer->getHitList();
        // The list holds n click boxes and then the n unlocked flags, each group in map order.
        // With n = 4, map 1's box is entry 0 and its flag is entry 4. Locked flags are not in it,
        // which is why tapping them does nothing.
        ASSERT_EQ(hits.size(), static_cast<size_t>(2 * n));
        for (int i = 0; i < n; ++i) {
            Sprite* box = hits.at(i);
            EXPECT_EQ(box->getSpriteFrameName(), "clickMap.png");
            EXPECT_EQ(box->getTag(), i + 1);
            EXPECT_EQ(box->getParent(), nullptr);  // a hit box only, never drawn
            EXPECT_EQ(box->getPosition(), kFlags[i]);
            EXPECT_EQ(hits.at(n + i), layer->getFlag(i + 1));
        }
    }
    EXPECT_EQ(warningCount(WarningKind::MissingFrame), 0);
}

TEST_F(LevelMapTest, FlagsWaveInTheirOwnKindOnceTheyRun) {
    KeyValueStore::instance().setIntegerForKey("CURRENT_MAP", 3);
    LevelScene* layer = showMap();
    // The slowest wave takes 4 frames x 0.30 s = 1.2 s, so 2 s cover a full round of every flag.
    frames(40, 0.05f);  // 2 s: every flag has changed frames several times
    for (int k = 1; k <= 7; ++k) {
        // Only the first three characters are compared: they name the kind, while the digit after
        // them changes as the flag waves.
        const std::string prefix = k < 3 ? "Co1" : k == 3 ? "Co3" : "Co2";
        EXPECT_EQ(layer->getFlag(k)->getSpriteFrameName().substr(0, 3), prefix) << "flag " << k;
    }
}

TEST_F(LevelMapTest, EachWaveDrawsItsOwnPaceBetweenTwentyAndThirtyHundredths) {
    std::vector<std::pair<int, int>> asked;
    int next = 0;
    // Installed before the screen is made, because the draws happen while it is built. The answers
    // cycle through 0 to 10 and so stay inside the range that is asked for.
    setRandomIntSource([&](int lo, int hi) {
        asked.emplace_back(lo, hi);
        return (next++) % 11;
    });
    KeyValueStore::instance().setIntegerForKey("CURRENT_MAP", 2);
    LevelScene* layer = showMap();
    // Seven locked waves, then the two unlocked flags start again.
    ASSERT_EQ(asked.size(), 9u);
    for (const auto& range : asked) EXPECT_EQ(range, std::make_pair(0, 10));

    // The delay is (20 + r) / 100 seconds: r = 0 gives 0.20, 5 gives 0.25 and 10 gives 0.30.
    const struct {
        int kind, r;
        float delay;
        const char* first;
    } cases[] = {{FlagKind::Cleared, 0, 0.20f, "Co11.png"}, {FlagKind::Locked, 10, 0.30f, "Co21.png"},
                 {FlagKind::Current, 5, 0.25f, "Co31.png"}};
    for (const auto& c : cases) {
        // A fixed answer makes the delay of the next wave predictable.
        setRandomIntSource([&c](int, int) { return c.r; });
        // The wave is an endless repeat around one Animate action, so the animation has to be
        // unwrapped in two steps.
        auto* wave = dynamic_cast<RepeatForever*>(layer->animationFlagFly(c.kind));
        ASSERT_NE(wave, nullptr);
        auto* animate = dynamic_cast<Animate*>(wave->getInnerAction());
        ASSERT_NE(animate, nullptr);
        EXPECT_FLOAT_EQ(animate->getAnimation()->getDelayPerUnit(), c.delay);
        ASSERT_EQ(animate->getAnimation()->getFrames().size(), 4u);
    }
    // 0 and 4 name no kind of flag and give null, so a caller must not run the result unchecked.
    EXPECT_EQ(layer->animationFlagFly(0), nullptr);
    EXPECT_EQ(layer->animationFlagFly(4), nullptr);
}

TEST_F(LevelMapTest, ATapOnAnUnlockedMapHandsOverToItsLevel) {
    KeyValueStore::instance().setIntegerForKey("CURRENT_MAP", 4);
    struct Case {
        Vec2 at;
        int level;  // 0: nothing happens
    };
    // The box reaches 50 px from the flag's centre, while the flag itself reaches 30 px sideways
    // and 40 px up or down. An offset of 45, -45 therefore hits the box alone, and 55, 0 misses
    // both.
    const Case cases[] = {
        {kFlags[0], 1},
        {kFlags[3], 4},
        {kFlags[1] + Vec2(45, -45), 2},  // inside the 100 x 100 box, outside the 60 x 80 flag
        {kFlags[1] + Vec2(55, 0), 0},    // just outside the box
        {kFlags[4], 0},                  // locked flags 5 to 7
        {kFlags[5], 0},
        {kFlags[6], 0},
        {Vec2(480, 600), 0},             // the painted map itself
        {Vec2(261, 469) + Vec2(0, -60), 0},  // region 1's picture away from its flag
    };
    // Each case gets a new screen, because a tap that hits hands the stage over to the loader.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tap at " << c.at.x << ", " << c.at.y);
        showMap();
        tap(c.at);
        LoadScene* loader = pendingLoader();
        if (c.level == 0) {
            EXPECT_EQ(loader, nullptr);
            continue;
        }
        ASSERT_NE(loader, nullptr);
        EXPECT_EQ(loader->getNextScene(), SceneType::Game);
        EXPECT_EQ(loader->getGameLevel(), c.level);
        EXPECT_EQ(loader->getCurrentScene(), SceneType::Map);
        frames(1);  // the loading screen takes over
    }
}

TEST_F(LevelMapTest, OverlappingEntriesGoToTheFirstInHitListOrder) {
    // With map 7 stored every flag is unlocked and takes part in the hit list.
    KeyValueStore::instance().setIntegerForKey("CURRENT_MAP", 7);
    struct Case {
        // A case that moves one flag names it twice; setting the same position again changes
        // nothing.
        int moved[2];  // flags moved onto the point
        Vec2 at;
        int level;
    };
    const Case cases[] = {
        {{5, 5}, kFlags[3], 4},        // flag 5 over box 4: boxes come before flags
        {{6, 6}, kFlags[1], 2},        // flag 6 over box 2
        {{6, 3}, Vec2(60, 60), 3},     // two flags, no box: the lower map number
        {{7, 2}, Vec2(900, 60), 2},
    };
    for (const Case& c : cases) {
        LevelScene* layer = showMap();
        // Moving a flag leaves its click box behind. Flag 5 on box 4 is entry 7 + 4 = 11 against
        // entry 3, so level 4 wins. In the last case flag 7 is moved first, yet level 2 wins: the
        // place in the list counts, not the order of moving.
        for (int k : c.moved) layer->getFlag(k)->setPosition(c.at);
        tap(c.at);
        LoadScene* loader = pendingLoader();
        ASSERT_NE(loader, nullptr);
        EXPECT_EQ(loader->getGameLevel(), c.level);
        frames(1);
    }
}

TEST_F(LevelMapTest, BackAndBackspaceLeadToTheShopAndOtherKeysDoNothing) {
    // Enter and Space are the counter-check: they must leave no loader behind.
    for (KeyCode code : {KeyCode::Back, KeyCode::Backspace, KeyCode::Enter, KeyCode::Space}) {
        showMap();
        pressKey(code);
        LoadScene* loader = pendingLoader();
        if (code == KeyCode::Enter || code == KeyCode::Space) {
            EXPECT_EQ(loader, nullptr);
            continue;
        }
        ASSERT_NE(loader, nullptr);
        EXPECT_EQ(loader->getNextScene(), SceneType::Shop);
        EXPECT_EQ(loader->getCurrentScene(), SceneType::Map);
        frames(1);
    }
}

TEST_F(LevelMapTest, TheLoadingScreenBuildsTheMapAndStartsTheTappedLevel) {
    // The loader makes the real screens here, so they have to be registered before the hand-over.
    registerGameScreens();
    KeyValueStore::instance().setIntegerForKey("CURRENT_MAP", 2);
    show(Scene::create());
    LoadScene::handOver(SceneType::Map, SceneType::Shop);
    auto mapShown = [] {
        Scene* running = Director::getInstance()->getRunningScene();
        // The scene on stage may have no children, as the empty one shown first, so that is tested
        // before the first child is looked at.
        return !running->getChildren().empty() && dynamic_cast<LevelScene*>(running->getChildren()[0]);
    };
    // Loading takes a number of frames that the test does not fix; the limit of 200 turns a loader
    // that never finishes into a failure instead of an endless loop.
    for (int i = 0; i < 200 && !mapShown(); ++i) frames(1);
    ASSERT_TRUE(mapShown());
    tap(kFlags[1]);
    // Flag 2 answers on a map built by the loader just as on one staged directly.
    ASSERT_NE(pendingLoader(), nullptr);
    EXPECT_EQ(pendingLoader()->getGameLevel(), 2);
    EXPECT_EQ(warningCount(WarningKind::MissingFrame), 0);
}
