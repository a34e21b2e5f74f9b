// The shop screen: its layout from the pictures' sizes, the languages, the first-visit
// tutorial with what it blocks, and the three ways out with their advert requests.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "engine/base/EventLog.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/gameplay/Ninja.h"
#include "game/shell/LoadScene.h"
#include "game/shell/PlistManager.h"
#include "game/shell/ScreenRegistry.h"
#include "game/shop/ShopState.h"

using namespace shoptest;
using engine::TouchPhase;
using SceneType = LoadScene::SceneType;

namespace {

// The loading layer of the scene waiting to replace the shop, or null.
LoadScene* pendingLoader() {
    // A null result means either that no scene is waiting or that the waiting one has no loader
    // under this tag, because dynamic_cast passes a null child through as null.
    engine::Scene* s = engine::Director::getInstance()->getPendingScene();
    return s ? dynamic_cast<LoadScene*>(s->getChildByTag(LoadScene::LOAD_LAYER_TAG)) : nullptr;
}

// Has to run before open(): the flag makes the next shop start without its tutorial, which would
// otherwise block most of the buttons a test wants to tap.
void storeHelpShown() { engine::KeyValueStore::instance().setBoolForKey("ShowHelp", true); }

}  // namespace

TEST_F(ShopTest, FirstVisitPointsAtWeaponOneAndOnlyItAndTheBackKeyRespond) {
    open();
    // The name shop before :: is the scope of the screen's shared state, while shop-> goes through
    // the fixture's pointer. C++ ignores variables when it looks up a name in front of ::, so the
    // two do not clash.
    EXPECT_TRUE(shop::isHelpShowing);
    EXPECT_TRUE(shop::muiten1->isVisible());
    EXPECT_FALSE(shop::muiten2->isVisible());
    ASSERT_EQ(shop->getBtnSelectedItem()->getTag(), 1);  // the suggestion previews weapon 1
    ASSERT_TRUE(shop->getBtnUpdate()->isVisible());

    // Sixteen buttons in the end: these six, weapons 2 to 5, and three armours and three skills.
    // Weapon 1 is left out because it is the one the first step waits for.
    std::vector<engine::Node*> blocked = {shop->getBtnVuKhiHienTai(), shop->getBtnGiapHienTai(),
                                          shop->getBtnSkillHienTai(), shop->getBtnUpdate(), shop::btnHome,
                                          shop::btnNext};
    for (int k = 2; k <= 5; ++k) blocked.push_back(shop->getBtnPhiTieu(k));
    for (int k = 1; k <= 3; ++k) blocked.push_back(shop->getBtnGiap(k)), blocked.push_back(shop->getBtnSkill(k));
    audio->clear();
    for (engine::Node* button : blocked) {
        // A button that takes a touch grows, so an unchanged scale shows that the touch was
        // refused. The scale is read from each button because not every button rests at 1.
        const float scale = button->getScale();
        touch(button, TouchPhase::Began);
        EXPECT_EQ(button->getScale(), scale);
        touch(button, TouchPhase::Ended);
        EXPECT_EQ(button->getScale(), scale);
    }
    // None of the sixteen touches may leave a trace: the preview, the starting gold of 50, the
    // sounds and the scene all stay as they were.
    EXPECT_EQ(shop->getBtnSelectedItem()->getTag(), 1);
    EXPECT_EQ(gold(), 50);
    EXPECT_TRUE(audio->playedEffects().empty());
    EXPECT_EQ(engine::Director::getInstance()->getPendingScene(), nullptr);

    // The awaited tap moves the tutorial from step 0 to step 1 and swaps the arrows. The flag is
    // not stored yet, so leaving now would bring the tutorial back.
    tap(shop->getBtnPhiTieu(1));
    EXPECT_FALSE(shop::muiten1->isVisible());
    EXPECT_TRUE(shop::muiten2->isVisible());
    EXPECT_EQ(shop::currentHelpIndex, 1);
    EXPECT_FALSE(helpStored());
    // This must come before the tap on the buy button, which ends the tutorial and with it the
    // block.
    tap(shop::btnNext);  // still blocked at step 1
    EXPECT_EQ(engine::Director::getInstance()->getPendingScene(), nullptr);
    tap(shop->getBtnUpdate());  // responds at step 1
    EXPECT_FALSE(shop::isHelpShowing);
    EXPECT_FALSE(shop::muiten2->isVisible());
    EXPECT_TRUE(helpStored());
}

