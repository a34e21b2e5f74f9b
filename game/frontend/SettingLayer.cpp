/*
 * Builds the settings overlay, reacts to its buttons and closes it again. The initialiser lays
 * everything out from the panel's position and size, then calls the three load methods, which are
 * also the only places where the pictures follow the stored state. A button handler first writes
 * the new value to the key-value store or SoundManager and then calls the matching load method, so
 * the screen is redrawn from what was stored and not from a copy kept here. Touches that miss the
 * buttons end in the closing rule, which refreshes the menu before the overlay removes itself.
 */
#include "game/frontend/SettingLayer.h"

#include "engine/base/Geometry.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/frontend/InfoLayer.h"
#include "game/frontend/MenuScene.h"
#include "game/shell/SoundManager.h"

namespace {

// Read by storedLanguage and written by storeLanguage, so both have to use this one key.
const char* const kCurrentLanguage = "CurrentLanguage";

// With nothing stored yet the default 0 is returned, which loadRadio shows as English.
int storedLanguage() { return engine::KeyValueStore::instance().getIntegerForKey(kCurrentLanguage, 0); }

// Button callbacks receive the other phases of a touch too; acting on the end alone makes one
// press flip a switch once.
bool ended(SettingLayer::TouchType type) { return type == SettingLayer::TouchType::Ended; }

}  // namespace

// A layer whose init fails has not reached the release pool, so it is deleted directly here.
SettingLayer* SettingLayer::create() {
    auto* layer = new SettingLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

SettingLayer::~SettingLayer() = default;

bool SettingLayer::init() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // An alpha of 190 out of 255 leaves about a quarter of the menu's brightness showing through.
    if (!initWithColor(engine::Color4B(0, 0, 0, 190), visible.width, visible.height)) return false;

    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(touches, this);

    auto* panel = engine::Sprite::createWithSpriteFrameName("setting.png");
    panel->setPosition(visible.width / 2, visible.height / 2);
    // The panel is not kept in a field; onTouchEnded finds it again by this tag.
    addChild(panel, 0, PANEL_TAG);
    const engine::Vec2 p = panel->getPosition();
    const engine::Size ps = panel->getContentSize();

    // The frame loadRadio settles on at the end; the title only needs its place here.
    settingTitle = engine::Sprite::create();
    settingTitle->setPosition(visible.width / 2, 500);
    addChild(settingTitle, 0);

    // The handler is captured by value because the callback runs long after init has returned. The
    // position is in the overlay's coordinates, as buttons are its children and not the panel's.
    auto makeButton = [this](const char* picture, const engine::Vec2& at,
                             void (SettingLayer::*handler)(engine::Widget*, TouchType)) {
        auto* button = engine::Button::create(picture);
        button->setPosition(at);
        button->setTouchCallback([this, handler](engine::Widget* s, TouchType t) { (this->*handler)(s, t); });
        addChild(button, 0);
        return button;
    };
    // Vietnamese on the left, Japanese in the middle, English on the right.
    auto* vi = makeButton("button_vietnam.png", engine::Vec2(p.x - ps.width / 2 + 130, 320), &SettingLayer::clickButtonVi);
    // Outer buttons sit 130 units inside the panel's edges: with a panel 800 wide centred at 480
    // they stand at 210 and 750. Taking the height from vi keeps the row level.
    auto* en = makeButton("button_english.png", engine::Vec2(p.x + ps.width / 2 - 130, vi->getPositionY()),
                          &SettingLayer::clickButtonEn);
    auto* jp = makeButton("button_jp.png", engine::Vec2(p.x, vi->getPositionY()), &SettingLayer::clickButtonJp);

    // Puts the mark 20 units past the button's right edge. Each one starts with the unselected
    // picture until loadRadio picks one.
    auto makeRadio = [this](engine::Button* beside) {
        auto* radio = engine::Sprite::createWithSpriteFrameName("Radio2.png");
        radio->setPosition(beside->getPositionX() + beside->getContentSize().width / 2 + 20, beside->getPositionY());
        addChild(radio, 0);
        return radio;
    };
    radioVi = makeRadio(vi);
    radioEn = makeRadio(en);
    radioJp = makeRadio(jp);

    btnSound = makeButton("button_sound.png", engine::Vec2(p.x, p.y - ps.height / 2 + 70), &SettingLayer::clickButtonSound);
    // Made with the sound picture; loadButtonMusic gives it its own right below.
    btnMusic = makeButton("button_sound.png", btnSound->getPosition() - engine::Vec2(200, 0),
                          &SettingLayer::clickButtonMusic);
    makeButton("button_info.png", btnSound->getPosition() + engine::Vec2(200, 0), &SettingLayer::clickButtonInfo);

    // These come last because they use the radio, title and button pointers without a null check.
    loadRadio();
    loadButtonSound();
    loadButtonMusic();
    return true;
}

