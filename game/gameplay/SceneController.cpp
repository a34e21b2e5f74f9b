#include "game/gameplay/SceneController.h"

#include "engine/base/Log.h"
#include "game/gameplay/GameScene.h"
#include "game/gameplay/MapManager.h"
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
            bossAdded = true;
        }
        return;
    }
}

void SceneController::addBoss(int) { SoundManager::bossWarning(); }
