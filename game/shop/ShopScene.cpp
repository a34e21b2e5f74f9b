/*
 * Builds the shop screen in one pass, then runs its navigation and its two-step tutorial. Set-up
 * creates the preview hero first, because the name, gold and skill badge are read from him, then
 * the widgets, and last the refresh, the first preview and the tutorial, which work on finished
 * widgets. Button touches go through small callbacks to the layer's handlers, and both navigation
 * buttons meet in one shared routine. The tutorial step and its blocking flag are file-level state
 * that the item and buy handlers also read and change.
 */
#include "game/shop/ShopScene.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/FrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/gameplay/Ninja.h"
#include "game/shell/BridgeManager.h"
#include "game/shell/LoadScene.h"
#include "game/shell/SoundManager.h"
#include "game/shop/ShopState.h"

namespace shop {

// These pointers do not own their nodes: init sets them, the node tree keeps the nodes, and the
// destructor clears them.
Ninja* ninja_shop = nullptr;
engine::Sprite* muiten1 = nullptr;
engine::Sprite* muiten2 = nullptr;
engine::Button* btnHome = nullptr;
engine::Button* btnNext = nullptr;
engine::Label* lbNinjaName = nullptr;
// Read from the store again by each init. 1 and 2 select their own pictures; any other value falls
// back to the default set.
int language = 0;
// 0 points at weapon button 1, 1 at the buy button, and any other value ends the tutorial.
int currentHelpIndex = 0;
// While true, home, continue and the item buttons not marked for the tutorial ignore touches; the
// back key does not look at it.
bool isHelpShowing = false;

}  // namespace shop

using namespace shop;

namespace {

engine::KeyValueStore& store() { return engine::KeyValueStore::instance(); }

// A catalogue button: one picture for the normal and the pressed state, no disabled one.
engine::Button* itemButton(const std::string& picture, float x, float y, float scale = 1) {
    auto* button = engine::Button::create(picture, picture);
    button->setPosition(x, y);
    button->setScale(scale);
    return button;
}

// A tutorial arrow: hidden until showHelp, pushing 40 px towards its target from the
// left for as long as the screen lasts. Its height sets how close the tip comes.
engine::Sprite* helpArrow(float targetX, float targetY) {
    auto* arrow = engine::Sprite::createWithSpriteFrameName("mui-ten.png");
    arrow->setRotation(90);
    arrow->setVisible(false);
    // The sprite is turned by 90 degrees, so its height is its horizontal extent. With a height of
    // 60 and a target x of 610, it starts at 510 and moves to 550.
    const float h = arrow->getContentSize().height;
    const engine::Vec2 start(targetX - h - 40, targetY);
    arrow->setPosition(start);
    // MoveTo ends at a fixed point, so each round must jump back to the start; without the
    // callback the second round would move from the end point to itself and the arrow would stand
    // still.
    arrow->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveTo::create(0.5f, engine::Vec2(targetX - h, targetY)),
                                  engine::CallFunc::create([arrow, start] { arrow->setPosition(start); })})));
    return arrow;
}

// Clears a shared pointer to a node of this shop; the children are still attached while
// the layer's own destructor runs.
template <typename T>
void forget(T*& shared, const engine::Node* parent) {
    // The parent check matters when another shop has already set the shared pointer: that node has
    // a different parent, so this shop leaves it alone. A null parent also leaves it as it is.
    if (shared && parent && shared->getParent() == parent) shared = nullptr;
}

// The format takes one number, counted from 1. A frame missing from the cache is skipped, so the
// list can be shorter than count but keeps its order.
void fillFrames(engine::Vector<engine::SpriteFrame*>& list, const char* format, int count) {
    for (int i = 1; i <= count; ++i)
        if (engine::SpriteFrame* f = engine::FrameCache::instance().frame(engine::formatString(format, i)))
            list.pushBack(f);
}

}  // namespace

engine::Scene* ShopScene::createScene() {
    auto* scene = engine::Scene::create();
    // If the layer cannot be made, the caller still gets a scene, only an empty one.
    if (ShopScene* layer = ShopScene::create()) scene->addChild(layer);
    return scene;
}

ShopScene* ShopScene::create() {
    auto* layer = new ShopScene();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    // A layer that failed was never handed to autorelease, so it has to be deleted here.
    delete layer;
    return nullptr;
}

