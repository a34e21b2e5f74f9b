// The level's set-up, its per-frame run loop, the 0.1 s tick and the teardown.
#include <gtest/gtest.h>

#include <climits>

#include "LevelFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/AssetLocator.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/KeyValueStore.h"
#include "engine/tilemap/TileMap.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/MapManager.h"
#include "game/gameplay/Ninja.h"
#include "game/gameplay/SceneController.h"
#include "support/TestEnvironment.h"

using namespace engine;
using leveltest::LevelTest;
using State = GameScene::GameState;

namespace {

// The ASSERT leaves only this helper. A null node is reported here and its position is not read,
// but the calling test goes on.
void expectAt(Node* n, float x, float y) {
    ASSERT_NE(n, nullptr);
    EXPECT_FLOAT_EQ(n->getPositionX(), x);
    EXPECT_FLOAT_EQ(n->getPositionY(), y);
}

}  // namespace

TEST_F(LevelTest, SetUpBuildsTheWorldTheHeroTheHudAndTheControllers) {
    ASSERT_NE(startLevel(1), nullptr);
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getName(), "GameScene");
    EXPECT_EQ(level->getGameState(), State::Playing);
    EXPECT_EQ(level->getCurrentLevel(), 1);
    EXPECT_EQ(GameScene::getInstance(), level);

    b2World* world = GameScene::getWorld();
    ASSERT_NE(world, nullptr);
    // World units are metres at 32 pixels each, so this gravity is 320 pixels per second squared
    // downwards.
    EXPECT_EQ(world->GetGravity(), b2Vec2(0, -10));
    EXPECT_TRUE(world->GetContinuousPhysics());
    EXPECT_FALSE(world->GetAllowSleeping());

    Ninja* hero = GameScene::getNinja();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(level->getChildByTag(1), hero);
    EXPECT_EQ(hero->getLocalZOrder(), 10);
    // The single frame that startLevel runs has dt 0, so the hero has not begun to fall and still
    // stands where he was placed. His body is at 200 / 32 = 6.25 m.
    expectAt(hero, 200, 500);
    EXPECT_FLOAT_EQ(hero->getBody()->GetPosition().x, 200.0f / 32);
    EXPECT_FLOAT_EQ(hero->getNinjaMana(), 100);
    EXPECT_EQ(hero->getNinjaState(), Ninja::NinjaState::Run);
    EXPECT_NE(hero->getComponent("AudioComponent"), nullptr);
    EXPECT_NE(hero->getComponent("PlayerController"), nullptr);
    EXPECT_NE(level->getComponent("AudioComponent"), nullptr);
    EXPECT_EQ(level->getComponent("SceneController"), level->getSceneController());

    Slider* mana = level->getManaSlider();
    expectAt(mana, 880, 120);
    EXPECT_FLOAT_EQ(mana->getScale(), 1.3f);
    // The quarter turn makes the bar stand upright.
    EXPECT_FLOAT_EQ(mana->getRotation(), -90);
    EXPECT_EQ(mana->getPercent(), 100);
    // The bar lies on the same point as the skill button, so it must not take touches itself.
    EXPECT_FALSE(mana->isTouchEnabled());
    expectAt(level->getNumberSkill(), 880, 120);
    EXPECT_EQ(level->getNumberSkill()->getSpriteFrameName(), "so1.png");
    expectAt(level->getButtonSkill(), 880, 120);
    EXPECT_EQ(level->getButtonSkill()->getSpriteFrameName(), "SkillDacBietfull.png");
    expectAt(level->getHeathSlider(), 70, 512);
    EXPECT_EQ(level->getHeathSlider()->getPercent(), 99);
    expectAt(level->getLabelScore(), 345, 512);
    EXPECT_EQ(level->getLabelScore()->getString(), "50");  // a fresh profile's gold
    EXPECT_EQ(level->getLabelScore()->getColor(), Color3B(251, 216, 151));
    expectAt(level->getBtnPause(), 918, 512);
    EXPECT_EQ(level->getBtnPause()->getTag(), 7);
    EXPECT_EQ(level->getBtnPause()->getNormalPictureName(), "button2.png");
    EXPECT_EQ(level->getMoneyInLevel(), 0);

    // The level starts on the map's first chunk and already holds a different one to follow it.
    EXPECT_EQ(level->getCurrentChunk(), MapManager::getInstance()->getMaps().at(0));
    EXPECT_NE(level->getNextChunk(), nullptr);
    EXPECT_NE(level->getNextChunk(), level->getCurrentChunk());
    bool music = false;
    // The recorder keeps every call, so the flag gathers over all of them. Name, file and loop
    // must match in the same call.
    for (const auto& c : audio->calls()) music |= c.name == "playBackgroundMusic" && c.file == "bg1.mp3" && c.loop;
    EXPECT_TRUE(music);
    EXPECT_EQ(warningCount(WarningKind::MissingFrame), 0);
}