TEST_F(ShopTest, TheTutorialIsStoredAsShownBeforeAPurchaseThatFails) {
    // Gold of 30 is too little for weapon 1, so the purchase below is refused with a sound and
    // takes nothing, yet the tutorial still counts as shown.
    setGold(30);
    open();
    tap(shop->getBtnPhiTieu(1));
    tap(shop->getBtnUpdate());
    EXPECT_TRUE(helpStored());
    EXPECT_EQ(timesPlayed("invalid.mp3"), 1);
    EXPECT_EQ(gold(), 30);

    open();  // the next visit: no tutorial, nothing blocked
    EXPECT_FALSE(shop::isHelpShowing);
    EXPECT_FALSE(shop::muiten1->isVisible());
    EXPECT_FALSE(shop::muiten2->isVisible());
    // Touch-down alone is enough, as this button hands over at that phase.
    touch(shop::btnNext, TouchPhase::Began);
    ASSERT_NE(pendingLoader(), nullptr);
}

TEST_F(ShopTest, BackKeyDuringTheTutorialLeavesForTheMenuAndTheTutorialStartsAgain) {
    open();
    tap(shop->getBtnPhiTieu(1));
    ASSERT_EQ(shop::currentHelpIndex, 1);
    auto& input = engine::EventDispatcher::instance();
    input.dispatchKey(engine::KeyCode::Escape, true);  // a press does nothing
    input.dispatchKey(engine::KeyCode::Enter, false);  // nor does another key
    EXPECT_EQ(pendingLoader(), nullptr);
    // Drops the host calls made while the shop opened, so the counts below cover the back key
    // alone.
    host->clearEvents();
    // The key acts on release (false), which is why the press above had no effect.
    input.dispatchKey(engine::KeyCode::Escape, false);
    ASSERT_NE(pendingLoader(), nullptr);
    EXPECT_EQ(pendingLoader()->getNextScene(), SceneType::Menu);
    EXPECT_EQ(pendingLoader()->getCurrentScene(), SceneType::Shop);
    EXPECT_EQ(host->callCount("showInterstitital"), 1);
    EXPECT_EQ(host->callCount("showBanner"), 0);  // the back key does not bring the banner back
    input.dispatchKey(engine::KeyCode::Backspace, false);  // refused while one is pending: no second advert
    EXPECT_EQ(host->callCount("showInterstitital"), 1);
    EXPECT_FALSE(helpStored());

    open();  // the next visit replaces the pending loading scene
    // The step is shared state that outlives a shop, so it would still be 1 here if opening did
    // not set it back.
    EXPECT_EQ(shop::currentHelpIndex, 0);
    EXPECT_TRUE(shop::muiten1->isVisible());
    // Backspace now leaves just as Escape did, which shows that its refusal above came from the
    // pending scene and not from the key.
    engine::EventDispatcher::instance().dispatchKey(engine::KeyCode::Backspace, false);
    ASSERT_NE(pendingLoader(), nullptr);
    EXPECT_EQ(pendingLoader()->getNextScene(), SceneType::Menu);
}

// A save that owns weapon 1 but has never seen the tutorial: its second step points at a
// buy button that weapon 1's preview does not offer, so the step ends the tutorial.
TEST_F(ShopTest, ATutorialStepThatCannotBeCompletedEndsTheTutorial) {
    for (int owned : {1, 3, 5}) {
        SCOPED_TRACE(owned);
        // Each pass needs a new store, since the one before ended with the tutorial stored as
        // shown, and the shop would then open without it.
        engine::KeyValueStore::setInstance(std::make_unique<engine::MemoryKeyValueStore>());
        save({.maxWeapon = owned, .weapon = owned});
        open();
        ASSERT_TRUE(shop::isHelpShowing);
        // With the buy button hidden, this one tap both completes step 0 and ends the tutorial, so
        // step 1 never waits for a tap that cannot come.
        tap(shop->getBtnPhiTieu(1));
        EXPECT_FALSE(shop->getBtnUpdate()->isVisible()) << "weapon 1 is owned: nothing to buy";
        EXPECT_FALSE(shop::isHelpShowing);
        EXPECT_FALSE(shop::muiten1->isVisible());
        EXPECT_FALSE(shop::muiten2->isVisible());
        EXPECT_TRUE(helpStored());
        touch(shop::btnNext, TouchPhase::Began);
        ASSERT_NE(pendingLoader(), nullptr) << "the continue button leaves again";
        EXPECT_EQ(pendingLoader()->getNextScene(), SceneType::Map);
        open();
        EXPECT_FALSE(shop::isHelpShowing) << "and the next visit has no tutorial";
    }
}

