// The level's controls and its end: the special-skill button, the pause button, the back
// key and the pause panel; the win step after the boss's death, the game over after the
// hero's death or fall, and the conversation each opens. At every end the gold of the
// level reaches the saved profile once.
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/BodyTag.h"
#include "game/gameplay/GameScene.h"
#include "game/gameplay/MapManager.h"
#include "game/gameplay/Ninja.h"
#include "game/shell/LoadScene.h"

namespace {

constexpr float kSkillCooldown = 0.7f;  // s between two uses of the skill button
constexpr float kWinDelay = 6.0f;       // s from the boss's death to the win step
constexpr int kHighestMap = 7;
constexpr int kPanelZ = 102;
constexpr int kConversationZ = 101;

// panelPictures fills this by position, so the order of the fields has to match its braced lists.
struct PanelPictures {
    const char* panel;
    const char* resumeNormal;
    const char* resumePressed;
    const char* resumeDisabled;
    const char* menuNormal;
    const char* menuPressed;
};

// By the stored language: 1 Vietnamese, 2 Japanese, any other value English.
PanelPictures panelPictures(int language) {
    switch (language) {
        case 1: return {"TamDung.png", "ButtonChoiTiep.png", "ButtonChoiTiep.png", "", "ButtonMenu.png", ""};
        case 2:
            return {"TamDung_jp.png", "btnResume_jp.png", "btnResume_jp.png", "", "btn_menu_jp.png", "btn_menu_jp.png"};
        default:
            return {"Pause1.png", "ButtonResume.png", "ButtonResume.png", "ButtonResume.png", "ButtonMenu.png", ""};
    }
}

}  // namespace

// The tests run from cheapest refusal to last: state, area, hero, cooldown. Returning false leaves
// the touch unclaimed, so each refusal also decides that the button does not swallow it.
bool GameScene::onSkillTouchBegan(engine::Touch* touch, engine::Event*) {
    if (gameState != GameState::Playing) return false;
    // The touch is brought into the button's own space, so the area to test starts at (0, 0)
    // wherever the button stands.
    const engine::Vec2 local = buttonSkill->convertToNodeSpace(touch->getLocation());
    const engine::Size size = buttonSkill->getContentSize();
    if (!engine::Rect(0, 0, size.width, size.height).containsPoint(local)) return false;
    if (!ninja || ninja->getNinjaState() == Ninja::NinjaState::Dead) return false;
    engine::log("==>TOUCH SKILL BUTTON x = %f, y = %f", local.x, local.y);
    if (timeCountSkill > 0) return false;
    // Claimed from here on, with or without a charge, so that the hero does not throw.
    if (specialSkillCount > 0) {
        // The cooldown starts only when a charge is spent; a touch with no charge is claimed but
        // changes nothing.
        timeCountSkill = kSkillCooldown;
        ninja->PlayAction(Ninja::NinjaState::Attack);
        specialSkillCount -= 1;
        // The bar and the hero's own mana are emptied together so that the two agree.
        manaSlider->setPercent(0);
        ninja->setNinjaMana(0);
        // With 3 charges, one use leaves 2 and shows so2.png. Using the last one makes the button
        // transparent rather than removing it, so its area goes on claiming touches.
        if (specialSkillCount > 0) {
            showCharges(specialSkillCount);
        } else {
            buttonSkill->setOpacity(0);
            numberSkill->setVisible(false);
        }
    }
    return true;
}

void GameScene::onSkillTouchEnded(engine::Touch*, engine::Event*) { engine::log("TOUCH SKILL BUTTON END.. "); }

// A count outside 1..4 leaves the previous picture in place, so callers hide the number themselves
// when no charge is left.
void GameScene::showCharges(int charges) {
    if (charges >= 1 && charges <= 4) numberSkill->setSpriteFrame(engine::formatString("so%d.png", charges));
}

// Acting on Began alone keeps the release of the same touch from toggling the pause back.
void GameScene::clickPausePlay(engine::Widget*, engine::Widget::TouchEventType type) {
    if (type == engine::Widget::TouchEventType::Began) pausePlay();
}

void GameScene::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::Escape || key == engine::KeyCode::Backspace) pausePlay();
}

void GameScene::pauseChildren() {
    // The pause panel keeps running too: an end step that comes while it is sliding in
    // must not freeze it part-way, off its buttons' places.
    for (engine::Node* child : getChildren())
        if (child->getTag() != BodyTag::HudButton && child->getTag() != kLayerTag) child->pause();
}

void GameScene::resumeChildren() {
    for (engine::Node* child : getChildren()) child->resume();
}

void GameScene::pausePlay() {
    // The panel itself says whether the level is paused: an end step that came while it
    // was up changed the state but left the panel, which the next press must close.
    if (!getChildByTag(kLayerTag)) {
        gameState = GameState::Paused;
        if (dialogGame) dialogGame->pause();
        pauseChildren();
        btnPause->loadNormalPicture("button1.png");
        btnPause->loadPressedPicture("button1.png");
        showPausePanel();
    } else {
        resumePlay();
    }
}

void GameScene::resumePlay() {
    if (dialogShown) {
        // The level has ended: only the conversation goes on.
        if (dialogGame) dialogGame->resume();
        // A level that was Won before the pause also comes back as Over. Either value keeps the
        // run loop stopped, and the other children stay paused.
        gameState = GameState::Over;
    } else {
        gameState = GameState::Playing;
        if (dialogGame) dialogGame->resume();
        resumeChildren();
    }
    btnPause->loadNormalPicture("button2.png");
    btnPause->loadPressedPicture("button2.png");
    // The buttons and the running hero are children of the panel and leave with it.
    removeChildByTag(kLayerTag);
}

