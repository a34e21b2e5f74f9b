// The pick-ups and the hero's throw inside a real level with the stand-in pack: where the
// collected pick-ups fly lies on the level's own counters, and a throw makes one weapon
// that flies off and takes its body with it.
#include <gtest/gtest.h>

#include <vector>

#include "LevelFixture.h"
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
