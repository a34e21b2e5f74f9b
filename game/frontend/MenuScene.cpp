/*
 * Builds the main menu and decides where its buttons lead. createScene makes the scene and its
 * layer, whose init settles the first language and places the pictures and buttons. Play, Help and
 * the high-score handler leave through LoadScene::handOver, but Play and Help first open the name
 * dialog while no name is stored. OK then works out where to go from the stored isHelp and
 * ShowIntro values, not from which button opened the dialog. showEditBox sets the dialog's two
 * pointers and removeEditBox clears them, so a null nameDialog means that no dialog is open.
 */
#include "game/frontend/MenuScene.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/DeviceServices.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "game/frontend/SettingLayer.h"
#include "game/frontend/StudioLinks.h"
#include "game/shell/BridgeManager.h"
#include "game/shell/LoadScene.h"
#include "game/shell/SoundManager.h"

// The scene of the latest menu made, which the settings button uses as the parent of its overlay.
// It is a plain pointer that owns nothing, so the layer's destructor has to clear it.
engine::Scene* MenuScene::scene = nullptr;

namespace {

using SceneType = LoadScene::SceneType;

// These keys name values that outlast the menu, so changing a string abandons what is stored under
// it. With a new AutoLang key, for example, the next menu would follow the device again and
// overwrite the player's language.
const char* const kAutoLang = "AutoLang";
const char* const kCurrentLanguage = "CurrentLanguage";
const char* const kUserName = "userNameKey";
const char* const kIsHelp = "isHelp";
// Counts as 0 until Play or OK has handed over to the first-run intro, then holds 1. Opening the
// intro as help does not change it.
const char* const kShowIntro = "ShowIntro";

// Higher than any other child of this layer (the title has 2), so the dialog is drawn over the
// whole menu.
const int kDialogZ = 99;

engine::KeyValueStore& store() { return engine::KeyValueStore::instance(); }

// The touch call-backs receive the phase of the touch, and the handlers act on the end alone, so
// one press does its work once.
bool ended(MenuScene::TouchType type) { return type == MenuScene::TouchType::Ended; }

}  // namespace

engine::Scene* MenuScene::createScene() {
    engine::log("Tao menu scene");
    auto* menuScene = engine::Scene::create();
    scene = menuScene;
    // When the layer cannot be made, the scene is still returned, without a child. menuScene_ is
    // filled in after init has run, so init cannot rely on it.
    if (MenuScene* layer = MenuScene::create()) {
        layer->menuScene_ = menuScene;
        layer->setTag(MENU_LAYER_TAG);
        menuScene->addChild(layer, 0);
    }
    return menuScene;
}

// Hands the new layer to the release pool, so the caller must add it to a parent to keep it. A
// layer whose init fails never reaches the pool and is deleted here.
MenuScene* MenuScene::create() {
    auto* layer = new MenuScene();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

MenuScene::~MenuScene() {
    // Another menu may have been created before this one is destroyed. The comparison keeps the
    // old layer from clearing the pointer to the newer scene.
    if (menuScene_ && scene == menuScene_) scene = nullptr;
    // The box goes after this layer with the children; it must not call back into it.
    if (nameEditBox) nameEditBox->setDelegate(nullptr);
}

bool MenuScene::init() {
    if (!engine::Layer::init()) return false;

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) { onKeyReleased(key, event); };
    engine::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(keys, this);

    const std::string langCode = engine::DeviceServices::current().languageCode();
    engine::log("langcode  = %s ", langCode.c_str());
    // Only the very first menu follows the device: a language picked in the settings stays.
    if (!store().getBoolForKey(kAutoLang, false)) {
        // Any code but "vi" selects English: a device reporting "ja" gets 0, so Japanese (2) is
        // never chosen here.
        if (langCode == "vi") {
            engine::log("tieng viet");
            store().setIntegerForKey(kCurrentLanguage, 1);
        } else {
            engine::log("tieng anh");
            store().setIntegerForKey(kCurrentLanguage, 0);
        }
        store().setBoolForKey(kAutoLang, true);
    }

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* background = engine::Sprite::createWithSpriteFrameName("menu_Bg.jpg");
    background->setPosition(visible.width / 2, visible.height / 2);
    addChild(background, -1);

    btnPlay = engine::Button::create();
    btnPlay->setPosition(700, 320);
    btnPlay->setTouchCallback([this](engine::Widget* s, TouchType t) { clickButtonPlay(s, t); });
    addChild(btnPlay, 0);

    btnMoreGame = engine::Button::create();
    btnMoreGame->setPosition(700, 220);
    btnMoreGame->setTouchCallback([this](engine::Widget* s, TouchType t) { clickButtonMoreGame(s, t); });
    addChild(btnMoreGame, 0);
    // Must come after both buttons exist, since it loads their pictures through the member
    // pointers; they were created without any.
    setUpViewWithLang();

    const engine::Vec2 firePosition(700, 500);
    auto* fire = engine::Sprite::createWithSpriteFrameName("menu_fire.png");
    fire->setPosition(firePosition);
    addChild(fire, 0);

    // The flames are layered between the fire picture (0) and the title (2), and sit 20 points
    // below the position those two share.
    auto* flames = engine::ParticleSystem::create("Fire.plist");
    flames->setPositionType(engine::ParticleSystem::PositionType::Grouped);
    flames->setScaleY(1.4f);
    flames->setPosition(700, 480);
    addChild(flames, 1);

    auto* title = engine::Sprite::createWithSpriteFrameName("menu_text.png");
    title->setPosition(firePosition);
    addChild(title, 2);

    // The row's anchor: settings at x 600, help at 700 and rate at 800, all at y 120. Moving it
    // moves all three.
    const engine::Vec2 settingPosition(600, 120);
    auto* setting = engine::Button::create("button_setting.png");
    setting->setPosition(settingPosition);
    setting->setTouchCallback([this](engine::Widget* s, TouchType t) { clickButtonSetting(s, t); });
    addChild(setting, 0);

    auto* help = engine::Button::create("button_help.png");
    help->setPosition(settingPosition + engine::Vec2(100, 0));
    help->setTouchCallback([this](engine::Widget* s, TouchType t) { clickButtonHelp(s, t); });
    addChild(help, 0);

    auto* rate = engine::Button::create("button_rate.png");
    rate->setPosition(settingPosition + engine::Vec2(200, 0));
    rate->setTouchCallback([this](engine::Widget* s, TouchType t) { clickButtonRate(s, t); });
    addChild(rate, 0);

    // Wired but deliberately kept off the screen: the menu does not lead to the high
    // scores. The Facebook and Twitter buttons, equally unshown, are not built at all;
    // their handlers stay for whoever puts them back.
    btnHighScore = engine::Button::create();
    btnHighScore->setPosition(700, 250);
    btnHighScore->setTouchCallback([this](engine::Widget* s, TouchType t) { clickButtonHighScore(s, t); });
    return true;
}