void GameScene::showPausePanel() {
    // The language is read each time the panel opens; without a stored value it is 0, which gives
    // the English pictures.
    const int language = engine::KeyValueStore::instance().getIntegerForKey("CurrentLanguage", 0);
    const PanelPictures pictures = panelPictures(language);
    const float W = winSize.width, H = winSize.height;

    auto* panel = engine::Sprite::createWithSpriteFrameName(pictures.panel);
    const engine::Size size = panel->getContentSize();
    // The panel starts just above the screen: with H = 640 and a panel 400 high, its centre is at
    // 840 and its lower edge at 640.
    panel->setPosition(W / 2, H + size.height / 2);
    addChild(panel, kPanelZ, kLayerTag);
    panel->runAction(engine::MoveTo::create(0.3f, engine::Vec2(W / 2, H / 2)));

    // This is a second hero for show, made without a world and separate from the level's ninja. If
    // it cannot be made, the panel simply opens without it.
    if (Ninja* hero = Ninja::createWithWorld(nullptr)) {
        hero->setPosition(W / 2 - 170, H / 2 - 80);
        panel->addChild(hero, 2);
        hero->PlayAction(Ninja::NinjaState::Run);
    }

    auto* resume = engine::Button::create(pictures.resumeNormal, pictures.resumePressed, pictures.resumeDisabled);
    // Button places are in the panel's own space: on a panel of 400 x 200, resume sits at (300,
    // 50) and menu at (100, 50).
    resume->setPosition(size.width * 3 / 4, size.height / 4);
    resume->setTouchCallback(
        [this](engine::Widget* sender, engine::Widget::TouchEventType type) { clickResume(sender, type); });
    panel->addChild(resume, 1, BodyTag::HudButton);

    auto* menu = engine::Button::create(pictures.menuNormal, pictures.menuPressed, "");
    menu->setPosition(size.width / 4, size.height / 4);
    menu->setTouchCallback(
        [this](engine::Widget* sender, engine::Widget::TouchEventType type) { clickMenu(sender, type); });
    panel->addChild(menu, 1, BodyTag::HudButton);
}

void GameScene::clickResume(engine::Widget*, engine::Widget::TouchEventType type) {
    engine::log("click resume");
    if (type == engine::Widget::TouchEventType::Began) resumePlay();
}

// Crediting and leaving are split over one touch. A cancelled touch leaves too, so sliding off the
// button does not keep the player here. A second press credits 0, because creditMoney clears the
// takings.
void GameScene::clickMenu(engine::Widget*, engine::Widget::TouchEventType type) {
    switch (type) {
        case engine::Widget::TouchEventType::Began: creditMoney(); break;
        case engine::Widget::TouchEventType::Ended:
        case engine::Widget::TouchEventType::Cancelled:
            LoadScene::handOver(LoadScene::SceneType::Menu, LoadScene::SceneType::Game);
            break;
        default: break;
    }
}

void GameScene::gameWin() {
    engine::log("GameWin");
    if (gameState != GameState::Playing) return;
    // Called every frame until the state changes: many steps are queued, the first acts.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kWinDelay), engine::CallFunc::create([this] { winStep(); })}));
}

void GameScene::winStep() {
    // Once per level: the steps queued during the wait, and any that come after a pause
    // panel changed the state, find the conversation already shown and do nothing.
    if (dialogShown || gameState == GameState::Won || gameState == GameState::Over) return;
    pauseChildren();
    gameState = GameState::Won;
    buttonSkill->setVisible(false);
    manaSlider->setVisible(false);
    dialogShown = true;
    showConversation(currentLevel == kHighestMap ? Dialogue::DialogType::Win : Dialogue::DialogType::Pass);
    nextMap();
    creditMoney();
}

void GameScene::gameOver() {
    engine::log("GameOver");
    // Once per level, and never over a won level: a hero who dies just before the win
    // step keeps the win, its unlocked map and its gold as they were saved.
    if (dialogShown || gameState == GameState::Over) return;
    creditMoney();
    pauseChildren();
    gameState = GameState::Over;
    dialogShown = true;
    if (ninja) ninja->setNinjaState(Ninja::NinjaState::Dead);
    buttonSkill->setVisible(false);
    manaSlider->setVisible(false);
    showConversation(Dialogue::DialogType::Lose);
}

void GameScene::nextMap() {
    // Only a win on the highest unlocked map moves progress. With map 3 unlocked, winning 3
    // unlocks 4, winning 2 again changes nothing, and winning 7 stops here because 8 is above the
    // limit.
    if (currentLevel != MapManager::getCurrentMap() || MapManager::getCurrentMap() + 1 > kHighestMap) return;
    MapManager::setCurrentMap(MapManager::getCurrentMap() + 1);
    // The hero's level follows the unlocked map: after unlocking map 4, both of its values are 4.
    if (ninja) {
        ninja->setLevel(MapManager::getCurrentMap());
        ninja->setNinjaMap(MapManager::getCurrentMap());
    }
}

void GameScene::creditMoney() {
    if (ninja) ninja->updateMoney(moneyInLevel);
    // Clearing the takings is what makes the credit happen once, though the win, the loss and the
    // menu button each call this.
    moneyInLevel = 0;
}

void GameScene::showConversation(Dialogue::DialogType kind) {
    dialogGame = Dialogue::createDialog(kind, currentLevel, false);
    if (!dialogGame) return;
    dialogGame->setPosition(winSize.width / 2, 100);
    addChild(dialogGame, kConversationZ);
    // Opened under the pause panel, it waits for the panel to close, as a box open before
    // the pause would.
    if (getChildByTag(kLayerTag)) dialogGame->pause();
}
