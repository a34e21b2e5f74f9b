// The end of a monster's death: what it leaves behind, and its return to the pool.
#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/gameplay/Monster.h"

namespace {

// The pick-up kinds as the drop table names them (Coin::LoaiCoin).
constexpr int kMau = 0;
constexpr int kMana = 1;
constexpr int kGold = 2;

}  // namespace

void Monster::finishAction() {
    if (monsterStates != MonsterStates::Die) return;
    const engine::Vec2 at = getPosition();

    if (monsterKind == MonsterKind::Boss) {
        // The boss stays on the layer, showing its last death frame: the scene controller
        // watches it to end the level.
        const long long s = static_cast<long long>(scoreIndex);
        const long long d = static_cast<long long>(chenhLech);
        engine::log(" bossfinish action scoreindex = %d, chenh lech = %d", static_cast<int>(s), static_cast<int>(d));
        long long n = s - (s * d) / 7;  // a hero above the map gets fewer coins
        // A played level is at most 6 below its map, which gives fewer than 2 S coins; only a
        // damaged stored level asks for more, and it must not flood the world with bodies.
        if (n > 2 * s) {
            engine::log("bossfinish: %lld coins asked for level difference %lld, %lld dropped", n, d, 2 * s);
            n = 2 * s;
        }
        for (long long i = 0; i < n; ++i)
            dropCoin(kGold, engine::Vec2(at.x + 10.0f * static_cast<float>(i), at.y + 10.0f * static_cast<float>(i)));
        return;
    }

    const long r = engine::systemRand() % 100;
    dropCoin(r >= 95 ? kMau : r >= 90 ? kMana : kGold, at);
    if (body) returnToPool();
}

void Monster::dropCoin(int, const engine::Vec2&) {
    // The pick-ups are not part of the game yet: nothing is dropped until they are.
}
