// The level's set-up, run loop, fixed tick and teardown. The controls and the level's
// end are in GameSceneControls.cpp, the spawning in GameSceneMonsters.cpp.
#include "game/gameplay/GameScene.h"

#include <climits>
#include <cmath>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioComponent.h"
#include "engine/tilemap/TileMap.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/MapManager.h"
#include "game/gameplay/Monster.h"
#include "game/gameplay/MyContactListener.h"
#include "game/gameplay/Ninja.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/SceneController.h"
#include "game/shell/SoundManager.h"

namespace {

// The last game layer made; cleared when it goes.
GameScene* _gameScene = nullptr;

constexpr float kPixelsPerMetre = 32.0f;
// Turns a chunk's width in tiles into pixels: one 100 tiles wide spans 3200 px.
constexpr float kTileWidth = 32.0f;            // px: a chunk is its width in tiles x 32
constexpr float kNextChunkMargin = 500.0f;     // px past the current chunk's right edge
// At the 1 m/s correction used in fixedUpdate, one tick moves the hero about 3.2 px, well inside
// the 200 to 210 px band where no correction applies, so he settles instead of swinging across it.
constexpr float kFixedTick = 0.1f;             // s
constexpr float kHeroX = 200.0f, kHeroY = 500.0f;
constexpr float kRadiansToDegrees = 57.29578f;
// The skill control is stacked around this value: its button at 98, the mana bar at 99 and the
// charge number at 100.
constexpr int kHudZ = 99;
constexpr int kWeatherZ = 99;
constexpr int kHeroZ = 10;
const engine::Color3B kGoldColour(251, 216, 151);

// A whole percentage of value over full. A full of 0 (an armour without a table entry)
// or a value too large for an int must not reach the bars as a division by zero or an
// out-of-range conversion.
int percentOf(float value, float full) {
    // Written as a negated comparison so that a NaN full is turned away along with zero and
    // negatives. The result is cut, not rounded: 50 of 200 gives 25, 1 of 3 gives 33.
    if (!(full > 0)) return 0;
    double p = double(value) * 100.0 / double(full);
    if (std::isnan(p)) return 0;
    if (p > INT_MAX) return INT_MAX;
    if (p < INT_MIN) return INT_MIN;
    return static_cast<int>(p);
}

}  // namespace

engine::Scene* GameScene::createScene(int map) {
    auto* scene = engine::Scene::create();
    scene->setName("GameScene");
    if (GameScene* layer = GameScene::createWithMap(map)) scene->addChild(layer, 0, kLayerTag);
    return scene;
}

