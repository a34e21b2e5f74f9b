// The end of a monster's death: what it leaves behind, and its return to the pool.
#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/gameplay/Coin.h"
#include "game/gameplay/Monster.h"

namespace {

constexpr float kPixelsPerMetre = 32.0f;
constexpr int kMau = static_cast<int>(Coin::LoaiCoin::Mau);
constexpr int kMana = static_cast<int>(Coin::LoaiCoin::Mana);
constexpr int kGold = static_cast<int>(Coin::LoaiCoin::Gold);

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

void Monster::dropCoin(int kind, const engine::Vec2& position) {
    engine::Node* parent = getParent();
    // A pick-up that no layer holds would be freed with its body still in the world.
    if (!parent) return;
    Coin* coin = Coin::createCoin(static_cast<Coin::LoaiCoin>(kind), world);
    if (!coin) return;
    parent->addChild(coin, 10);
    if (b2Body* b = coin->getBody())
        b->SetTransform(b2Vec2(position.x / kPixelsPerMetre, position.y / kPixelsPerMetre), 0);
    // A state change for its next update to play: the launch.
    coin->setLastCoinState(Coin::CoinAction::No);
    coin->setCoinState(Coin::CoinAction::Xoay);
}