TEST_F(ShopTest, NextAndHomeHandOverAtTouchDownAndAskForTheBannerAfterwards) {
    struct Case {
        const char* name;
        bool next;
        SceneType kind;
        const char* logLine;
    };
    for (const Case& c : {Case{"next", true, SceneType::Map, "=>click next"},
                          Case{"home", false, SceneType::Menu, "=>click home"}}) {
        SCOPED_TRACE(c.name);
        storeHelpShown();
        engine::EventRecorder events;
        engine::LogCapture log;
        open();
        EXPECT_EQ(host->callCount("hideBanner"), 1);
        host->clearEvents();
        // Picked after open(), which builds a new shop with new buttons; a pointer taken earlier
        // would belong to the replaced one.
        engine::Button* button = c.next ? shop::btnNext : shop::btnHome;
        audio->clear();
        events.clear();
        touch(button, TouchPhase::Began);
        ASSERT_NE(pendingLoader(), nullptr);
        EXPECT_EQ(pendingLoader()->getNextScene(), c.kind);
        EXPECT_EQ(pendingLoader()->getCurrentScene(), SceneType::Shop);
        EXPECT_FLOAT_EQ(button->getScale(), 1.2f);
        EXPECT_EQ(log.count(c.logLine), 1);
        EXPECT_EQ(audio->playedEffects(), std::vector<std::string>{"fire.mp3"});
        std::vector<std::string> order;
        // Searching with rfind from position 0 matches at the start of the text only, so this
        // keeps the scene change and the host calls and drops other events. Their order matters:
        // the banner is asked for once the replacement is under way.
        for (const std::string& e : events.events())
            if (e == "replaceScene" || e.rfind("host call", 0) == 0) order.push_back(e);
        EXPECT_EQ(order, (std::vector<std::string>{"replaceScene", "host call showBanner"}));

        touch(button, TouchPhase::Ended);
        EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
        // The hand-over is still pending as no frame has run, so this touch must not ask for a
        // second banner.
        touch(shop::btnHome, TouchPhase::Began);  // a second finger in the same frame
        EXPECT_EQ(host->callCount("showBanner"), 1);
        // Without this the next pass would count this pass's calls as well, and its check for
        // exactly one hideBanner would no longer measure its own opening.
        host->clearEvents();
    }
}