class LevelWeather : public LevelTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelWeather, EachMapBuildsWithItsWeatherAndNoMissingFrame) {
    const int map = GetParam();
    ASSERT_NE(startLevel(map), nullptr);
    std::vector<ParticleSystem*> weather;
    // Weather is recognised by its z order of 99, which leaves out particle systems placed on
    // other layers.
    for (Node* child : level->getChildren())
        if (auto* p = dynamic_cast<ParticleSystem*>(child); p && p->getLocalZOrder() == 99) weather.push_back(p);
    if (map == 3) {
        ASSERT_EQ(weather.size(), 1u);
        expectAt(weather[0], 576, 640);
        // Map 3's weather comes with a sound, and it must be played once and not once per frame or
        // part.
        EXPECT_EQ(timesPlayed("sam.mp3"), 1);
    } else if (map == 2) {
        ASSERT_EQ(weather.size(), 1u);
        expectAt(weather[0], 576, 512);
    } else {
        EXPECT_TRUE(weather.empty());
    }
    for (ParticleSystem* p : weather) EXPECT_FALSE(p->isEmpty());
    // Reported counts of zero cover the whole set-up, so a map whose sheet or chunk picture cannot
    // be found fails here and not only in a long run.
    EXPECT_EQ(warningCount(WarningKind::MissingFrame), 0);
    EXPECT_EQ(warningCount(WarningKind::MissingFile), 0);
}

// The upper bound of Range is left out, so these are maps 1 to 7.
INSTANTIATE_TEST_SUITE_P(Maps, LevelWeather, ::testing::Range(1, 8));

TEST_F(LevelTest, TheTickHoldsTheHeroNearTwoHundredPixelsAndNeverTouchesHisFall) {
    startLevel(1);
    Ninja* hero = GameScene::getNinja();
    struct Case {
        float x;
        float vx;
    } cases[] = {{150, 1}, {199, 1}, {199.9f, 1}, {200, 0}, {205, 0}, {210.9f, 0}, {211, -1}, {400, -1}};
    for (const Case& c : cases) {
        hero->setPosition(c.x, 300);
        // 7 is none of the expected speeds, so the tick must have written x itself, while -4 has
        // to come through unchanged.
        hero->getBody()->SetLinearVelocity(b2Vec2(7, -4));
        // The tick is called directly. No frame runs, so the world does not step and gravity
        // cannot alter the -4.
        level->fixedUpdate(0.1f);
        EXPECT_FLOAT_EQ(hero->getBody()->GetLinearVelocity().x, c.vx) << "x " << c.x;
        EXPECT_FLOAT_EQ(hero->getBody()->GetLinearVelocity().y, -4) << "x " << c.x;
    }
}

TEST_F(LevelTest, LeavingTheScreenByMoreThanFiftyPixelsEndsTheLevelAtOnce) {
    struct Case {
        float x, y;
        bool over;
    } cases[] = {{-50.5f, 300, false}, {-51, 300, true}, {200, -50.9f, false}, {200, -51, true}};
    for (const Case& c : cases) {
        startLevel(1);
        GameScene::getNinja()->setPosition(c.x, c.y);
        // This end needs a single tick, unlike a hero's death, which is followed by a second's
        // wait.
        level->fixedUpdate(0.1f);
        EXPECT_EQ(level->getGameState() == State::Over, c.over) << c.x << ", " << c.y;
        restart();
    }
}

