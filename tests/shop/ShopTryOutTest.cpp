// The try-outs the shop plays on its preview hero, who has no physics world: a weapon of
// the touched kind flies off, an armour's look runs, a skill strikes; owned or not.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/gameplay/AmKhi.h"
#include "game/gameplay/Ninja.h"
#include "game/gameplay/SpecialSkill.h"
#include "game/shop/ShopState.h"

using namespace shoptest;

namespace {

template <typename T>
std::vector<T*> childrenOf(engine::Node* node) {
    std::vector<T*> found;
    for (engine::Node* child : node->getChildren())
        if (auto* t = dynamic_cast<T*>(child)) found.push_back(t);
    return found;
}

}  // namespace

TEST_F(ShopTest, WeaponButtonsAndTheEquippedViewThrowATryOutOfTheirKind) {
    engine::KeyValueStore::instance().setBoolForKey("ShowHelp", true);
    open();
    const engine::Vec2 hand(shop::ninja_shop->getPositionX() + shop::ninja_shop->getContentSize().width / 2,
                            shop::ninja_shop->getPositionY());
    tap(shop->getBtnPhiTieu(4));  // not yet buyable: the try-out runs all the same
    auto weapons = childrenOf<AmKhi>(shop);
    ASSERT_EQ(weapons.size(), 1u);
    EXPECT_EQ(weapons[0]->getAmKhiHienTai(), AmKhi::LoaiAmKhi::PhiTieu4);
    EXPECT_EQ(weapons[0]->getPosition(), hand);
    EXPECT_EQ(weapons[0]->getLocalZOrder(), 10);
    EXPECT_EQ(weapons[0]->getBody(), nullptr);

    tap(shop->getBtnVuKhiHienTai());  // the free weapon
    weapons = childrenOf<AmKhi>(shop);
    ASSERT_EQ(weapons.size(), 2u);
    EXPECT_EQ(weapons[1]->getAmKhiHienTai(), AmKhi::LoaiAmKhi::PhiTieu0);
    frames(70);  // both fly off the screen and remove themselves
    EXPECT_TRUE(childrenOf<AmKhi>(shop).empty());
}

TEST_F(ShopTest, ArmourButtonsShowTheArmoursLookAndSkillButtonsStrike) {
    engine::KeyValueStore::instance().setBoolForKey("ShowHelp", true);
    open();
    audio->clear();
    tap(shop->getBtnGiap(3));
    EXPECT_EQ(timesPlayed("groundon.mp3"), 1);
    frames(1);
    EXPECT_EQ(shop::ninja_shop->getSpriteFrameName().rfind("Ninja4Run", 0), 0u);
    EXPECT_EQ(shop::ninja_shop->getLoaiGiap(), Ninja::LoaiGiap::Giap0) << "a try-out equips nothing";

    audio->clear();
    tap(shop->getBtnSkill(2));
    EXPECT_EQ(audio->playedEffects(), std::vector<std::string>{"skill3.mp3"});
    EXPECT_TRUE(childrenOf<SpecialSkill>(shop).empty());
    frames(32);  // 0.5 s in, the skill flies
    auto skills = childrenOf<SpecialSkill>(shop);
    ASSERT_EQ(skills.size(), 1u);
    EXPECT_EQ(skills[0]->getSpecialSkillHienTai(), SpecialSkill::LoaiSpecialSkill::Fire);
    EXPECT_EQ(skills[0]->getBody(), nullptr);

    frames(30);  // the strike's end replays the run loop, which would cancel a second preview
    tap(shop->getBtnSkillHienTai());  // the equipped skill 0 strikes too
    frames(32);
    skills = childrenOf<SpecialSkill>(shop);
    ASSERT_FALSE(skills.empty());
    EXPECT_EQ(skills.back()->getSpecialSkillHienTai(), SpecialSkill::LoaiSpecialSkill::Poison);
    frames(120);
    EXPECT_TRUE(childrenOf<SpecialSkill>(shop).empty());
    EXPECT_EQ(engine::warningCountTotal(), 0);
}