TEST_F(ShopTest, LanguagePicksThePicturesAndTheTextsWithTheirOwnFallbacks) {
    struct Case {
        int language;
        const char* background;
        const char* nextPicture;
        float nextScale;
        const char* homePicture;
        const char* health;
        const char* attack;
        const char* price;
    };
    // Pictures and texts fall back differently for an unknown index: 3 and -1 show the pictures of
    // language 0, such as Shop.jpg, but the texts of language 1, such as "Máu: 300".
    const Case cases[] = {
        {0, "Shop.jpg", "btnNext.png", 1.0f, "btnMenu.png", "Heath: 300", "Attack: 15", "Gold: 200"},
        {1, "ShopNangCap.png", "ButtonChoiTiep.png", 0.85f, "btnMenu.png", "Máu: 300", "Công: 15", "Vàng: 200"},
        {2, "Shop_jp.png", "button_Next_jp.png", 1.0f, "btnMenu_jp.png", "ヒース: 300", "攻撃: 15", "ゴールド: 200"},
        {3, "Shop.jpg", "btnNext.png", 1.0f, "btnMenu.png", "Máu: 300", "Công: 15", "Vàng: 200"},
        {-1, "Shop.jpg", "btnNext.png", 1.0f, "btnMenu.png", "Máu: 300", "Công: 15", "Vàng: 200"},
    };
    // Once is enough, as the loop keeps the same store. Without it the tutorial would block the
    // tap on armour 1.
    storeHelpShown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        setLanguage(c.language);
        open();
        EXPECT_EQ(shop->getShopBackground()->getSpriteFrameName(), c.background);
        EXPECT_EQ(picture(shop::btnNext), c.nextPicture);
        EXPECT_EQ(shop::btnNext->getPressedPictureName(), c.nextPicture);
        EXPECT_FLOAT_EQ(shop::btnNext->getScale(), c.nextScale);
        EXPECT_EQ(picture(shop::btnHome), c.homePicture);
        EXPECT_EQ(shop::btnHome->getPressedPictureName(), c.homePicture);
        EXPECT_EQ(shop->getLbItemStat()->getString(), c.attack);  // the suggestion: weapon 1
        tap(shop->getBtnGiap(1));
        EXPECT_EQ(shop->getLbItemStat()->getString(), c.health);
        EXPECT_EQ(shop->getLbItemPrice()->getString(), c.price);
    }
}

TEST_F(ShopTest, PositionsMeasuredFromPicturesFollowTheirSizes) {
    storeHelpShown();
    open();
    // Sizes are taken from the loaded pictures, so the checks hold for whatever size the pack
    // gives them.
    const float homeH = shop::btnHome->getContentSize().height;
    const float nextW = shop::btnNext->getContentSize().width;
    EXPECT_EQ(shop::btnHome->getPosition(), engine::Vec2(150, homeH / 2 + 40));
    // Both buttons take their height from the home picture. A next picture 100 wide would put this
    // one at x = 960 - 50 - 75 = 835.
    EXPECT_EQ(shop::btnNext->getPosition(), engine::Vec2(960 - nextW / 2 - 75, homeH / 2 + 40));
    const float starW = shop->getSpStar(1)->getContentSize().width;
    // Neighbouring stars are one star width apart: with a width of 40 their centres lie at 250,
    // 290, 330, 370 and 410.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(shop->getSpStar(i)->getPosition(), engine::Vec2(230 + (2 * i - 1) * starW / 2, 180)) << i;
    const engine::Size badge = shop->getSpSkillNumber()->getContentSize();
    EXPECT_EQ(shop->getSpSkillNumber()->getPosition(), engine::Vec2(190 - badge.width / 2, 160 - badge.height / 2));
    EXPECT_EQ(shop::ninja_shop->getPosition(), engine::Vec2(235, 300));
    EXPECT_EQ(shop::lbNinjaName->getString(), "Brightfall");
    EXPECT_EQ(shop->getLbShopMoney()->getString(), "50");
    EXPECT_EQ(shop->getLbShopMoney()->getTextColor().b, 0);

    // Each arrow pushes 40 px towards its target from the left, and starts over.
    struct Arrow {
        engine::Sprite* sprite;
        engine::Vec2 target;
    };
    // The tutorial is already stored as shown, so both arrows are hidden, but they exist and move
    // all the same.
    for (const Arrow& a : {Arrow{shop::muiten1, {610, 470}}, Arrow{shop::muiten2, {415, 153}}}) {
        // Turned by 90 degrees, the arrow's height lies along x, so it is the height that is taken
        // off the target's x. With a height of 50 the first arrow starts at 610 - 50 - 40 = 520.
        const float h = a.sprite->getContentSize().height;
        EXPECT_FLOAT_EQ(a.sprite->getRotation(), 90);
        EXPECT_EQ(a.sprite->getLocalZOrder(), 99);
        EXPECT_EQ(a.sprite->getParent(), shop->getShopBackground());
        EXPECT_EQ(a.sprite->getPosition(), engine::Vec2(a.target.x - h - 40, a.target.y));
    }
    frames(30);  // 0.5 s: the move ends and the call-back puts the arrow back
    frames(15);  // halfway through the next push
    for (const Arrow& a : {Arrow{shop::muiten1, {610, 470}}, Arrow{shop::muiten2, {415, 153}}}) {
        const float h = a.sprite->getContentSize().height;
        // Fifteen of the thirty frames cover 20 of the 40 px. One frame moves the arrow 40 / 30 =
        // 1.33 px, so 1.4 allows for a single frame of drift.
        EXPECT_NEAR(a.sprite->getPositionX(), a.target.x - h - 20, 1.4f);  // within a frame
        EXPECT_FLOAT_EQ(a.sprite->getPositionY(), a.target.y);
    }
}