GameScene* GameScene::createWithMap(int map) {
    auto* layer = new GameScene();
    // Set before the initialisation because the set-up itself goes through the static accessors:
    // addHud fills the gold label with updateScoreText, which finds the level only through this
    // pointer.
    _gameScene = layer;
    if (!layer->initWithMap(map)) {
        delete layer;
        _gameScene = nullptr;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

GameScene::~GameScene() {
    // A level built but never shown (a superseded hand-over) never exits.
    if (world) destroyWorld();
    // A newer level may already have taken the pointer by the time this one is destroyed; clearing
    // it regardless would cut that level off from getWorld, getNinja and updateScoreText.
    if (_gameScene == this) _gameScene = nullptr;
}

bool GameScene::init() { return engine::Layer::init(); }

void GameScene::onEnter() { engine::Layer::onEnter(); }

// destroyWorld leaves the world null, so a frame update arriving afterwards returns at once and
// the destructor finds nothing left to destroy.
void GameScene::onExit() {
    engine::Layer::onExit();
    engine::log("Exit GameScene and Destroy World");
    destroyWorld();
}

GameScene::GameState GameScene::getGameState() { return gameState; }
void GameScene::setGameState(GameState state) { gameState = state; }
int GameScene::getCurrentLevel() { return currentLevel; }
void GameScene::setCurrentLevel(int level) { currentLevel = level; }

b2World* GameScene::getWorld() { return _gameScene ? _gameScene->world : nullptr; }
Ninja* GameScene::getNinja() { return _gameScene ? _gameScene->ninja : nullptr; }
GameScene* GameScene::getInstance() { return _gameScene; }

// The order of the steps matters: the world must exist before the hero is made in it, the hero
// before the skill button reads his skill kind, and winSize before both HUD steps lay themselves
// out by it. The state becomes Playing only near the end, and until then update and fixedUpdate do
// nothing.
bool GameScene::initWithMap(int map) {
    if (!init()) return false;
    if (map < 1 || map > 7) {
        // Only maps 1..7 have chunks: another number would build a level with no ground.
        engine::log("GameScene: there is no map %d, building map 1", map);
        map = 1;
    }
    SoundManager::preloadMusicAndSound();
    dialogGame = nullptr;
    dialogShown = false;
    _gameScene = this;
    moneyInLevel = 0;

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) { onKeyReleased(key, event); };
    engine::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(keys, this);

    getMonsterOfLevel(1);  // the spawn lists are constant: made once, on first use
    specialSkillCount = 0;
    timeCountSkill = 0;
    setCurrentLevel(map);
    settingBox2D();
    setupPlayer();
    setupMapWithLevel(map);
    winSize = engine::Director::getInstance()->getVisibleSize();
    addSkillButton();
    addHud();
    SoundManager::background(1);
    schedule([this](float dt) { fixedUpdate(dt); }, kFixedTick, "fixedUpdate");

    // Tag 1 is the one setupPlayer gives the hero. When no hero could be made the lookup finds
    // nothing, and the level is built without a player controller.
    if (engine::Node* hero = getChildByTag(1)) {
        hero->addComponent(engine::AudioComponent::create());
        hero->addComponent(PlayerController::create());
    }
    addComponent(engine::AudioComponent::create());
    sceneController = SceneController::create();
    addComponent(sceneController);
    gameState = GameState::Playing;

    const engine::Size window = engine::Director::getInstance()->getWinSize();
    if (map == 3) {
        auto* rain = engine::ParticleSystem::create("particle_rain.plist");
        rain->setPosition(window.width * 0.6f, window.height);
        addChild(rain, kWeatherZ);
        SoundManager::aRain();
        SoundManager::sam();
    } else if (map == 2) {
        auto* leaves = engine::ParticleSystem::create("LeaveStorm.plist");
        leaves->setPosition(window.width * 0.6f, window.height * 0.8f);
        addChild(leaves, kWeatherZ);
    }
    scheduleUpdate();
    return true;
}

void GameScene::settingBox2D() {
    world = new b2World(b2Vec2(0, -10));
    world->SetContinuousPhysics(true);
    world->SetAllowSleeping(false);
    // Box2D keeps only the pointer, so the listener has to outlive the world.
    world->SetContactListener(&myContactListenerInstance);
}

void GameScene::setupPlayer() {
    ninja = Ninja::createWithWorld(world);
    if (!ninja) return;
    addChild(ninja, kHeroZ, 1);
    ninja->setPosition(kHeroX, kHeroY);
    // The node's position alone would not last: after each world step the run loop overwrites it
    // with the body's, so the start position is handed to setTransform as well.
    ninja->setTransform(ninja->getPosition());
    ninja->setNinjaMana(100);
    ninja->PlayAction(Ninja::NinjaState::Run);
}

void GameScene::setupMapWithLevel(int map) {
    MapManager* maps = MapManager::getInstance();
    // The map manager gets the level, the world and this layer first; the two chunks are asked for
    // only after that.
    maps->createMapBodyWithLevel(map, world, this);
    currentChunk = maps->createCurrentMap();
    nextChunk = maps->createNextMap();
    // The chunks are read when the call-back runs, as they are then.
    runAction(engine::Sequence::create({engine::DelayTime::create(1.0f), engine::CallFunc::create([this] {
                                            setupMonster(currentChunk);
                                            setupMonster(nextChunk);
                                        })}));
}

void GameScene::addSkillButton() {
    const float W = winSize.width;
    manaSlider = engine::Slider::create("SkillDacBietbg.png", "SkillDacBietmain.png");
    const engine::Size bar = manaSlider->getContentSize();
    // Uses the bar's size as read before scaling and turning. With a view 1136 wide and a bar of
    // 200 x 40, the centre is (1136 - 100 - 30, 20 + 70) = (1006, 90); bar, number and button all
    // share it.
    const engine::Vec2 p(W - bar.width / 2 - 30, bar.height / 2 + 70);
    manaSlider->setPosition(p);
    manaSlider->setScale(1.3f);
    manaSlider->setRotation(-90);  // stands the bar upright
    manaSlider->setTouchEnabled(false);
    addChild(manaSlider, kHudZ);
    manaSlider->setPercent(100);

    const int kind = ninja ? static_cast<int>(ninja->getLoaiSkill()) : 0;
    // Kinds count from 0 and pictures from 1, so kind 0 shows so1.png. The same plus one gives the
    // number of charges in fixedUpdate.
    numberSkill = engine::Sprite::createWithSpriteFrameName(engine::formatString("so%d.png", kind + 1));
    numberSkill->setPosition(p);
    numberSkill->setScale(1.3f);
    addChild(numberSkill, 100);
    numberSkill->setVisible(true);

    buttonSkill = engine::Sprite::createWithSpriteFrameName("SkillDacBietfull.png");
    buttonSkill->setPosition(p);
    buttonSkill->setScale(1.3f);
    addChild(buttonSkill, 98);
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onSkillTouchBegan(t, e); };
    touches->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onSkillTouchEnded(t, e); };
    engine::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(touches, buttonSkill);
}