TEST_F(LevelTest, AFullManaBarSetsTheChargesToTheSkillKindPlusOne) {
    struct Case {
        int skill;
        float mana;
        int charges;
        const char* picture;
    } cases[] = {{0, 100, 1, "so1.png"}, {1, 250, 2, "so2.png"}, {2, 100, 3, "so3.png"},
                 {3, 100, 4, "so4.png"}, {3, 99.9f, 0, "so4.png"}};
    for (const Case& c : cases) {
        KeyValueStore::instance().setIntegerForKey("NINJA_SKILL_SELECTED", c.skill);
        startLevel(1);
        GameScene::getNinja()->setNinjaMana(c.mana);
        level->fixedUpdate(0.1f);
        EXPECT_EQ(level->getSpecialSkillCount(), c.charges) << "skill " << c.skill << " mana " << c.mana;
        EXPECT_EQ(level->getNumberSkill()->getSpriteFrameName(), c.picture);
        // The bar shows whole percent with the fraction dropped, so 99.9 reads 99, and it stops at
        // 100 for a mana of 250.
        EXPECT_EQ(level->getManaSlider()->getPercent(), c.mana >= 100 ? 100 : 99);
        restart();
    }
}

TEST_F(LevelTest, TheHealthBarShowsHealthOverTheArmoursMaximum) {
    KeyValueStore::instance().setIntegerForKey("NINJA_GIAP_SELECTED", 1);  // 300 at most
    startLevel(1);
    Ninja* hero = GameScene::getNinja();
    struct Case {
        float heath;
        int percent;
    } cases[] = {{300, 100}, {150, 50}, {100, 33}, {-20, 0}};
    for (const Case& c : cases) {
        hero->setNinjaHeath(c.heath);
        level->fixedUpdate(0.1f);
        EXPECT_EQ(level->getHeathSlider()->getPercent(), c.percent) << c.heath;
    }
    // An armour without a maximum shows an empty bar instead of dividing by zero.
    hero->setLoaiGiap(static_cast<Ninja::LoaiGiap>(9));
    hero->setNinjaHeath(50);
    level->fixedUpdate(0.1f);
    EXPECT_EQ(level->getHeathSlider()->getPercent(), 0);
}

TEST_F(LevelTest, ADeadHeroLosesTheLevelOneSecondAfterTheFirstTickThatSawHimDead) {
    startLevel(1);
    // Lets the level run for a while first, so that the death falls among ticks already under way.
    run(0.5f);
    LogCapture log;
    GameScene::getNinja()->setNinjaState(Ninja::NinjaState::Dead);
    // The tick comes every 0.1 s, so the first one to see him dead is at most 0.1 s away.
    run(0.95f);
    EXPECT_EQ(level->getGameState(), State::Playing);
    // The end comes between 1.0 s and 1.1 s after the death, depending on where the tick falls.
    // The checks at 0.95 s and 1.2 s leave room on both sides.
    run(0.25f);
    EXPECT_EQ(level->getGameState(), State::Over);
    EXPECT_TRUE(level->getDialogShown());
    // Ticks went on queueing game overs until the first one acted, so the last of them falls due
    // up to a second later.
    run(1.0f);
    // About ten were queued, one per tick; every one after the first does nothing.
    EXPECT_GE(log.count("GameOver"), 9);
    // The range allows for where the ticks fall against the one-second wait.
    EXPECT_LE(log.count("GameOver"), 12);
}

TEST_F(LevelTest, TheNextChunkIsAttachedOnlyStrictlyMoreThanFiveHundredPixelsPastTheCurrentOne) {
    startLevel(1);
    TileMap* first = level->getCurrentChunk();
    TileMap* second = level->getNextChunk();
    Ninja* hero = GameScene::getNinja();
    // Frames of dt 0: nothing moves, so the edge stays where it is.
    const float edge = first->getPositionX() + first->getMapSize().width * 32;
    // The body is moved and not the node, since each frame copies the body's place onto the node.
    // Exactly 500 pixels past the edge must not yet change the chunk.
    hero->getBody()->SetTransform(b2Vec2((edge + 500) / 32, 10), 0);
    frames(1, 0);
    EXPECT_EQ(level->getCurrentChunk(), first);
    hero->getBody()->SetTransform(b2Vec2((edge + 501) / 32, 10), 0);
    frames(1, 0);
    EXPECT_EQ(level->getCurrentChunk(), second);
    EXPECT_NE(level->getNextChunk(), nullptr);
    // The old next chunk has moved up to be the current one, so a further one must have been
    // fetched to take its place, and the chunk left behind is hidden.
    EXPECT_NE(level->getNextChunk(), second);
    EXPECT_FALSE(first->isVisible());
}