ShopScene::~ShopScene() {
    // The shared pointers outlive the shop; a later shop sets them up again.
    forget(ninja_shop, this);
    forget(lbNinjaName, this);
    // The arrows and the two navigation buttons hang on the background, while the hero and his
    // name hang on the layer, hence the different parent. After a refused init the background is
    // null and these calls do nothing.
    forget(muiten1, shopBackground);
    forget(muiten2, shopBackground);
    forget(btnHome, shopBackground);
    forget(btnNext, shopBackground);
}

bool ShopScene::init() {
    if (!engine::Layer::init()) return false;

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode code, engine::Event* event) { onKeyReleased(code, event); };
    engine::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(keys, this);

    BridgeManager::removeBanner();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();

    // Both values outlive a shop. Without the reset, a visit left by the back key at step 1 would
    // make the next one start at the buy button instead of weapon 1.
    currentHelpIndex = 0;
    isHelpShowing = false;  // set again by showHelp while the tutorial is due
    language = store().getIntegerForKey("CurrentLanguage", 0);

    shopBackground = engine::Sprite::createWithSpriteFrameName(language == 1   ? "ShopNangCap.png"
                                                               : language == 2 ? "Shop_jp.png"
                                                                               : "Shop.jpg");
    shopBackground->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    shopBackground->setPosition(visible.width / 2, visible.height / 2);
    addChild(shopBackground, -1);

    // Must come before the labels, the badge and the refresh, which all use the hero without a
    // null check.
    ninja_shop = Ninja::createWithWorld(nullptr);
    ninja_shop->setPosition(235, 300);
    ninja_shop->setScale(1.2f);
    addChild(ninja_shop);
    ninja_shop->PlayAction(Ninja::NinjaState::Run);  // he runs on the spot while the shop lasts

    // The player's name is outside text: it goes in as the label's text, never as a format.
    lbNinjaName = engine::Label::createWithSystemFont(ninja_shop->getNinjaName(), "", 20);
    lbNinjaName->setPosition(240, 430);
    // Order 1 keeps the name in front of the plate, which is added later at the same spot with the
    // default order.
    addChild(lbNinjaName, 1);
    auto* namePlate = engine::Sprite::createWithSpriteFrameName("Ten.png");
    namePlate->setPosition(240, 430);
    namePlate->setScaleX(1.5f);
    namePlate->setScaleY(1.2f);
    addChild(namePlate);

    lbShopMoney = engine::Label::createWithTTF(engine::formatString("%d", ninja_shop->getNinjaScore()),
                                               "hlbrush3.ttf", 40);
    lbShopMoney->setColor(engine::Color3B(255, 255, 0));
    lbShopMoney->setPosition(270, 494);
    lbShopMoney->setScale(0.8f);
    addChild(lbShopMoney);

    // Connects a button to a member handler and hangs it on the background, so button positions
    // are in the background's coordinates. It returns the button so that creation, binding and
    // assignment fit in one line.
    auto bind = [this](engine::Button* button, void (ShopScene::*handler)(engine::Widget*, TouchType)) {
        button->setTouchCallback([this, handler](engine::Widget* sender, TouchType type) { (this->*handler)(sender, type); });
        shopBackground->addChild(button);
        return button;
    };

    // The scale 0.6 must match the rest scale in this button's handler entry, which restores it
    // after a touch; the same holds for the equipped armour and skill. The picture is a starting
    // one that the refresh can replace.
    btnVuKhiHienTai = bind(itemButton("fitieu1.png", 376, 415, 0.6f), &ShopScene::clickVuKhiHienTai);
    btnPhiTieu1 = bind(itemButton("fitieu1.png", 610, 475), &ShopScene::clickPhiTieu1);
    muiten1 = helpArrow(610, 470);
    // The high order keeps the arrow in front of item buttons added after it.
    shopBackground->addChild(muiten1, 99);
    btnPhiTieu2 = bind(itemButton("fitieu2.png", 702, 475), &ShopScene::clickPhiTieu2);
    btnPhiTieu3 = bind(itemButton("fitieu3.png", 558, 382), &ShopScene::clickPhiTieu3);
    btnPhiTieu4 = bind(itemButton("fitieu4.png", 658, 382), &ShopScene::clickPhiTieu4);
    btnPhiTieu5 = bind(itemButton("fitieu5.png", 752, 382), &ShopScene::clickPhiTieu5);
    btnGiapHienTai = bind(itemButton("aogiap1.png", 376, 350, 0.6f), &ShopScene::clickGiapHienTai);
    btnGiap1 = bind(itemButton("aogiap1.png", 558, 263), &ShopScene::clickGiap1);
    btnGiap2 = bind(itemButton("aogiap2.png", 654, 263), &ShopScene::clickGiap2);
    btnGiap3 = bind(itemButton("aogiap3.png", 748, 263), &ShopScene::clickGiap3);
    btnSkillHienTai = bind(itemButton("Skill1hien.png", 376, 285, 0.6f), &ShopScene::clickSkillHienTai);
    // The starting pictures count down as the button number goes up: button 1 has Skill4hien,
    // button 3 has Skill2hien.
    btnSkill1 = bind(itemButton("Skill4hien.png", 558, 160), &ShopScene::clickSkill1);
    btnSkill2 = bind(itemButton("Skill3hien.png", 654, 160), &ShopScene::clickSkill2);
    btnSkill3 = bind(itemButton("Skill2hien.png", 748, 160), &ShopScene::clickSkill3);

    // Made without bind, so it has no handler. Its tag still matters: clickUpdate reads it to
    // decide what to buy.
    btnSelectedItem = itemButton("fitieu1.png", 190, 160);  // display only
    shopBackground->addChild(btnSelectedItem);

    const char* badges[] = {"so1.png", "so2.png", "so3.png", "so4.png"};
    const int skill = int(ninja_shop->getLoaiSkill());
    // A skill kind outside 0..3 gets the first badge instead of reading past the array; 3 gives
    // so4.png, while -1 or 7 gives so1.png.
    spSkillNumber = engine::Sprite::createWithSpriteFrameName(badges[skill >= 0 && skill <= 3 ? skill : 0]);
    const engine::Size badge = spSkillNumber->getContentSize();
    spSkillNumber->setPosition(190 - badge.width / 2, 160 - badge.height / 2);
    spSkillNumber->setScale(0.6f);
    shopBackground->addChild(spSkillNumber);

    engine::Sprite** stars[] = {&spStar1, &spStar2, &spStar3, &spStar4, &spStar5};
    for (int i = 1; i <= 5; ++i) {
        engine::Sprite* star = engine::Sprite::createWithSpriteFrameName("Sao_.png");
        *stars[i - 1] = star;
        // The first round has already stored spStar1, so its width is available from the start.
        // With a width of 20 the stars stand at x 240, 260, 280, 300 and 320, touching without
        // overlap.
        const float w = spStar1->getContentSize().width;
        star->setPosition(230 + (2 * i - 1) * w / 2, 180);
        shopBackground->addChild(star);
    }

    lbItemStat = engine::Label::createWithSystemFont("", "", 25);
    // Anchored at the left edge, so the text grows to the right whatever its length.
    lbItemStat->setAnchorPoint(engine::Vec2(0, 0.5f));
    lbItemStat->setPosition(235, 155);
    shopBackground->addChild(lbItemStat);
    lbItemPrice = engine::Label::createWithSystemFont("", "", 20);
    lbItemPrice->setAnchorPoint(engine::Vec2(0, 0.5f));
    lbItemPrice->setPosition(235, 130);
    shopBackground->addChild(lbItemPrice);

    btnUpdate = bind(itemButton("UpLevel.png", 415, 158), &ShopScene::clickUpdate);
    muiten2 = helpArrow(415, 153);
    shopBackground->addChild(muiten2, 99);

    btnHome = engine::Button::create("btnMenu.png", "btnMenu.png");
    // The picture must be final before the height is read below, since that height places both
    // navigation buttons: a height of 80 gives y = 80.
    if (language == 2) btnHome->loadPictures("btnMenu_jp.png", "btnMenu_jp.png", "");
    const float homeHeight = btnHome->getContentSize().height;
    btnHome->setPosition(150, homeHeight / 2 + 40);
    bind(btnHome, &ShopScene::home);

    const char* nextPicture = language == 1 ? "ButtonChoiTiep.png" : language == 2 ? "button_Next_jp.png" : "btnNext.png";
    btnNext = engine::Button::create(nextPicture, nextPicture);
    btnNext->setScale(language == 1 ? 0.85f : 1.0f);
    btnNext->setPosition(visible.width - btnNext->getContentSize().width / 2 - 75, homeHeight / 2 + 40);
    bind(btnNext, &ShopScene::next);

    fillFrames(upgradeEffectFrames, "effect_up%d.png", 7);
    fillFrames(changeFrames, "change%d.png", 6);

    // All widgets and the hero must exist by now. The suggestion runs the same preview as a touch,
    // which can equip an owned item.
    updateNinjaAndItem();
    sugguestUpdate();
    showHelp();
    return true;
}