// The advertisement and the menu's music wait for the transition to finish, so neither starts
// while the previous screen is still leaving.
void MenuScene::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    BridgeManager::showInterstitial();
    SoundManager::background(1);
}

void MenuScene::onExit() {
    engine::Layer::onExit();
    SoundManager::background(0);
}

void MenuScene::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::Escape || key == engine::KeyCode::Backspace) BridgeManager::alertClickBack();
}

void MenuScene::editBoxEditingDidBegin(engine::EditBox* box) {
    engine::log("editBox %p DidBegin !", static_cast<void*>(box));
}

void MenuScene::editBoxEditingDidEnd(engine::EditBox* box) {
    engine::log("editBox %p DidEnd !", static_cast<void*>(box));
}

void MenuScene::editBoxTextChanged(engine::EditBox* box, const std::string&) {
    engine::log("editBox %p TextChange !", static_cast<void*>(box));
}

// The return key only logs. The name is taken when OK is released, straight from the box, so none
// of these call-backs needs to keep the text.
void MenuScene::editBoxReturn(engine::EditBox* box) { engine::log("editBox %p BoxReturn!", static_cast<void*>(box)); }

void MenuScene::setUpViewWithLang() {
    // A missing value counts as 0. The English names are the defaults, so an unknown language
    // index also shows the English buttons.
    const int language = store().getIntegerForKey(kCurrentLanguage, 0);
    const char* play = "button_play.png";
    const char* moreGame = "button_moregame.png";
    if (language == 1) {
        play = "button_play_vi.png";
        moreGame = "button_moregame_vi.png";
    } else if (language == 2) {
        play = "button_play_jp.png";
        moreGame = "button_moregame_jp.png";
    }
    btnPlay->loadNormalPicture(play);
    btnMoreGame->loadNormalPicture(moreGame);
}

void MenuScene::clickButtonPlay(engine::Widget*, TouchType type) {
    if (!ended(type)) return;
    // Without a name nothing is handed over yet; OK in the dialog continues from here.
    if (store().getStringForKey(kUserName, "").empty()) {
        showEditBox();
        return;
    }
    // The marks are written only with a hand-over that was made: a second button released
    // in the same frame is refused and must not change where the first one leads.
    const bool firstRun = store().getIntegerForKey(kShowIntro, 0) == 0;
    if (!LoadScene::handOver(firstRun ? SceneType::Help : SceneType::Shop, SceneType::Menu)) return;
    // Clears a mark left by an earlier Help, so that the intro does not open as help.
    // IntroScene::init reads the mark, so it has to be stored before that layer is built.
    store().setBoolForKey(kIsHelp, false);
    if (firstRun) store().setIntegerForKey(kShowIntro, 1);
}

void MenuScene::clickButtonHelp(engine::Widget*, TouchType type) {
    if (!ended(type)) return;
    if (store().getStringForKey(kUserName, "").empty()) {
        // Marked before the name is asked for, so that OK opens the intro as help.
        store().setBoolForKey(kIsHelp, true);
        showEditBox();
        return;
    }
    if (LoadScene::handOver(SceneType::Help, SceneType::Menu)) store().setBoolForKey(kIsHelp, true);
}