TEST_F(LevelTest, APausedLevelStepsNoWorldRunsNoTickAndCountsNoCooldown) {
    startLevel(1);
    run(0.2f);
    Ninja* hero = GameScene::getNinja();
    EventDispatcher::instance().queueKey(KeyCode::Escape, true);
    EventDispatcher::instance().queueKey(KeyCode::Escape, false);
    // The key is handled before the level's update, so this frame is already a paused one and adds
    // nothing to the 0.2 s checked at the end.
    frames(1);
    ASSERT_EQ(level->getGameState(), State::Paused);
    const b2Vec2 at = hero->getBody()->GetPosition();
    const float cooldown = level->getTimeCountSkill();
    const int bar = level->getHeathSlider()->getPercent();
    // Changes what the health bar would show, so a tick that ran during the pause would give
    // itself away.
    hero->setNinjaHeath(20);
    run(1.0f);
    EXPECT_EQ(hero->getBody()->GetPosition(), at);
    EXPECT_FLOAT_EQ(level->getTimeCountSkill(), cooldown);
    EXPECT_EQ(level->getHeathSlider()->getPercent(), bar);
    // The scene controller's clock stands still too, so a pause does not bring the boss any
    // nearer.
    EXPECT_NEAR(level->getSceneController()->getElapsed(), 0.2f, 1e-4);
}

TEST_F(LevelTest, TheSyncMovesEveryMovingBodysNodeAndNoStaticOrNodelessBody) {
    startLevel(1);
    b2World* world = GameScene::getWorld();
    // The bodies hold plain pointers to these nodes, so the test has to keep the nodes alive
    // itself.
    RefPtr<Node> moving = Node::create(), still = Node::create();
    still->setPosition(999, 999);
    b2BodyDef def;
    def.type = b2_staticBody;
    // Were static bodies synced, the still node would be moved from (999, 999) to (32, 32).
    def.position.Set(1, 1);
    def.userData.pointer = reinterpret_cast<uintptr_t>(still.get());
    world->CreateBody(&def);
    def.type = b2_kinematicBody;
    // A moving body without a node. The sync has to pass over it and still reach the body made
    // after it.
    def.userData.pointer = 0;
    world->CreateBody(&def);
    def.position.Set(2, 3);
    def.angle = 0.5f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(moving.get());
    world->CreateBody(&def);
    frames(1, 0);
    expectAt(moving.get(), 64, 96);
    // Box2D turns counterclockwise in radians, nodes clockwise in degrees, so 0.5 becomes about
    // -28.65. The position goes from (2, 3) m to (64, 96) pixels.
    EXPECT_FLOAT_EQ(moving->getRotation(), -(0.5f * 57.29578f));
    expectAt(still.get(), 999, 999);
    testenv::resetEngine();  // the world goes before the nodes its bodies point to
}

TEST_F(LevelTest, TheGoldLabelShowsTheSavedGoldPlusWhatTheLevelCollects) {
    startLevel(1);
    EXPECT_EQ(level->getLabelScore()->getString(), "50");
    GameScene::updateScoreText(1);
    // The fraction is dropped: 2.7 adds 2, so 50 + 1 + 2 gives 53, of which the level's own count
    // holds 3.
    GameScene::updateScoreText(2.7f);
    EXPECT_EQ(level->getLabelScore()->getString(), "53");
    EXPECT_EQ(GameScene::getNinja()->getNinjaScore(), 53);
    EXPECT_EQ(level->getMoneyInLevel(), 3);
    // Gold saved at the int limit stays there instead of wrapping.
    GameScene::getNinja()->setNinjaScore(INT_MAX);
    GameScene::updateScoreText(1);
    EXPECT_EQ(level->getLabelScore()->getString(), "2147483647");
    EXPECT_EQ(GameScene::getNinja()->getNinjaScore(), INT_MAX);
}