// The layout is a chain, so the pieces must be made in this order: heart and coin take their
// height from the health bar, the label its place from the coin, and the pause button its height
// from the label.
void GameScene::addHud() {
    const float W = winSize.width, H = winSize.height;
    heathSlider = engine::Slider::create("ThanhMau3.png", "ThanhMau2.png");
    heathSlider->loadBallPictures("nut.png", "nut.png", "nut.png");
    heathSlider->setAnchorPoint(engine::Vec2(0, 0.5f));
    heathSlider->setPosition(70, H - heathSlider->getContentSize().height);
    heathSlider->setTouchEnabled(false);
    addChild(heathSlider, 98);
    heathSlider->setPercent(99);
    const engine::Vec2 bar = heathSlider->getPosition();

    auto* heart = engine::Sprite::createWithSpriteFrameName("ThanhMau1.png");
    heart->setPosition(bar.x - 30, bar.y);
    addChild(heart, kHudZ);

    auto* coin = engine::Sprite::createWithSpriteFrameName("xu.png");
    // With a health bar 300 wide and a coin 40 wide, the coin stands at 300 + 40 + 100 = 440 and
    // the label starts at 480.
    coin->setPosition(heathSlider->getContentSize().width + coin->getContentSize().width + 100, bar.y);
    addChild(coin, kHudZ);

    labelScore = engine::Label::createWithTTF("", "hlbrush3.ttf", 40);
    labelScore->setAnchorPoint(engine::Vec2(0, 0.5f));
    labelScore->setPosition(coin->getPositionX() + coin->getContentSize().width, coin->getPositionY());
    labelScore->setColor(kGoldColour);
    addChild(labelScore, kHudZ);
    // Adding 0 changes no gold; it only writes the hero's present total into the still empty
    // label.
    updateScoreText(0);

    btnPause = engine::Button::create("button2.png", "button2.png", "button2.png");
    btnPause->setPosition(W - btnPause->getContentSize().width / 2 - 10, labelScore->getPositionY());
    btnPause->setTouchCallback(
        [this](engine::Widget* sender, engine::Widget::TouchEventType type) { clickPausePlay(sender, type); });
    addChild(btnPause, kHudZ, 7);  // BodyTag::HudButton: pausing leaves it running
}

void GameScene::updateScoreText(float amount) {
    GameScene* level = _gameScene;
    if (!level || !level->ninja) return;
    // In double and clamped: the saved gold may sit at the int limit, where a float sum
    // would round past it and the conversion back would be undefined.
    double sum = std::trunc(double(level->ninja->getNinjaScore()) + double(amount));
    const int score = sum >= INT_MAX ? INT_MAX : sum <= INT_MIN ? INT_MIN : static_cast<int>(sum);
    level->ninja->setNinjaScore(score);
    level->moneyInLevel += static_cast<int>(amount);
    if (level->labelScore) level->labelScore->setString(engine::formatString("%d", score));
}