void MenuScene::clickButtonSetting(engine::Widget*, TouchType type) {
    if (!ended(type)) return;
    // The overlay becomes a sibling of this layer, at 5 against the layer's 0, and so covers the
    // menu. If no scene is recorded, the layer's own parent serves instead.
    engine::Node* target = scene ? static_cast<engine::Node*>(scene) : getParent();
    if (!target) return;
    if (SettingLayer* overlay = SettingLayer::create()) target->addChild(overlay, 5);
}

void MenuScene::clickButtonMoreGame(engine::Widget*, TouchType type) {
    if (ended(type)) engine::DeviceServices::current().openURL(StudioLinks::moreGames());
}

void MenuScene::clickButtonRate(engine::Widget*, TouchType type) {
    if (ended(type)) engine::DeviceServices::current().openURL(StudioLinks::rate());
}

void MenuScene::clickButtonHighScore(engine::Widget*, TouchType type) {
    if (ended(type)) LoadScene::handOver(SceneType::HighScore, SceneType::Menu);
}

void MenuScene::clickButtonLikeFb(engine::Widget*, TouchType type) {
    if (ended(type)) engine::DeviceServices::current().openURL(StudioLinks::facebook());
}

void MenuScene::clickButtonLikeTwiter(engine::Widget*, TouchType type) {
    if (ended(type)) engine::DeviceServices::current().openURL(StudioLinks::twitter());
}

void MenuScene::clickButonOk(engine::Widget*, TouchType type) {
    // The box exists only while the dialog is open, so a release that arrives after the dialog has
    // closed is ignored.
    if (!ended(type) || !nameEditBox) return;
    const std::string name = nameEditBox->getText();
    if (name.empty()) {
        // Language 1 gets the Vietnamese message and every other index, Japanese included, the
        // English one.
        const bool vietnamese = store().getIntegerForKey(kCurrentLanguage, 0) == 1;
        engine::DeviceServices::current().messageBox(
            vietnamese ? "Vui lòng không để trống" : "You must enter your name", "");
        return;
    }
    // The intro opens as help, or as the first run's intro, or not at all. A refused
    // hand-over (another button released in this frame already left) changes nothing.
    const bool asHelp = store().getBoolForKey(kIsHelp, false);
    // With isHelp true and ShowIntro 0, the intro opens as help and ShowIntro stays 0, so the next
    // Play still shows the first-run intro. With isHelp false and ShowIntro 1 there is no
    // hand-over: the name is stored, the dialog closes and the player stays on the menu.
    const bool firstRun = !asHelp && store().getIntegerForKey(kShowIntro, 0) == 0;
    if ((asHelp || firstRun) && !LoadScene::handOver(SceneType::Help, SceneType::Menu)) return;
    store().setStringForKey(kUserName, name);
    removeEditBox();
    if (firstRun) store().setIntegerForKey(kShowIntro, 1);
}

void MenuScene::clickButonCancel(engine::Widget*, TouchType type) {
    if (ended(type)) removeEditBox();
}

void MenuScene::showEditBox() {
    // Play and Help stay touchable under the dialog; a second request keeps the open one,
    // so that OK always reads the box it shows.
    if (nameDialog) return;

    nameDialog = engine::Sprite::createWithSpriteFrameName("NAME3.png");
    nameDialog->setScale(1.0f);
    nameDialog->setPosition(480, 320);
    addChild(nameDialog, kDialogZ);

    const bool vietnamese = store().getIntegerForKey(kCurrentLanguage, 0) == 1;
    nameEditBox = engine::EditBox::create(engine::Size(380, 70), "NAME1.png");
    nameEditBox->setReturnType(engine::EditBoxReturnType::Send);
    nameEditBox->setScale(5.0f / 7.0f);
    nameEditBox->setDelegate(this);
    // Measured inside the dialog's picture, not on the screen, because the box is the dialog's
    // child; the OK button's position is too.
    nameEditBox->setPosition(nameDialog->getContentSize().width / 2, 140);
    nameEditBox->setFont("Helvetica-Bold.ttf", 25);
    nameEditBox->setPlaceholder(vietnamese ? "Mời bạn nhập tên" : "Enter your name");
    nameEditBox->setMaxLength(NAME_MAX_LENGTH);
    nameDialog->addChild(nameEditBox);

    auto* ok = engine::Button::create("NAME2.png", "NAME2.png");
    ok->setScale(5.0f / 6.0f);
    ok->setPosition(210, 80);
    ok->setTouchCallback([this](engine::Widget* s, TouchType t) { clickButonOk(s, t); });
    nameDialog->addChild(ok);
}

void MenuScene::removeEditBox() {
    if (!nameDialog) return;
    // The box stops editing as it leaves the stage; its delegate (this layer) outlives it.
    nameDialog->removeAllChildren();
    nameDialog->removeFromParent();
    // Clearing both pointers lets showEditBox open a new dialog and keeps the destructor and
    // clickButonOk from using a removed box.
    nameDialog = nullptr;
    nameEditBox = nullptr;
}