TEST_F(LevelTest, LeavingTheLevelDestroysItsWorldAndSilencesIt) {
    startLevel(3);
    // Keeps the layer alive beyond its scene, which lets the test see the two stages apart: the
    // world goes on leaving, the instance only when the layer is released.
    RefPtr<GameScene> held = level;
    LogCapture log;
    // Forgets the calls made while the level was set up, so the stops found below belong to the
    // leaving.
    audio->clear();
    Director::getInstance()->replaceScene(Scene::create());
    // replaceScene only announces the new scene; the switch happens as this frame runs.
    frames(1);
    EXPECT_TRUE(log.has("Exit GameScene and Destroy World"));
    EXPECT_EQ(GameScene::getWorld(), nullptr);
    EXPECT_EQ(GameScene::getInstance(), held.get());
    bool musicStopped = false, effectsStopped = false;
    for (const auto& c : audio->calls()) {
        musicStopped |= c.name == "stopBackgroundMusic" && c.releaseData;
        effectsStopped |= c.name == "stopAllEffects";
    }
    // The audio components go with the hero and the layer, once the layer is released.
    held = nullptr;
    // The recording is searched again from its start because the stops may come at either stage.
    // The flags only ever turn true, so reading a call twice does no harm.
    for (const auto& c : audio->calls()) {
        musicStopped |= c.name == "stopBackgroundMusic" && c.releaseData;
        effectsStopped |= c.name == "stopAllEffects";
    }
    EXPECT_TRUE(musicStopped);
    EXPECT_TRUE(effectsStopped);
    EXPECT_EQ(GameScene::getInstance(), nullptr);
}

TEST_F(LevelTest, ALevelThatNeverEntersIsDestroyedWithItsWorld) {
    GameScene::createScene(1);
    EXPECT_NE(GameScene::getWorld(), nullptr);
    // Nothing has run or kept the scene, so emptying the pool frees it and its layer. The world
    // must then go through the layer's destruction, as there was no leaving to do it.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(GameScene::getInstance(), nullptr);
    EXPECT_EQ(GameScene::getWorld(), nullptr);
}

TEST_F(LevelTest, ALevelWithOneChunkKeepsRunningOnItAndOneWithNoneIsLostByTheFall) {
    // Map 1's chunks from a folder that holds only its chunk 2, then from one with none.
    AssetLocator::instance().setRoot(testenv::fixture("gameplay/levels/one-chunk"));
    // Without the launch's search paths the chunks are looked for in this folder alone, and the
    // full pack cannot fill the gaps.
    AssetLocator::instance().setSearchPaths({});
    startLevel(1);  // a single chunk: no next one
    TileMap* only = level->getCurrentChunk();
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(level->getNextChunk(), nullptr);
    // 200 is in metres, 6400 pixels to the right. With no next chunk to attach, the current one
    // must stay in place and not be dropped.
    GameScene::getNinja()->getBody()->SetTransform(b2Vec2(200, 10), 0);
    frames(3, 0);
    EXPECT_EQ(level->getCurrentChunk(), only);
    EXPECT_EQ(level->getGameState(), State::Playing);

    restart();
    AssetLocator::instance().setRoot(testenv::fixture("gameplay/levels"));
    AssetLocator::instance().setSearchPaths({});
    startLevel(1);  // no chunk at all: nothing to stand on
    EXPECT_EQ(level->getCurrentChunk(), nullptr);
    EXPECT_EQ(level->getNextChunk(), nullptr);
    // From y 500 to below -50 is about 17.2 m, which takes some 1.9 s at 10 m/s², so three seconds
    // are ample for the fall to end the level.
    run(3.0f);
    EXPECT_EQ(level->getGameState(), State::Over);
}

// Only maps 1..7 exist: a level asked for with any other number (no caller does, but the
// loading screen's level is an int) is map 1's, ground and all, not a fall into nothing.
TEST_F(LevelTest, ALevelBuiltForAMapOutsideOneToSevenBuildsMapOne) {
    // The nearest numbers on both sides of 1 to 7, a negative one and the largest int.
    for (int map : {0, 8, -3, INT_MAX}) {
        SCOPED_TRACE(map);
        // Must exist before the level is built, since the line about the bad map is written while
        // it is.
        LogCapture log;
        startLevel(map);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->getCurrentLevel(), 1);
        EXPECT_EQ(log.countContaining(formatString("map %d", map)), 1) << "one line naming the bad map";
        ASSERT_NE(level->getCurrentChunk(), nullptr);
        EXPECT_EQ(level->getCurrentChunk()->getFileName(), "map1/map1_1.tmx");
        ASSERT_NE(level->getNextChunk(), nullptr);
        // Longer than the 1.9 s or so in which a hero without ground would be lost, so still
        // playing proves that something holds him.
        run(2.0f);
        EXPECT_EQ(level->getGameState(), State::Playing) << "the hero runs on map 1's ground";
        restart();
    }
}