void GameScene::update(float dt) {
    if (gameState != GameState::Playing || !world) return;
    timeCountSkill -= dt;
    MapManager::getInstance()->updateMapPosition();
    if (currentChunk && ninja && ninja->getBody()) {
        // The chunk scrolls while the hero stays near x = 200, so it is the edge that moves past
        // him. A chunk 100 tiles wide is passed once its x drops below -3500: its edge is then
        // under -300, and 200 is more than 500 px beyond that.
        const float edge = currentChunk->getPositionX() + currentChunk->getMapSize().width * kTileWidth;
        if (ninja->getBody()->GetPosition().x * kPixelsPerMetre > edge + kNextChunkMargin) setupNextMap();
    }
    if (sceneController) sceneController->update(dt);
    world->Step(dt, 10, 10);
    // Copies each moving body's place onto its node through a raw pointer, so a node must destroy
    // its body before it goes, as Coin does. Static bodies are skipped and never move their nodes.
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        auto* node = reinterpret_cast<engine::Node*>(body->GetUserData().pointer);
        if (body->GetType() == b2_staticBody || !node) continue;
        node->setPosition(body->GetPosition().x * kPixelsPerMetre, body->GetPosition().y * kPixelsPerMetre);
        // Negated because Box2D's angles grow counter-clockwise and the node's rotation clockwise.
        node->setRotation(-(body->GetAngle() * kRadiansToDegrees));
    }
    world->ClearForces();
}

void GameScene::setupNextMap() {
    // With no other chunk to move on to, the current one stays and the hero runs off its end.
    if (!nextChunk) return;
    currentChunk = nextChunk;
    nextChunk = MapManager::getInstance()->resetNextMap();
    // Only the new chunk is populated; the one just made current got its monsters while it was the
    // next.
    setupMonster(nextChunk);
}

void GameScene::fixedUpdate(float) {
    if (gameState != GameState::Playing || !ninja) return;
    heathSlider->setPercent(percentOf(ninja->getNinjaHeath(), ninja->getHeathIndexByArmor(ninja->getLoaiGiap())));
    // The level stays Playing during this second, so the ticks in between queue the call again;
    // this relies on gameOver acting only once.
    if (ninja->getNinjaState() == Ninja::NinjaState::Dead) {
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(1.0f), engine::CallFunc::create([this] { gameOver(); })}));
    }
    const float mana = ninja->getNinjaMana() * 100 / 100;
    // The margin below 100 lets a float sum that falls just short still count as full. While mana
    // is full, each tick restores the charges to kind + 1, so kind 2 gives 3; below that the count
    // is left alone.
    if (mana >= 99.99f) {
        buttonSkill->setOpacity(255);
        specialSkillCount = static_cast<int>(ninja->getLoaiSkill()) + 1;
        if (!numberSkill->isVisible()) numberSkill->setVisible(true);
        showCharges(specialSkillCount);
    }
    manaSlider->setPercent(percentOf(mana, 100));

    const int x = static_cast<int>(ninja->getPositionX());
    const int y = static_cast<int>(ninja->getPositionY());
    if (b2Body* body = ninja->getBody()) {
        // Pushes the hero back towards 200 to 210 px after a knock or drift, and stops him inside
        // that band. The vertical speed is passed through unchanged, so jumps and falls go on.
        const float vx = x <= 199 ? 1.0f : x >= 211 ? -1.0f : 0.0f;
        body->SetLinearVelocity(b2Vec2(vx, body->GetLinearVelocity().y));
    }
    // The coordinates were cut towards zero, so -50.9 counts as -50 and the level is lost only
    // from -51 on. Unlike a death, this ends it without the 1 s wait.
    if (x < -50 || y < -50) gameOver();
}

void GameScene::destroyWorld() {
    // Emptied even when the world is already gone, since it comes before the check.
    monsterPool.clear();
    if (!world) return;
    b2Body* body = world->GetBodyList();
    while (body) {
        // Read before the destruction, which frees the body and its link to the next one. Nodes
        // that outlive this still hold their old body pointers and must not use them.
        b2Body* next = body->GetNext();
        world->DestroyBody(body);
        body = next;
    }
    delete world;
    // Makes a second call harmless to the freed world, and lets getWorld answer null from here on.
    world = nullptr;
}
