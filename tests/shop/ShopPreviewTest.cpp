// The preview of one item, through the real profile on an in-memory store: picture, stat
// and price at the boundaries of ownership and stars, the star row, the skill badge, the
// buy button, the equipped views, and equipping by previewing.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/gameplay/Ninja.h"
#include "game/shop/ShopCatalogue.h"
#include "game/shop/ShopState.h"

using namespace shoptest;

namespace {

// Marks the help as shown; call it after a new store is put in place and before open().
void storeHelpShown() { engine::KeyValueStore::instance().setBoolForKey("ShowHelp", true); }

// Reads the slots from 1 to 5, left as the shop numbers them, so that a whole row can be compared
// at once.
std::vector<std::string> starRow(ShopScene* shop) {
    std::vector<std::string> row;
    for (int i = 1; i <= 5; ++i) row.push_back(shop->getSpStar(i)->getSpriteFrameName());
    return row;
}

std::vector<std::string> row(const char* a, const char* b, const char* c, const char* d, const char* e) {
    return {a, b, c, d, e};
}

// The picture of a slot without a star.
const char* kEmpty = "Sao_.png";

}  // namespace

// Previews one item per case and compares all that the preview shows. The stats grow with the
// stars of the last kind in each group: weapon 5 gives 35 plus 3 a star (77 at 14), armour 3 gives
// 500 plus 20 a star (640 at 7) and skill 3 gives 80 plus 10 a star (190 at 11).
TEST_F(ShopTest, PreviewShowsPictureStatPriceStarsAndBuyButtonAtTheBoundaries) {
    struct Case {
        const char* what;
        Profile profile;
        int index;
        const char* picture;
        const char* stat;
        const char* price;
        // True for the next item to buy and for an owned last kind below 15 stars; false for other
        // owned items and for those not yet within reach.
        bool buy;
        // True for the last kind of each group (5, 8 and 11), even before it is owned.
        bool stars;  // the star row shows
        std::vector<std::string> row;
        const char* badge;  // null: hidden
    };
    // The three colours stand for stars 1 to 5, 6 to 10 and 11 to 15. A row shows the current
    // block alone: 7 stars are two of the second colour, not five and two.
    const char* Y = "Sao.png";
    const char* R = "Sao_do.png";
    const char* P = "Sao_tim.png";
    const Case cases[] = {
        {"weapon 5 next to buy", {.maxWeapon = 4, .weapon = 4}, 5, "fitieu5khoa.png", "Attack: 35", "Gold: 1000", true,
         true, row(kEmpty, kEmpty, kEmpty, kEmpty, kEmpty), nullptr},
        {"weapon 5 owned, no star", {.maxWeapon = 5, .weapon = 5}, 5, "fitieu5.png", "Attack: 35", "Gold: 500", true,
         true, row(kEmpty, kEmpty, kEmpty, kEmpty, kEmpty), nullptr},
        {"weapon 5 at 5 stars", {.maxWeapon = 5, .weapon = 5, .weaponStars = 5}, 5, "fitieu5.png", "Attack: 50",
         "Gold: 500", true, true, row(Y, Y, Y, Y, Y), nullptr},
        {"weapon 5 at 14 stars", {.maxWeapon = 5, .weapon = 5, .weaponStars = 14}, 5, "fitieu5.png", "Attack: 77",
         "Gold: 500", true, true, row(P, P, P, P, kEmpty), nullptr},
        {"weapon 5 at 15 stars", {.maxWeapon = 5, .weapon = 5, .weaponStars = 15}, 5, "fitieu5.png", "Attack: 80",
         "Gold: 500", false, true, row(P, P, P, P, P), nullptr},
        {"weapon 3 not yet", {.maxWeapon = 1, .weapon = 1}, 3, "fitieu3an.png", "Attack: 25", "Gold: 300", false, false,
         {}, nullptr},
        {"weapon 2 owned", {.maxWeapon = 4, .weapon = 4}, 2, "fitieu2.png", "Attack: 20", "Gold: 100", false, false, {},
         nullptr},
        {"armour 3 at 7 stars", {.maxArmour = 3, .armour = 3, .armourStars = 7}, 8, "aogiap3.png", "Heath: 640",
         "Gold: 500", true, true, row(R, R, kEmpty, kEmpty, kEmpty), nullptr},
        {"armour 3 next to buy at 6 stars", {.maxArmour = 2, .armourStars = 6}, 8, "aogiap3khoa.png", "Heath: 620",
         "Gold: 500", true, true, row(R, kEmpty, kEmpty, kEmpty, kEmpty), nullptr},
        {"armour 1 next to buy", {}, 6, "aogiap1khoa.png", "Heath: 300", "Gold: 200", true, false, {}, nullptr},
        {"skill 1 owned", {.maxSkill = 1, .skill = 1}, 9, "Skill4hien.png", "Attack: 60", "Gold: 500", false, false, {},
         "so2.png"},
        {"skill 2 with nothing owned", {}, 10, "Skill3an.png", "Attack: 70", "Gold: 1500", false, false, {}, "so3.png"},
        {"skill 3 next to buy", {.maxSkill = 2, .skill = 2}, 11, "Skill2khoa.png", "Attack: 80", "Gold: 3000", true, true,
         row(kEmpty, kEmpty, kEmpty, kEmpty, kEmpty), "so4.png"},
        {"skill 3 at 11 stars", {.maxSkill = 3, .skill = 3, .skillStars = 11}, 11, "Skill2hien.png", "Attack: 190",
         "Gold: 1000", true, true, row(P, kEmpty, kEmpty, kEmpty, kEmpty), "so4.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each case, since the fields a profile leaves at -1 are not written and
        // would otherwise keep the values of the case before.
        engine::KeyValueStore::setInstance(std::make_unique<engine::MemoryKeyValueStore>());
        storeHelpShown();
        save(c.profile);
        open();
        shop->changeSelectedItem(c.index);
        EXPECT_EQ(picture(shop->getBtnSelectedItem()), c.picture);
        EXPECT_EQ(shop->getBtnSelectedItem()->getPressedPictureName(), c.picture);
        EXPECT_EQ(shop->getLbItemStat()->getString(), c.stat);
        EXPECT_EQ(shop->getLbItemPrice()->getString(), c.price);
        EXPECT_EQ(shop->getBtnUpdate()->isVisible(), c.buy);
        EXPECT_EQ(shop->getBtnSelectedItem()->getTag(), c.index);
        EXPECT_EQ(shop->getSpStar(1)->isVisible(), c.stars);
        if (c.stars) {
            EXPECT_EQ(starRow(shop), c.row);
            // The stat label sits lower when the star row shows; without stars it moves up from
            // 153 to 165, with the price at 140.
            EXPECT_EQ(shop->getLbItemStat()->getPosition(), engine::Vec2(235, 153));
        } else {
            EXPECT_EQ(shop->getLbItemStat()->getPosition(), engine::Vec2(235, 165));
            EXPECT_EQ(shop->getLbItemPrice()->getPosition(), engine::Vec2(235, 140));
        }
        // The badge belongs to the skills, and its number is one above that of the skill: skill 1
        // shows so2 and skill 3 shows so4, since so1 is the free skill's.
        EXPECT_EQ(shop->getSpSkillNumber()->isVisible(), c.badge != nullptr);
        if (c.badge) {
            EXPECT_EQ(shop->getSpSkillNumber()->getSpriteFrameName(), c.badge);
        }
    }
}

// Checks the picture function by itself, without a shop. For 1 to 15 stars the number of filled
// slots is (stars - 1) % 5 + 1: 10 stars fill five, 11 start again at one in the next colour.
// Values outside that range, here 16 and -1, give an empty row.
TEST(ShopCatalogue, StarRowColoursABlockOfFiveStars) {
    struct Case {
        int stars;
        const char* filled;
        int count;
    };
    const Case cases[] = {{0, nullptr, 0},       {1, "Sao.png", 1},     {5, "Sao.png", 5},      {6, "Sao_do.png", 1},
                          {10, "Sao_do.png", 5}, {11, "Sao_tim.png", 1}, {15, "Sao_tim.png", 5}, {16, nullptr, 0},
                          {-1, nullptr, 0}};
    for (const Case& c : cases)
        for (int slot = 1; slot <= 5; ++slot)
            EXPECT_EQ(shopStarPicture(c.stars, slot), slot <= c.count ? c.filled : "Sao_.png")
                << c.stars << " stars, slot " << slot;
}

// Touching an owned item is enough to wear it: the hero, the store and the equipped view must all
// change together. An item that is not owned yet is previewed without touching any of the three.
TEST_F(ShopTest, PreviewingAnOwnedItemEquipsItAndStoresTheChoice) {
    storeHelpShown();
    save({.maxWeapon = 4, .maxArmour = 3, .maxSkill = 2, .weapon = 4, .armour = 3, .skill = 2});
    open();
    tap(shop->getBtnGiap(1));
    EXPECT_EQ(shop::ninja_shop->getLoaiGiap(), Ninja::LoaiGiap::Giap1);
    EXPECT_EQ(engine::KeyValueStore::instance().getIntegerForKey("NINJA_GIAP_SELECTED", -1), 1);
    EXPECT_EQ(picture(shop->getBtnGiapHienTai()), "aogiap1.png");
    // The hero's new clothes are checked on its running animation, so a frame has to pass before
    // the sprite's frame name is read.
    frames(1);
    EXPECT_EQ(shop::ninja_shop->getSpriteFrameName().rfind("Ninja2Run", 0), 0u) << "the hero wears armour 1";

    tap(shop->getBtnPhiTieu(2));
    EXPECT_EQ(shop::ninja_shop->getLoaiAmKhi(), AmKhi::LoaiAmKhi::PhiTieu2);
    EXPECT_EQ(picture(shop->getBtnVuKhiHienTai()), "fitieu2.png");
    tap(shop->getBtnPhiTieu(5));  // next to buy: nothing is equipped
    EXPECT_EQ(shop::ninja_shop->getLoaiAmKhi(), AmKhi::LoaiAmKhi::PhiTieu2);
    // The stored choice must still be weapon 2, or the next start would load a weapon that the
    // player does not own.
    EXPECT_EQ(engine::KeyValueStore::instance().getIntegerForKey("NINJA_AMKHI_SELECTED", -1), 2);
    tap(shop->getBtnSkill(1));
    EXPECT_EQ(shop::ninja_shop->getLoaiSkill(), SpecialSkill::LoaiSpecialSkill::Lightning);
    EXPECT_EQ(picture(shop->getBtnSkillHienTai()), "Skill4hien.png");
}

// Indices -1, -2 and -3 ask for the view of the equipped weapon, armour and skill. The case
// numbers show what a view adds to a plain preview: it offers an upgrade for armour 3 and skill 3
// below 15 stars, and none for a lower or free kind.
TEST_F(ShopTest, EquippedViewsShowTheEquippedKindAndOnlyTheLastKindsOfferAnUpgrade) {
    struct Case {
        const char* what;
        Profile profile;
        int index;
        const char* picture;
        const char* stat;
        const char* price;
        const char* sound;  // null: none
        bool buy;
        // The last kinds set their own tag (5, 8 or 11), which the buy button needs in order to
        // upgrade them. With weapon 3 equipped the tag stays 4, the item suggested on opening.
        int tag;  // the tag after the view (the suggestion's index when the view leaves it)
        const char* badge;
    };
    const Case cases[] = {
        {"free weapon", {}, -1, "fitieu0.png", "Attack: 10", "Gold: 50", "fire.mp3", false, 1, nullptr},
        {"weapon 3", {.maxWeapon = 3, .weapon = 3}, -1, "fitieu3.png", "Attack: 25", "Gold: 300", "fire.mp3", false, 4,
         nullptr},
        {"weapon 5 at 15 stars", {.maxWeapon = 5, .weapon = 5, .weaponStars = 15}, -1, "fitieu5.png", "Attack: 80",
         "Gold: 500", "fire.mp3", false, 5, nullptr},
        {"free armour", {}, -2, "aogiap0.png", "Heath: 200", "Gold: 10", nullptr, false, 1, nullptr},
        {"armour 3 at 2 stars", {.maxArmour = 3, .armour = 3, .armourStars = 2}, -2, "aogiap3.png", "Heath: 540",
         "Gold: 500", nullptr, true, 8, nullptr},
        {"free skill", {}, -3, "Skill1hien.png", "Attack: 50", "Gold: 10", "skill.mp3", false, 1, "so1.png"},
        {"skill 2", {.maxSkill = 2, .skill = 2}, -3, "Skill3hien.png", "Attack: 70", "Gold: 1500", "skill3.mp3", false, 1,
         "so3.png"},
        {"skill 3 at 4 stars", {.maxSkill = 3, .skill = 3, .skillStars = 4}, -3, "Skill2hien.png", "Attack: 120",
         "Gold: 1000", "skill4.mp3", true, 11, "so4.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::KeyValueStore::setInstance(std::make_unique<engine::MemoryKeyValueStore>());
        storeHelpShown();
        save(c.profile);
        open();
        // Opening the shop previews an item as well, so earlier sounds are dropped and the list
        // below holds just those of the view.
        audio->clear();
        shop->changeSelectedItem(c.index);
        EXPECT_EQ(picture(shop->getBtnSelectedItem()), c.picture);
        EXPECT_EQ(shop->getLbItemStat()->getString(), c.stat);
        EXPECT_EQ(shop->getLbItemPrice()->getString(), c.price);
        EXPECT_EQ(audio->playedEffects(), c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
        EXPECT_EQ(shop->getBtnUpdate()->isVisible(), c.buy);
        EXPECT_EQ(shop->getBtnSelectedItem()->getTag(), c.tag);
        EXPECT_EQ(shop->getSpSkillNumber()->isVisible(), c.badge != nullptr);
        if (c.badge) {
            EXPECT_EQ(shop->getSpSkillNumber()->getSpriteFrameName(), c.badge);
        }
    }
}

// Follows the equipped view through to a purchase: the view must set tag 11, or the buy button
// would act on another item. The star costs 1000 of the 1200 gold, and the fifth star raises the
// attack from 120 to 130.
TEST_F(ShopTest, TheEquippedSkillViewOfSkillThreeUpgradesIt) {
    storeHelpShown();
    save({.gold = 1200, .maxSkill = 3, .skill = 3, .skillStars = 4});
    open();
    tap(shop->getBtnSkillHienTai());
    ASSERT_EQ(shop->getBtnSelectedItem()->getTag(), 11);
    tap(shop->getBtnUpdate());
    EXPECT_EQ(shop::ninja_shop->getStarSkill(), 5);
    EXPECT_EQ(gold(), 200);
    EXPECT_EQ(shop->getLbItemStat()->getString(), "Attack: 130");
    EXPECT_EQ(timesPlayed("updatestar.mp3"), 1);
}

TEST_F(ShopTest, AHiddenBuyButtonNeverBuysWhateverItsStaleTagNames) {
    storeHelpShown();
    // 5000 gold would easily pay the 100 for weapon 2, so the hidden button is the one thing that
    // can stop the purchase.
    save({.gold = 5000, .maxWeapon = 1, .weapon = 1});
    open();
    tap(shop->getBtnPhiTieu(2));  // next to buy: tag 2 and the buy button
    ASSERT_TRUE(shop->getBtnUpdate()->isVisible());
    tap(shop->getBtnVuKhiHienTai());  // the equipped view hides it and leaves the tag
    ASSERT_EQ(shop->getBtnSelectedItem()->getTag(), 2);
    ASSERT_FALSE(shop->getBtnUpdate()->isVisible());
    audio->clear();
    tap(shop->getBtnUpdate());
    EXPECT_EQ(gold(), 5000);
    EXPECT_EQ(shop::ninja_shop->getMaxAmKhi(), 1);
    // The tap must not count as a refusal either: no sound is played and the money label does not
    // start to blink.
    EXPECT_EQ(timesPlayed("invalid.mp3"), 0);
    EXPECT_EQ(shop->getLbShopMoney()->getNumberOfRunningActions(), 0u);
}