TEST_F(ShopTest, TheLoadingScreenBuildsTheShopWithTheStandInPackAndNoMissingFrame) {
    PlistManager::getInstance()->removeDataShop();  // the loading screen loads it itself
    PlistManager::getInstance()->loadDataLoading();
    // The creators are static and outlive a test, so they are cleared before registering and again
    // at the end.
    LoadScene::clearSceneCreators();
    registerGameScreens();
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    // A frame of zero length makes the empty scene the running one without moving time on.
    frames(1, 0);
    ASSERT_TRUE(LoadScene::handOver(SceneType::Shop, SceneType::Menu));
    ShopScene* built = nullptr;
    // The cap of 200 frames, about 3.3 s of test time, turns a load that never finishes into a
    // failed check instead of an endless loop.
    for (int i = 0; i < 200 && !built; ++i) {
        frames(1);
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        // The child count is checked first because index 0 is invalid in an empty scene. While the
        // loading scene runs, the cast gives null and the loop goes on.
        if (running && running->getChildrenCount())
            built = dynamic_cast<ShopScene*>(running->getChildren()[0]);
    }
    ASSERT_NE(built, nullptr);
    frames(120);  // the hero runs, the arrows push
    EXPECT_EQ(engine::warningCount(engine::WarningKind::MissingFrame), 0);
    EXPECT_EQ(engine::warningCountTotal(), 0);
    LoadScene::clearSceneCreators();
}

TEST_F(ShopTest, EveryPictureTheShopCanShowIsInTheStandInPack) {
    const Profile profiles[] = {
        {},
        {.gold = 100000, .maxWeapon = 2, .maxArmour = 1, .maxSkill = 1, .weapon = 2, .armour = 1, .skill = 1},
        {.gold = 100000, .maxWeapon = 4, .maxArmour = 2, .maxSkill = 2, .weapon = 4, .armour = 2, .skill = 2},
        {.gold = 100000, .maxWeapon = 5, .maxArmour = 3, .maxSkill = 3, .weapon = 5, .armour = 3, .skill = 3,
         .weaponStars = 7, .armourStars = 12, .skillStars = 3},
    };
    for (int language : {0, 1, 2}) {
        for (const Profile& p : profiles) {
            // A tutorial would block most buttons and so hide the pictures behind them.
            engine::KeyValueStore::instance().setBoolForKey("ShowHelp", true);
            setLanguage(language);
            save(p);
            open();
            for (int index = -3; index <= 11; ++index) shop->changeSelectedItem(index);
            std::vector<engine::Node*> buttons = {shop->getBtnVuKhiHienTai(), shop->getBtnGiapHienTai(),
                                                  shop->getBtnSkillHienTai()};
            for (int k = 1; k <= 5; ++k) buttons.push_back(shop->getBtnPhiTieu(k));
            for (int k = 1; k <= 3; ++k) buttons.push_back(shop->getBtnGiap(k)), buttons.push_back(shop->getBtnSkill(k));
            for (engine::Node* b : buttons) {
                tap(b);
                // Buying wherever it is offered also brings up the pictures that follow a
                // purchase.
                if (shop->getBtnUpdate()->isVisible()) tap(shop->getBtnUpdate());
                frames(6);
            }
            frames(90);  // sparkles, puffs, the hero's run loops in every skin
        }
    }
    // The counts add up over all twelve shops, three languages by four profiles, so one check at
    // the end covers them.
    EXPECT_EQ(engine::warningCount(engine::WarningKind::MissingFrame), 0);
    EXPECT_EQ(engine::warningCountTotal(), 0);
}
