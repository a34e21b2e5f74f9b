// The pick-ups and the hero's throw inside a real level with the stand-in pack: where the
// collected pick-ups fly lies on the level's own counters, and a throw makes one weapon
// that flies off and takes its body with it; a dropped coin rolls to the hero, is counted
// and flies to the gold counter.
#include <gtest/gtest.h>

#include <vector>

#include "LevelFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/AmKhi.h"
#include "game/gameplay/Coin.h"
#include "game/gameplay/Ninja.h"

using engine::Vec2;

namespace {

class PickUpsInLevel : public leveltest::LevelTest {};

template <class T>
std::vector<T*> childrenOf(engine::Node* parent) {
    std::vector<T*> out;
    for (engine::Node* c : parent->getChildren())
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

}  // namespace

TEST_F(PickUpsInLevel, CollectedPickUpsFlyToTheLevelsOwnCounters) {
    ASSERT_NE(startLevel(1), nullptr);
    engine::Sprite* coinIcon = nullptr;
    for (engine::Sprite* s : childrenOf<engine::Sprite>(level))
        if (s->getSpriteFrameName() == "xu.png") coinIcon = s;
    ASSERT_NE(coinIcon, nullptr);
    EXPECT_EQ(Coin::flightTarget(Coin::LoaiCoin::Gold), coinIcon->getPosition()) << "the coin icon";
    const Vec2 mana = level->getManaSlider()->getPosition();
    EXPECT_EQ(Coin::flightTarget(Coin::LoaiCoin::Mana), Vec2(mana.x, mana.y - 10)) << "just below the bar's centre";
    const Vec2 health = level->getHeathSlider()->getPosition();
    EXPECT_EQ(Coin::flightTarget(Coin::LoaiCoin::Mau), Vec2(health.x - 40, health.y)) << "the bar's left end";
}

TEST_F(PickUpsInLevel, ATouchOnTheRightHalfThrowsOneWeaponThatFliesOffWithItsBody) {
    ASSERT_NE(startLevel(1), nullptr);
    keepHeroAfloat();
    run(0.2f);  // the creation's cooldown has run out; no monster yet
    Ninja* hero = GameScene::getNinja();
    b2World* world = GameScene::getWorld();
    const int bodies = world->GetBodyCount();
    const int fired = timesPlayed("fire.mp3");

    tap(Vec2(700, 300));
    const auto weapons = childrenOf<AmKhi>(level);
    ASSERT_EQ(weapons.size(), 1u);
    EXPECT_GT(weapons.front()->getPositionX(), hero->getPositionX());
    EXPECT_EQ(timesPlayed("fire.mp3"), fired + 1);
    EXPECT_EQ(world->GetBodyCount(), bodies + 1);

    run(0.5f);  // 1600 px/s: past x 950 well within that
    EXPECT_TRUE(childrenOf<AmKhi>(level).empty());
    EXPECT_EQ(world->GetBodyCount(), bodies) << "the weapon destroyed its own body";
}

TEST_F(PickUpsInLevel, ADroppedCoinReachesTheHeroIsCountedOnceAndFliesToTheGoldCounter) {
    ASSERT_NE(startLevel(1), nullptr);
    keepHeroAfloat();
    run(0.1f);
    b2World* world = GameScene::getWorld();
    const int bodies = world->GetBodyCount();
    // Dropped as a dying monster drops it, 150 px in front of the hero.
    engine::RefPtr<Coin> coin(Coin::createCoin(Coin::LoaiCoin::Gold, world));
    level->addChild(coin.get(), 10);
    coin->getBody()->SetTransform(b2Vec2(350.0f / 32, 400.0f / 32), 0);
    coin->setLastCoinState(Coin::CoinAction::No);
    coin->setCoinState(Coin::CoinAction::Xoay);

    for (int i = 0; i < 60 && coin->getCoinState() != Coin::CoinAction::No; ++i) frames(1);
    ASSERT_EQ(coin->getCoinState(), Coin::CoinAction::No) << "launched left at 12 m/s, it met the hero";
    EXPECT_EQ(coin->getBody(), nullptr);
    EXPECT_EQ(world->GetBodyCount(), bodies);
    EXPECT_EQ(level->getLabelScore()->getString(), "51");
    EXPECT_EQ(level->getMoneyInLevel(), 1);
    EXPECT_EQ(timesPlayed("coin.mp3"), 1);

    run(0.95f);
    EXPECT_EQ(coin->getParent(), level) << "still on its way";
    run(0.1f);
    EXPECT_EQ(coin->getParent(), nullptr);
    EXPECT_EQ(coin->getPosition(), Vec2(295, 512));
    EXPECT_EQ(level->getMoneyInLevel(), 1) << "counted once";
}
