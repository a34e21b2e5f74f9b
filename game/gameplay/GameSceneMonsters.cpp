// Spawning: every object of a chunk's "monster" group is one spawn point, filled with a
// monster drawn from the map's spawn list, reused from the level's pool or made anew. A
// flier also brings a walking companion, unless the companion drawn is one of the
// fliers that come alone.
#include <cstdint>
#include <vector>

#include "engine/base/Random.h"
#include "engine/tilemap/TileMap.h"
#include "game/gameplay/GameScene.h"
#include "game/gameplay/Monster.h"
#include "game/gameplay/Ninja.h"
#include "game/gameplay/RunMonsterController.h"

namespace {

constexpr float kPixelsPerMetre = 32.0f;
constexpr int kMonsterZ = 10;

// Per map, the monster names its spawn points produce (rows for maps 1..7).
const std::vector<std::vector<int>> monsterOfLevel = {
    {12, 7, 18},
    {8, 9, 10},
    {11, 13, 14, 24},
    {11, 15, 22, 23},
    {16, 17, 19, 26},
    {20, 22, 15, 25},
    {16, 11, 21, 26, 19},
};

// Fliers whose drawn companion is left out: Nhen, Ong, Doi, PhuongHoangLua, RongCon.
bool comesAlone(int name) { return name == 10 || name == 18 || name == 19 || name == 25 || name == 26; }

// A non-negative draw of the system generator modulo n.
size_t drawBelow(size_t n) { return static_cast<size_t>(engine::systemRand()) % n; }

}  // namespace

const std::vector<int>& GameScene::getMonsterOfLevel(int map) {
    if (map < 1 || map > 7) map = 1;
    return monsterOfLevel[static_cast<size_t>(map - 1)];
}

void GameScene::setupMonster(engine::TileMap* chunk) {
    if (!chunk || !world) return;
    const engine::ObjectGroupInfo* group = chunk->getObjectGroup("monster");
    if (!group) return;
    const engine::ValueVector objects = group->objects;
    const engine::Vec2 at = chunk->getPosition();
    if (currentLevel < 1 || currentLevel > 7) currentLevel = 1;
    const std::vector<int>& names = getMonsterOfLevel(currentLevel);

    for (const engine::Value& object : objects) {
        const engine::ValueMap& point = object.asValueMap();
        const float x = engine::valueAt(point, "x").asFloat();
        const float y = engine::valueAt(point, "y").asFloat();
        Monster* monster = getMonsterCache(names[drawBelow(names.size())]);
        if (!monster) continue;
        monster->setTransform(engine::Vec2(at.x + x, y));
        addChild(monster, kMonsterZ);
        monster->playRunAnimation();
        if (monster->getMonsterKind() != Monster::MonsterKind::Fly) {
            monster->addComponent(RunMonsterController::create());
            continue;
        }
        // A flier starts 350 to 449 px high, keeping pace with the ground; its flight is its own.
        if (b2Body* body = monster->getBody()) {
            const float height = static_cast<float>(drawBelow(100) + 350) / kPixelsPerMetre;
            body->SetTransform(b2Vec2(body->GetPosition().x, height), 0);
            body->SetLinearVelocity(b2Vec2(-12, 0));
        }
        const int companion = names[drawBelow(names.size())];
        if (comesAlone(companion)) continue;
        Monster* walker = getMonsterCache(companion);
        if (!walker) continue;
        walker->setTransform(engine::Vec2(at.x + x + 100, y));
        addChild(walker, kMonsterZ);
        walker->playRunAnimation();
        walker->addComponent(RunMonsterController::create());
    }
}

Monster* GameScene::getMonsterCache(int name) {
    for (Monster* monster : monsterPool) {
        if (static_cast<int>(monster->getMonsterName()) != name || monster->getIsSelected()) continue;
        if (b2Body* body = monster->getBody()) body->SetEnabled(true);
        monster->setVisible(true);
        monster->setIsSelected(true);
        monster->reset();
        return monster;
    }
    const int64_t heroLevel = ninja ? ninja->getLevel() : 1;
    Monster* monster = Monster::createMonsterWithName(static_cast<Monster::MonsterName>(name), world,
                                                      Monster::levelDifference(heroLevel, currentLevel));
    if (monster) monsterPool.pushBack(monster);
    return monster;
}
