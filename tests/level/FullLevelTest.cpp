// Whole levels of every map with the stand-in pack: about two minutes of scripted play
// (jumps, throws and the skill button), then a loss or a win, through the conversation
// to the hand-over. Every run must see no missing frame, no body work asked for inside
// the world step (Box2D would abort the process), its closing conversation, and the
// level's gold credited to the profile exactly once.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/services/KeyValueStore.h"
#include "game/gameplay/MapManager.h"
#include "game/gameplay/Monster.h"
#include "game/gameplay/Ninja.h"
#include "game/gameplay/SceneController.h"
#include "game/shell/LoadScene.h"

using namespace engine;
using leveltest::LevelTest;
using State = GameScene::GameState;

namespace {

const Vec2 kJump(150, 300), kThrow(700, 300), kSkill(880, 120), kNext(830, 95);

int savedGold() { return Ninja::createWithWorld(nullptr)->getRealGold(); }

void tapNow(const Vec2& p, int id) {
    EventDispatcher::instance().queueTouch(id, TouchPhase::Began, p);
    EventDispatcher::instance().queueTouch(id, TouchPhase::Ended, p);
}

class FullLevel : public LevelTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        log = std::make_unique<LogCapture>();
    }
    void TearDown() override {
        log.reset();
        LevelTest::TearDown();
    }

    // One frame of the scripted player: a jump every 0.6 s, a throw every 0.15 s, the
    // skill whenever a charge is there.
    void play(int frame) {
        if (frame % 36 == 0) tapNow(kJump, 1);
        if (frame % 9 == 4) tapNow(kThrow, 2);
        if (frame % 30 == 15 && level->getSpecialSkillCount() > 0) tapNow(kSkill, 3);
        frames(1);
        if (level->getGameState() == State::Playing) goldWhilePlaying = GameScene::getNinja()->getNinjaScore();
    }
    // Keeps the hero in play for a run that is to be won: back on his feet above the
    // ground when he has fallen or been carried off, and his health topped up.
    void keepInPlay() {
        Ninja* hero = GameScene::getNinja();
        if (hero->getPositionY() < 150 || hero->getPositionX() < 120) {
            hero->getBody()->SetTransform(b2Vec2(200.0f / 32, 450.0f / 32), 0);
            hero->getBody()->SetLinearVelocity(b2Vec2(0, 0));
        }
        hero->setNinjaHeath(hero->getHeathIndexByArmor(hero->getLoaiGiap()));
    }
    // Steps through the conversation with its next button until it hands over.
    void finishConversation() {
        for (int i = 0; i < 20 && !Director::getInstance()->getPendingScene(); ++i) {
            tapNow(kNext, 4);
            frames(1);
            if (Director::getInstance()->getRunningScene()->getChildByTag(LoadScene::LOAD_LAYER_TAG)) return;
        }
        frames(1);
    }
    void expectCleanRun() {
        EXPECT_EQ(warningCount(WarningKind::MissingFrame), 0);
        for (const std::string& line : log->lines())
            if (line.rfind("[engine]", 0) == 0) ADD_FAILURE() << line;
        EXPECT_EQ(log->countContaining("inside the world step"), 0);
        EXPECT_EQ(log->countContaining("the world is stepping"), 0);
    }

    std::unique_ptr<LogCapture> log;
    int goldWhilePlaying = 0;
};

}  // namespace

TEST_P(FullLevel, ALostLevelEndsInTheLoseConversationWithItsGoldCreditedOnce) {
    const int map = GetParam();
    startLevel(map);
    int frame = 0;
    for (; frame < 60 * 120 && level->getGameState() == State::Playing; ++frame) play(frame);
    if (level->getGameState() == State::Playing) {
        // Still standing after two minutes: a boss projectile's worth of damage ends it.
        GameScene::getNinja()->collisionAmKhiMonster(1e6f);
        for (int i = 0; i < 90 && level->getGameState() == State::Playing; ++i) play(frame++);
    }
    ASSERT_EQ(level->getGameState(), State::Over) << "map " << map;
    ASSERT_NE(level->getDialogGame(), nullptr);
    EXPECT_EQ(level->getDialogGame()->getDialogType(), Dialogue::DialogType::Lose);
    EXPECT_EQ(GameScene::getNinja()->getNinjaState(), Ninja::NinjaState::Dead);
    EXPECT_EQ(savedGold(), goldWhilePlaying);
    EXPECT_EQ(log->count("GameOver") >= 1, true);
    run(2.0f);  // the later game-over calls find the level over
    EXPECT_EQ(savedGold(), goldWhilePlaying);
    finishConversation();
    EXPECT_EQ(GameScene::getInstance(), nullptr);  // the level went with its scene
    EXPECT_EQ(savedGold(), goldWhilePlaying);
    EXPECT_EQ(MapManager::getCurrentMap(), 1);
    expectCleanRun();
}

TEST_P(FullLevel, AWonLevelEndsInItsConversationWithItsGoldCreditedOnceAndTheNextMapUnlocked) {
    const int map = GetParam();
    KeyValueStore::instance().setIntegerForKey("CURRENT_MAP", map);
    KeyValueStore::instance().setIntegerForKey("NINJA_GIAP", 3);
    KeyValueStore::instance().setIntegerForKey("NINJA_GIAP_SELECTED", 3);
    startLevel(map);
    SceneController* clock = level->getSceneController();
    int frame = 0;
    for (; frame < 60 * 95 && level->getGameState() == State::Playing; ++frame) {
        keepInPlay();
        play(frame);
    }
    ASSERT_EQ(level->getGameState(), State::Playing) << "map " << map;
    Monster* boss = clock->getBoss();
    ASSERT_NE(boss, nullptr) << "no boss after 95 s on map " << map;
    EXPECT_EQ(static_cast<int>(boss->getMonsterName()), map - 1);
    // Bring the boss down the way a weapon would.
    boss->hitMonster(boss->getHeathIndex());
    for (int i = 0; i < 60 * 8 && level->getGameState() == State::Playing; ++i) {
        keepInPlay();
        play(frame++);
    }
    ASSERT_EQ(level->getGameState(), State::Won) << "map " << map;
    ASSERT_NE(level->getDialogGame(), nullptr);
    EXPECT_EQ(level->getDialogGame()->getDialogType(), map == 7 ? Dialogue::DialogType::Win : Dialogue::DialogType::Pass);
    EXPECT_EQ(savedGold(), goldWhilePlaying);
    EXPECT_EQ(MapManager::getCurrentMap(), map < 7 ? map + 1 : 7);
    run(7.0f);  // the queued win steps run out
    EXPECT_EQ(savedGold(), goldWhilePlaying);
    finishConversation();
    EXPECT_EQ(GameScene::getInstance(), nullptr);
    EXPECT_EQ(savedGold(), goldWhilePlaying);
    expectCleanRun();
}

INSTANTIATE_TEST_SUITE_P(Maps, FullLevel, ::testing::Range(1, 8));
