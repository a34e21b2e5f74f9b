/*
 * Runs a level in two phases from one per-frame update: first a clock that adds up play time, then
 * a watch on the boss that the clock brought. The bossAdded flag switches between them, and boss
 * stays null until addBoss has made one. The map's number picks the boss, and with the hero's
 * level sets its difficulty.
 */
#include "game/gameplay/SceneController.h"

#include <cstdint>

#include "engine/base/Log.h"
#include "game/gameplay/BossController.h"
#include "game/gameplay/GameScene.h"
#include "game/gameplay/MapManager.h"
#include "game/gameplay/Monster.h"
#include "game/gameplay/Ninja.h"
#include "game/shell/SoundManager.h"

namespace {
constexpr float kBossTime = 90.0f;  // seconds of play before the boss, on every map
}

SceneController* SceneController::create() {
    auto* c = new SceneController();
    if (!c->init()) {
        delete c;
        return nullptr;
    }
    c->autorelease();
    return c;
}

SceneController::SceneController() { setName("SceneController"); }

SceneController::~SceneController() = default;

bool SceneController::init() {
    if (!Component::init()) return false;
    bossAdded = false;
    const int map = MapManager::getCurrentMap();
    // A map outside 1 to 7 is only logged and init still succeeds; addBoss checks the range again
    // for itself.
    if (map < 1 || map > 7) engine::log("current map = %d", map);
    bossTime = kBossTime;
    return true;
}

void SceneController::update(float dt) {
    auto* level = dynamic_cast<GameScene*>(getOwner());
    if (!level || level->getGameState() != GameScene::GameState::Playing) return;
    if (!bossAdded) {
        elapsed += dt;
        if (elapsed > bossTime) {
            addBoss(level->getCurrentLevel());
            elapsed = 0;
            // Set whatever addBoss managed to do, so the warning sounds once and the attempt is
            // not repeated.
            bossAdded = true;
        }
        return;
    }
    // Every frame until the level stops playing; the win takes effect once.
    if (boss && boss->getMonsterStates() == Monster::MonsterStates::Die) level->gameWin();
}

void SceneController::addBoss(int level) {
    SoundManager::bossWarning();
    auto* owner = getOwner();
    if (!owner || level < 1 || level > 7) return;
    auto* hero = dynamic_cast<Ninja*>(owner->getChildByTag(1));
    // Without a Ninja under tag 1 the difficulty is worked out for a level 1 hero.
    const int64_t heroLevel = hero ? hero->getNinjaLevel() : 1;
    // The boss of map k is name k - 1.
    boss = Monster::createMonsterWithName(static_cast<Monster::MonsterName>(level - 1), GameScene::getWorld(),
                                          Monster::levelDifference(heroLevel, level));
    if (!boss) return;
    owner->addChild(boss.get(), 10);
    boss->playRunAnimation();
    boss->addComponent(BossController::create());
}
