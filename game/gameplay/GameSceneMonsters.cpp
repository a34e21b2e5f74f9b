// Spawning: every object of a chunk's "monster" group is one spawn point, filled with a
// monster drawn from the map's spawn list, reused from the level's pool or made anew.
#include <vector>

#include "game/gameplay/GameScene.h"

namespace {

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

}  // namespace

const std::vector<int>& GameScene::getMonsterOfLevel(int map) {
    if (map < 1 || map > 7) map = 1;
    return monsterOfLevel[static_cast<size_t>(map - 1)];
}

void GameScene::setupMonster(engine::TileMap* chunk) {
    if (!chunk) return;
    // The monsters join when they are built.
}