// Only a claimed touch goes on to report its end, so the closing rule depends on this true.
bool SettingLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void SettingLayer::onTouchMoved(engine::Touch*, engine::Event*) {}

void SettingLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    engine::Node* panel = getChildByTag(PANEL_TAG);
    if (!panel) return;
    // The panel's bounding box is in the overlay's space, so the touch is brought into the same
    // space before the test.
    const engine::Vec2 location = convertToNodeSpace(touch->getLocation());
    const engine::Rect box = panel->getBoundingBox();
    // The origin is the lower left corner, so a smaller height cuts the band off the top. A box
    // from y 100 with height 440 keeps 100 to 460, and a touch at 500 closes the overlay.
    const engine::Rect inside(box.origin, engine::Size(box.size.width, box.size.height - PANEL_TOP_BAND));
    if (inside.containsPoint(location)) return;

    // The menu is looked up as a sibling through the parent, so this has to happen before the
    // overlay is detached.
    engine::Node* parent = getParent();
    if (parent) {
        if (auto* menu = dynamic_cast<MenuScene*>(parent->getChildByTag(MenuScene::MENU_LAYER_TAG)))
            menu->setUpViewWithLang();
    }
    removeAllChildren();
    // Kept as the last statement: the parent's reference may be the last one, and no member may be
    // used after it.
    removeFromParent();
}

// Any stored value other than 1 or 2 counts as English, so exactly one radio is marked even for a
// value such as 7.
void SettingLayer::loadRadio() {
    const int language = storedLanguage();
    radioVi->setSpriteFrame(language == 1 ? "Radio1.png" : "Radio2.png");
    radioJp->setSpriteFrame(language == 2 ? "Radio1.png" : "Radio2.png");
    radioEn->setSpriteFrame(language != 1 && language != 2 ? "Radio1.png" : "Radio2.png");
    settingTitle->setSpriteFrame(language == 1   ? "setting_vn.png"
                                 : language == 2 ? "setting_jp.png"
                                                 : "setting_english.png");
}

void SettingLayer::loadButtonSound() {
    btnSound->loadNormalPicture(SoundManager::getIsSound() ? "button_sound.png" : "button_nosound.png");
}

void SettingLayer::loadButtonMusic() {
    btnMusic->loadNormalPicture(SoundManager::getIsMusic() ? "button_music.png" : "button_nomusic.png");
}

// The store is written first because loadRadio reads the language back from it.
void SettingLayer::storeLanguage(int language) {
    engine::KeyValueStore::instance().setIntegerForKey(kCurrentLanguage, language);
    loadRadio();
}

void SettingLayer::clickButtonEn(engine::Widget*, TouchType type) {
    if (ended(type)) storeLanguage(0);
}

void SettingLayer::clickButtonVi(engine::Widget*, TouchType type) {
    if (ended(type)) storeLanguage(1);
}

void SettingLayer::clickButtonJp(engine::Widget*, TouchType type) {
    if (ended(type)) storeLanguage(2);
}

void SettingLayer::clickButtonSound(engine::Widget*, TouchType type) {
    if (!ended(type)) return;
    // The state is passed on as 1 or 0, the opposite of what is read at this moment.
    SoundManager::setIsSound(SoundManager::getIsSound() ? 0 : 1);
    loadButtonSound();
}

void SettingLayer::clickButtonMusic(engine::Widget*, TouchType type) {
    if (!ended(type)) return;
    SoundManager::setIsMusic(SoundManager::getIsMusic() ? 0 : 1);
    loadButtonMusic();
}

void SettingLayer::clickButtonInfo(engine::Widget*, TouchType type) {
    if (!ended(type)) return;
    // The card goes to the menu scene, or to the overlay's parent when there is none. It is not
    // the overlay's child, so the overlay's removeAllChildren does not reach it.
    engine::Node* target = MenuScene::scene ? static_cast<engine::Node*>(MenuScene::scene) : getParent();
    if (!target) return;
    if (InfoLayer* card = InfoLayer::create()) target->addChild(card, 6);
}
