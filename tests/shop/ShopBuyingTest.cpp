// Buying and star upgrades through the real profile on an in-memory store: what follows a
// purchase and a refusal, the next preview, the first preview, the refresh of every item
// button, and the touch phases the handlers act on.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/gameplay/Ninja.h"
#include "game/shop/ShopState.h"

using namespace shoptest;
using engine::TouchPhase;

namespace {

// Looked up on each call, because freshStore replaces the instance and a kept reference would
// dangle.
engine::KeyValueStore& store() { return engine::KeyValueStore::instance(); }

// Comes before saving a profile and opening the shop, as anything written earlier goes away with
// the old store.
void freshStore(bool helpShown = true) {
    engine::KeyValueStore::setInstance(std::make_unique<engine::MemoryKeyValueStore>());
    if (helpShown) store().setBoolForKey("ShowHelp", true);
}

// Keeps the order of the sprites, so comparing the result checks their number and order as well as
// their places.
std::vector<engine::Vec2> positions(const std::vector<engine::Sprite*>& sprites) {
    std::vector<engine::Vec2> out;
    for (engine::Sprite* s : sprites) out.push_back(s->getPosition());
    return out;
}

}  // namespace

TEST_F(ShopTest, TheTutorialPurchaseOfWeaponOneSucceedsWithTheDefaultGold) {
    open();
    ASSERT_EQ(gold(), 50);  // a fresh store: no digest yet, so the gold reads 50
    tap(shop->getBtnPhiTieu(1));
    tap(shop->getBtnUpdate());

    // Weapon one costs 50, so the whole 50 is spent; the lines below check that the running shop
    // and its label agree.
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(shop::ninja_shop->getRealGold(), 0);
    EXPECT_EQ(shop->getLbShopMoney()->getString(), "0");
    // The default of -1 tells a key that was never written from one holding 0.
    EXPECT_EQ(store().getIntegerForKey("NINJA_AMKHI", -1), 1);
    EXPECT_EQ(store().getIntegerForKey("NINJA_AMKHI_SELECTED", -1), 1);
    // The bought item's button sparkles first, then the view of the equipped weapon.
    EXPECT_EQ(positions(childrenShowing(shop->getShopBackground(), "effect_up")),
              (std::vector<engine::Vec2>{shop->getBtnPhiTieu(1)->getPosition(), shop->getBtnVuKhiHienTai()->getPosition()}));
    auto puffs = childrenShowing(shop, "change");
    ASSERT_EQ(puffs.size(), 1u);
    EXPECT_EQ(puffs[0]->getPosition(), engine::Vec2(235, 380));
    EXPECT_EQ(puffs[0]->getLocalZOrder(), 1);

    // An owned kind shows its plain picture, the next one to buy the "khoa" picture, and those
    // beyond it the "an" picture.
    EXPECT_EQ(picture(shop->getBtnPhiTieu(1)), "fitieu1.png");
    EXPECT_EQ(picture(shop->getBtnPhiTieu(2)), "fitieu2khoa.png");
    EXPECT_EQ(picture(shop->getBtnPhiTieu(3)), "fitieu3an.png");
    EXPECT_EQ(picture(shop->getBtnVuKhiHienTai()), "fitieu1.png");
    // The preview has moved on to weapon 2, which is for sale at 100 even though no gold is left.
    EXPECT_EQ(shop->getBtnSelectedItem()->getTag(), 2);
    EXPECT_EQ(shop->getLbItemPrice()->getString(), "Gold: 100");
    EXPECT_TRUE(shop->getBtnUpdate()->isVisible());

    // At 60 frames a second 0.7 s is 42 frames, so the 43rd is past the end, while the puff, 72
    // frames long, is still there.
    frames(43);  // the sparkles' 0.7 s and a frame
    EXPECT_TRUE(childrenShowing(shop->getShopBackground(), "effect_up").empty());
    EXPECT_EQ(childrenShowing(shop, "change").size(), 1u);
    // 43 + 30 = 73 frames in all, one more than the puff's 72.
    frames(30);  // the puff's 1.2 s
    EXPECT_TRUE(childrenShowing(shop, "change").empty());
}