void ShopScene::onExit() { engine::Layer::onExit(); }

void ShopScene::onKeyReleased(engine::KeyCode keyCode, engine::Event*) {
    // Leaving this way during the tutorial does not store it as shown, so the next visit starts it
    // again.
    if (keyCode != engine::KeyCode::Escape && keyCode != engine::KeyCode::Backspace) return;
    // The advert follows only a hand-over that was made: a second key in the same frame
    // is refused by the hand-over and asks for nothing.
    if (LoadScene::handOver(LoadScene::SceneType::Menu, LoadScene::SceneType::Shop)) BridgeManager::showInterstitial();
}

void ShopScene::showHelp() {
    if (store().getBoolForKey("ShowHelp", false)) return;
    // Step 1 points at the buy button. When weapon 1's preview does not offer it (weapon 1
    // already owned: a save that never finished the tutorial) no touch could end the step,
    // and home and continue would stay blocked, so the tutorial ends here.
    if (currentHelpIndex == 1 && !btnUpdate->isVisible()) currentHelpIndex = 2;
    isHelpShowing = true;
    if (currentHelpIndex == 0) {
        muiten1->setVisible(true);
        muiten2->setVisible(false);
    } else if (currentHelpIndex == 1) {
        muiten1->setVisible(false);
        muiten2->setVisible(true);
    } else {
        muiten1->setVisible(false);
        muiten2->setVisible(false);
        isHelpShowing = false;
        // Once stored, later calls return at the top, and weapon button 1 stops setting the step
        // back to 1.
        store().setBoolForKey("ShowHelp", true);
    }
}