TEST_F(ShopTest, TwoRefusedTouchesWithinOneSecondBlinkOnceAndSoundTwice) {
    freshStore();
    // Below the 50 that weapon one costs, so each touch of the buy button is refused.
    setGold(10);
    open();
    ASSERT_EQ(shop->getBtnSelectedItem()->getTag(), 1);
    engine::Label* money = shop->getLbShopMoney();
    tap(shop->getBtnUpdate());
    // The blink is the label's only action, so this count shows whether one is running.
    EXPECT_EQ(money->getNumberOfRunningActions(), 1u);
    frames(30);  // 0.5 s
    tap(shop->getBtnUpdate());
    EXPECT_EQ(timesPlayed("invalid.mp3"), 2);
    // 30 + 32 = 62 frames from the first touch: a 60-frame blink is over, while one begun at the
    // second touch would last until frame 90.
    frames(32);  // the first blink's 1.0 s and a frame: a second blink would still run
    EXPECT_EQ(money->getNumberOfRunningActions(), 0u);
    // A blink switches visibility on and off, so it must end with the label showing.
    EXPECT_TRUE(money->isVisible());
    EXPECT_EQ(gold(), 10);
    EXPECT_EQ(shop->getBtnSelectedItem()->getTag(), 1);
    EXPECT_TRUE(shop->getBtnUpdate()->isVisible());
    EXPECT_TRUE(childrenShowing(shop->getShopBackground(), "effect_up").empty());
}

TEST_F(ShopTest, EachPurchaseSparklesWhereItBelongsAndPreviewsWhatComesNext) {
    struct Case {
        const char* what;
        Profile profile;
        // Tags run through the groups in order: weapons are 1 to 5, armours 6 to 8 and skills 9 to
        // 11, so armour 3 is 8.
        int tag;
        int goldAfter;
        // Tag of the preview after the purchase, which may lie in another group.
        int next;
        std::vector<engine::Vec2> sparkles;
    };
    // The first three are the views of what is worn in each group. A purchase sparkles at the
    // item's own button and at its group's view; a star upgrade sparkles at that view and at the
    // preview.
    const engine::Vec2 weapon(376, 415), armour(376, 350), skill(376, 285), preview(190, 160);
    // After a purchase the preview offers the next kind of the same group, so armour 1 leads to 7.
    // A group's last kind leads to another group: weapon 5 to armour 1 (6), skill 3 with weapon 2
    // to weapon 3. A star costs 500 here, so 600 leaves 100. The fifth weapon star stays on 5, but
    // the fifteenth armour star moves on to weapon 5.
    const Case cases[] = {
        {"armour 1", {.gold = 200}, 6, 0, 7, {{558, 263}, armour}},
        {"skill 1", {.gold = 600}, 9, 100, 10, {{558, 160}, skill}},
        {"weapon 5 bought, armour 0 worn", {.gold = 1000, .maxWeapon = 4, .weapon = 4}, 5, 0, 6, {{752, 382}, weapon}},
        {"armour 3 bought, weapon 5 and skill 0", {.gold = 1000, .maxWeapon = 5, .maxArmour = 2, .weapon = 5, .armour = 2},
         8, 0, 9, {{748, 263}, armour}},
        {"skill 3 bought, weapon 2", {.gold = 3000, .maxWeapon = 2, .maxSkill = 2, .weapon = 2, .skill = 2}, 11, 0, 3,
         {{748, 160}, skill}},
        {"armour star 15, weapon 4", {.gold = 600, .maxWeapon = 4, .maxArmour = 3, .weapon = 4, .armour = 3, .armourStars = 14},
         8, 100, 5, {armour, preview}},
        {"weapon star 5", {.gold = 500, .maxWeapon = 5, .weapon = 5, .weaponStars = 4}, 5, 0, 5, {weapon, preview}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty store, so nothing bought in the case before counts as
        // owned.
        freshStore();
        save(c.profile);
        open();
        // The opening preview need not be the item under test: with nothing owned it is weapon 1,
        // while the second case buys skill 1.
        shop->changeSelectedItem(c.tag);
        ASSERT_TRUE(shop->getBtnUpdate()->isVisible());
        // Drops the sounds made by opening and selecting, so that only those of the purchase are
        // counted.
        audio->clear();
        tap(shop->getBtnUpdate());
        EXPECT_EQ(gold(), c.goldAfter);
        EXPECT_EQ(shop->getBtnSelectedItem()->getTag(), c.next);
        EXPECT_EQ(positions(childrenShowing(shop->getShopBackground(), "effect_up")), c.sparkles);
        EXPECT_EQ(childrenShowing(shop, "change").size(), 1u);
        EXPECT_EQ(timesPlayed("invalid.mp3"), 0);
    }
}

TEST_F(ShopTest, UpgradingALastKindToFifteenStarsPreviewsAnotherGroup) {
    struct Case {
        const char* what;
        Profile profile;
        int next;
        bool buy;
        const char* picture;
    };
    // Both start with weapon 5 at 14 stars and exactly the 500 the last star costs. With armour 2
    // still to be bought the preview moves to 7 and can be bought; with every kind owned it stays
    // on 5 and the buy button goes.
    const Case cases[] = {
        {"armour 1 worn", {.gold = 500, .maxWeapon = 5, .maxArmour = 1, .weapon = 5, .armour = 1, .weaponStars = 14}, 7, true,
         "aogiap2khoa.png"},
        {"armour 3 and skill 3 worn",
         {.gold = 500, .maxWeapon = 5, .maxArmour = 3, .maxSkill = 3, .weapon = 5, .armour = 3, .skill = 3, .weaponStars = 14},
         5, false, "fitieu5.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshStore();
        save(c.profile);
        open();
        shop->changeSelectedItem(5);
        audio->clear();
        tap(shop->getBtnUpdate());
        EXPECT_EQ(shop::ninja_shop->getStarAmKhi(), 15);
        EXPECT_EQ(gold(), 0);
        EXPECT_EQ(shop->getBtnSelectedItem()->getTag(), c.next);
        EXPECT_EQ(picture(shop->getBtnSelectedItem()), c.picture);
        EXPECT_EQ(shop->getBtnUpdate()->isVisible(), c.buy);
        EXPECT_EQ(timesPlayed("updatestar.mp3"), 1);
    }
    // Looks at the shop of the last case, which still previews weapon 5 at 15 stars.
    EXPECT_EQ(shop->getSpStar(5)->getSpriteFrameName(), "Sao_tim.png");
}

TEST_F(ShopTest, OpeningTheShopPreviewsWhatIsWorthBuyingNext) {
    struct Case {
        const char* what;
        Profile profile;
        int tag;
        const char* picture;
        bool buy;
    };
    // The first group with a kind left to buy wins, in the order weapons, armours, skills: three
    // weapons owned gives 4, all five and one armour gives 7. With everything owned the worn
    // weapon is shown; weapon 5 below 15 stars can still be upgraded, whereas weapon 3 has tag -1
    // and no buy button.
    const Case cases[] = {
        {"nothing owned", {}, 1, "fitieu1khoa.png", true},
        {"weapons to 3", {.maxWeapon = 3, .weapon = 3}, 4, "fitieu4khoa.png", true},
        {"weapons done, armour 1", {.maxWeapon = 5, .maxArmour = 1, .weapon = 5, .armour = 1}, 7, "aogiap2khoa.png", true},
        {"weapons and armours done, skill 1",
         {.maxWeapon = 5, .maxArmour = 3, .maxSkill = 1, .weapon = 5, .armour = 3, .skill = 1}, 10, "Skill3khoa.png",
         true},
        {"everything owned, weapon 3 worn", {.maxWeapon = 5, .maxArmour = 3, .maxSkill = 3, .weapon = 3}, -1,
         "fitieu3.png", false},
        {"everything owned, weapon 5 at 2 stars",
         {.maxWeapon = 5, .maxArmour = 3, .maxSkill = 3, .weapon = 5, .weaponStars = 2}, 5, "fitieu5.png", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshStore();
        save(c.profile);
        open();
        EXPECT_EQ(shop->getBtnSelectedItem()->getTag(), c.tag);
        EXPECT_EQ(picture(shop->getBtnSelectedItem()), c.picture);
        EXPECT_EQ(shop->getBtnUpdate()->isVisible(), c.buy);
    }
    setGold(500);  // the last case: the buy button upgrades weapon 5
    // Needed besides setGold because the shop is already open; tests that set the gold before
    // open() do without it.
    shop::ninja_shop->setNinjaScore(500);
    tap(shop->getBtnUpdate());
    // One star on top of the saved 2, for the whole 500.
    EXPECT_EQ(shop::ninja_shop->getStarAmKhi(), 3);
    EXPECT_EQ(gold(), 0);
}

// A damaged save whose equipped kind lies above the owned one: the first preview stays in
// the group and offers the kind after the owned one, equipping nothing.
TEST_F(ShopTest, TheFirstPreviewNeverLeavesItsGroupForAnEquippedKindAboveTheOwnedOne) {
    struct Case {
        const char* what;
        Profile profile;
        int tag;
        const char* picture;
    };
    // The expected tag follows the owned kind, not the equipped one: 2 weapons owned gives 3
    // although 5 is equipped, and 1 armour owned gives 6 + 1 = 7.
    const Case cases[] = {
        {"weapon 5 equipped, 2 owned", {.maxWeapon = 2, .maxArmour = 1, .weapon = 5, .armour = 0}, 3,
         "fitieu3khoa.png"},
        {"weapon 4 equipped, none owned", {.maxWeapon = 0, .maxArmour = 3, .weapon = 4, .armour = 1}, 1,
         "fitieu1khoa.png"},
        {"armour 3 equipped, 1 owned", {.maxWeapon = 5, .maxArmour = 1, .maxSkill = 2, .weapon = 5, .armour = 3,
                                        .skill = 0},
         7, "aogiap2khoa.png"},
        {"skill 3 equipped, 1 owned", {.maxWeapon = 5, .maxArmour = 3, .maxSkill = 1, .weapon = 5, .armour = 3,
                                       .skill = 3},
         10, "Skill3khoa.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshStore();
        save(c.profile);
        // A copy taken before the shop opens, so whatever opening writes shows up as a difference.
        const auto before = engine::KeyValueStore::instance().entries();
        open();
        EXPECT_EQ(shop->getBtnSelectedItem()->getTag(), c.tag);
        EXPECT_EQ(picture(shop->getBtnSelectedItem()), c.picture);
        EXPECT_TRUE(shop->getBtnUpdate()->isVisible());
        for (const char* key : {"NINJA_AMKHI_SELECTED", "NINJA_GIAP_SELECTED", "NINJA_SKILL_SELECTED"}) {
            // Stands for a missing key, so a key that opening creates or removes fails the
            // comparison just as a changed value does.
            std::string was = "<none>", now = "<none>";
            for (const auto& [k, v] : before)
                if (k == key) was = v;
            for (const auto& [k, v] : engine::KeyValueStore::instance().entries())
                if (k == key) now = v;
            EXPECT_EQ(now, was) << key << ": nothing equipped";
        }
    }
}

TEST_F(ShopTest, EveryItemButtonShowsThePictureOfItsStateAtRestAndPressed) {
    freshStore();
    // Owning 2 weapons, 1 armour and no skill puts owned, next and later kinds on screen together.
    save({.maxWeapon = 2, .maxArmour = 1, .maxSkill = 0, .weapon = 2, .armour = 1});
    open();
    // The three views show what is worn, and with no skill that is "Skill1hien.png". Skill
    // pictures are numbered against the buttons: button 1 has Skill4, button 2 Skill3 and button 3
    // Skill2.
    const std::vector<std::pair<engine::Button*, std::string>> expected = {
        {shop->getBtnPhiTieu(1), "fitieu1.png"},      {shop->getBtnPhiTieu(2), "fitieu2.png"},
        {shop->getBtnPhiTieu(3), "fitieu3khoa.png"},  {shop->getBtnPhiTieu(4), "fitieu4an.png"},
        {shop->getBtnPhiTieu(5), "fitieu5an.png"},    {shop->getBtnVuKhiHienTai(), "fitieu2.png"},
        {shop->getBtnGiap(1), "aogiap1.png"},         {shop->getBtnGiap(2), "aogiap2khoa.png"},
        {shop->getBtnGiap(3), "aogiap3an.png"},       {shop->getBtnGiapHienTai(), "aogiap1.png"},
        {shop->getBtnSkill(1), "Skill4khoa.png"},     {shop->getBtnSkill(2), "Skill3an.png"},
        {shop->getBtnSkill(3), "Skill2an.png"},       {shop->getBtnSkillHienTai(), "Skill1hien.png"},
    };
    for (const auto& [button, name] : expected) {
        EXPECT_EQ(picture(button), name);
        EXPECT_EQ(button->getPressedPictureName(), name);
        EXPECT_EQ(button->getDisabledPictureName(), "");
    }
    // Checks the picture shown during a real press, on an item that is not yet for sale.
    touch(shop->getBtnGiap(3), TouchPhase::Began);
    EXPECT_EQ(shop->getBtnGiap(3)->getShownPictureName(), "aogiap3an.png");
    touch(shop->getBtnGiap(3), TouchPhase::Ended);
}

TEST_F(ShopTest, ItemHandlersActOnTouchDownAndRestOnReleaseWhileTheBuyButtonKeepsItsScale) {
    struct Case {
        const char* logLine;
        // A function rather than a pointer, so the table does not depend on the shop being open
        // when it is built.
        engine::Button* (*button)(ShopScene*);
        // Tag expected after touch-down; for the equipped views it is the 1 that the end of each
        // round puts back.
        int index;
        const char* sound;  // played at touch-down; null: none
        // Item buttons grow from 1.0 to 1.2 while pressed, the smaller equipped views from 0.6 to
        // 0.7.
        float pressed, rest;
    };
    const Case cases[] = {
        {"clickPhiTieu3", [](ShopScene* s) { return s->getBtnPhiTieu(3); }, 3, "fire.mp3", 1.2f, 1.0f},
        {"clickGiap2", [](ShopScene* s) { return s->getBtnGiap(2); }, 7, "groundon.mp3", 1.2f, 1.0f},  // the try-out's
        {"clickSkill1", [](ShopScene* s) { return s->getBtnSkill(1); }, 9, "specialskill.mp3", 1.2f, 1.0f},
        {"clickSkill2", [](ShopScene* s) { return s->getBtnSkill(2); }, 10, "skill3.mp3", 1.2f, 1.0f},
        {"clickSkill3", [](ShopScene* s) { return s->getBtnSkill(3); }, 11, "skill4.mp3", 1.2f, 1.0f},
        {"clickVuKhiHienTai", [](ShopScene* s) { return s->getBtnVuKhiHienTai(); }, 1, "fire.mp3", 0.7f, 0.6f},
        {"clickGiapHienTai", [](ShopScene* s) { return s->getBtnGiapHienTai(); }, 1, nullptr, 0.7f, 0.6f},
    };
    freshStore();
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLine);
        engine::Button* button = c.button(shop);
        engine::LogCapture log;
        audio->clear();
        touch(button, TouchPhase::Began);
        // The handler logs its name once per touch-down, which proves that the button is wired to
        // the right one.
        EXPECT_EQ(log.count(c.logLine), 1);
        EXPECT_FLOAT_EQ(button->getScale(), c.pressed);
        EXPECT_EQ(shop->getBtnSelectedItem()->getTag(), c.index);  // the equipped views leave the tag
        EXPECT_EQ(audio->playedEffects(), c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
        // Moving the finger must neither release the button nor scale it again.
        touch(button, TouchPhase::Moved);
        EXPECT_FLOAT_EQ(button->getScale(), c.pressed);
        touch(button, TouchPhase::Ended);
        EXPECT_FLOAT_EQ(button->getScale(), c.rest);
        // A second press, because a cancelled touch has to bring the scale back just as a normal
        // release does.
        touch(button, TouchPhase::Began);
        touch(button, TouchPhase::Cancelled);
        EXPECT_FLOAT_EQ(button->getScale(), c.rest);
        // Without this the equipped views, which leave the tag alone, would still find the 11 of
        // the third skill.
        shop->changeSelectedItem(1);
    }
    // The preview is back on weapon one, so buying it leaves 1000 - 50 = 950.
    setGold(1000);
    shop::ninja_shop->setNinjaScore(1000);
    engine::Button* buy = shop->getBtnUpdate();
    touch(buy, TouchPhase::Began);
    EXPECT_FLOAT_EQ(buy->getScale(), 1.0f);
    EXPECT_EQ(gold(), 950);  // bought at touch-down
    touch(buy, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(buy->getScale(), 1.0f);
    // The release must not buy again: weapon 2, previewed by now, would take another 100 and leave
    // 850.
    EXPECT_EQ(gold(), 950);
}