void ShopScene::next(engine::Widget* sender, TouchType touchType) {
    leave(sender, touchType, int(LoadScene::SceneType::Map), false, "=>click next");
}

void ShopScene::home(engine::Widget* sender, TouchType touchType) {
    leave(sender, touchType, int(LoadScene::SceneType::Menu), true, "=>click home");
}

void ShopScene::leave(engine::Widget* sender, TouchType touchType, int next, bool soundFirst, const char* logLine) {
    // Stands before the release branch too, so during the tutorial a touch does not even change
    // the button's scale.
    if (isHelpShowing) return;
    if (touchType == TouchType::Ended || touchType == TouchType::Cancelled) {
        sender->setScale(1.0f);
        return;
    }
    // Move events end here, so one press asks for one scene change.
    if (touchType != TouchType::Began) return;
    if (soundFirst) SoundManager::click();
    engine::log("%s", logLine);
    if (!soundFirst) SoundManager::click();
    sender->setScale(1.2f);
    // The banner comes back only with a hand-over that was made (two fingers, one change).
    if (LoadScene::handOver(LoadScene::SceneType(next), LoadScene::SceneType::Shop)) BridgeManager::createBanner();
}

engine::Button* ShopScene::getBtnPhiTieu(int k) const {
    engine::Button* buttons[] = {btnPhiTieu1, btnPhiTieu2, btnPhiTieu3, btnPhiTieu4, btnPhiTieu5};
    return k >= 1 && k <= 5 ? buttons[k - 1] : nullptr;
}

// buySelected passes its tag minus 5, so tag 7 reaches armour button 2.
engine::Button* ShopScene::getBtnGiap(int k) const {
    engine::Button* buttons[] = {btnGiap1, btnGiap2, btnGiap3};
    return k >= 1 && k <= 3 ? buttons[k - 1] : nullptr;
}

// Here the tag is reduced by 8: tag 10 reaches skill button 2.
engine::Button* ShopScene::getBtnSkill(int k) const {
    engine::Button* buttons[] = {btnSkill1, btnSkill2, btnSkill3};
    return k >= 1 && k <= 3 ? buttons[k - 1] : nullptr;
}

engine::Sprite* ShopScene::getSpStar(int i) const {
    engine::Sprite* stars[] = {spStar1, spStar2, spStar3, spStar4, spStar5};
    return i >= 1 && i <= 5 ? stars[i - 1] : nullptr;
}

void shop::tryOutFire(int kind) {
    if (ninja_shop) ninja_shop->fire(AmKhi::LoaiAmKhi(kind));
}

void shop::tryOutGiap(int kind) {
    if (ninja_shop) ninja_shop->giap(Ninja::LoaiGiap(kind));
}

void shop::tryOutSkill(int kind) {
    if (ninja_shop) ninja_shop->skill(SpecialSkill::LoaiSpecialSkill(kind));
}
