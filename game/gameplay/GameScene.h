// A level: one scene holding one layer, the game layer. The layer owns everything that
// lives only while a map is played: the Box2D world, the hero, the two map chunks in
// play, the monster pool, the heads-up display, the scene controller that brings the
// boss, and the run state that gates all of it. Only a playing level steps the world,
// runs the 0.1 s tick, counts the skill cooldown and takes the hero's touches.
//
// One frame while playing: the skill cooldown, the chunks and backgrounds scroll, the
// next chunk is attached once the hero is 500 px past the current one, the scene
// controller's step, the world step (the contact rules run inside it), every moving
// body's node follows its body, and forces are cleared. Nothing is destroyed inside the
// step: what the contact rules mark removes itself in its own update.
//
// The world lives from set-up until the layer leaves the stage (or is destroyed without
// ever entering); every body goes with it. The characters reach the level through
// GameScene::getWorld and the static updateScoreText, and their controllers through the
// layer that owns them.
#pragma once
#include <box2d/box2d.h>

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Vector.h"
#include "engine/input/Event.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "game/frontend/Dialogue.h"

namespace engine {
class Button;
class Label;
class Scene;
class Slider;
class Sprite;
class TileMap;
class Touch;
}  // namespace engine

class Monster;
class Ninja;
class SceneController;

class GameScene : public engine::Layer {
public:
    /// Only Playing runs the world, the tick, the skill button and the hero's touches.
    enum class GameState : int { Over = 0, Won = 1, Playing = 2, Paused = 3 };

    /// The tag of the game layer in its scene (and of the pause panel in the layer).
    static constexpr int kLayerTag = 1111;

    /// A scene named "GameScene" holding the level of map (1..7) with tag 1111; the
    /// scene comes back without a layer when the layer cannot be made.
    static engine::Scene* createScene(int map);
    /// The game layer of map, autoreleased, or null when its initialisation fails.
    static GameScene* createWithMap(int map);
    /// Destroys the world if the layer never left the stage.
    ~GameScene() override;

    /// The base layer's initialisation only.
    bool init() override;
    /// The base work only.
    void onEnter() override;
    /// The base work, then the teardown: the pool is emptied and the world destroyed.
    void onExit() override;
    /// One frame of the run loop (nothing unless playing).
    void update(float dt) override;
    /// The back key (6) and backspace (7) pause or resume.
    virtual void onKeyReleased(engine::KeyCode key, engine::Event* event);

    virtual GameState getGameState();
    virtual void setGameState(GameState state);
    virtual int getCurrentLevel();
    virtual void setCurrentLevel(int level);
    /// The whole set-up of map; false only when the base initialisation fails.
    virtual bool initWithMap(int map);

    /// The running level's world, or null once it is torn down (or without a level).
    static b2World* getWorld();
    /// The running level's hero, or null without a level.
    static Ninja* getNinja();
    /// The last game layer made, or null once it is gone.
    static GameScene* getInstance();
    /// Adds collected gold: the hero's gold, the level's takings and the label follow.
    static void updateScoreText(float amount);

    // --- set-up steps, in the order initWithMap runs them ---
    /// The world: gravity (0, -10), continuous physics, no sleeping, the contact rules.
    void settingBox2D();
    /// The hero at (200, 500), full mana, running.
    void setupPlayer();
    /// The chunks and backgrounds of map, and the first spawning 1 s later.
    void setupMapWithLevel(int map);
    /// The mana bar, the charge number and the skill button.
    void addSkillButton();
    /// The health bar, its frame, the coin icon, the gold label and the pause button.
    void addHud();

    // --- run loop ---
    /// The hero has passed the current chunk: the next one becomes current and a new next
    /// chunk is placed and populated.
    void setupNextMap();
    /// The 0.1 s tick: bars, charges, the hero's x held near 200 px, the level's loss.
    void fixedUpdate(float dt);
    /// Empties the pool, destroys every body and the world.
    void destroyWorld();
    /// Populates a chunk's spawn points with monsters (nothing for a null chunk).
    void setupMonster(engine::TileMap* chunk);
    /// A monster of name: the first idle one of the pool, put back into play, or a new one.
    Monster* getMonsterCache(int name);

    // --- controls and the level's end ---
    /// The skill button's touch began: claimed unless not playing, outside, dead or cooling down.
    bool onSkillTouchBegan(engine::Touch* touch, engine::Event* event);
    /// The skill button's touch ended.
    void onSkillTouchEnded(engine::Touch* touch, engine::Event* event);
    /// The pause button: on touch began, pausePlay.
    void clickPausePlay(engine::Widget* sender, engine::Widget::TouchEventType type);
    /// Pauses when not paused, resumes when paused.
    void pausePlay();
    /// The panel's resume button: on touch began, resumes.
    void clickResume(engine::Widget* sender, engine::Widget::TouchEventType type);
    /// The panel's menu button: credits the gold on touch began, leaves on release.
    void clickMenu(engine::Widget* sender, engine::Widget::TouchEventType type);
    /// The boss is dead: the win step 6 s later, if the level is still playing.
    void gameWin();
    /// The level is lost (once): the gold credited, everything paused, the Lose conversation.
    void gameOver();
    /// After a win of the highest unlocked map: the next map is unlocked.
    void nextMap();

    // --- what the HUD and the run state show, for inspection ---
    bool getDialogShown() const { return dialogShown; }
    engine::TileMap* getCurrentChunk() const { return currentChunk; }
    engine::TileMap* getNextChunk() const { return nextChunk; }
    SceneController* getSceneController() const { return sceneController; }
    engine::Slider* getHeathSlider() const { return heathSlider; }
    engine::Slider* getManaSlider() const { return manaSlider; }
    engine::Sprite* getNumberSkill() const { return numberSkill; }
    engine::Sprite* getButtonSkill() const { return buttonSkill; }
    engine::Label* getLabelScore() const { return labelScore; }
    engine::Button* getBtnPause() const { return btnPause; }
    Dialogue* getDialogGame() const { return dialogGame; }
    int getSpecialSkillCount() const { return specialSkillCount; }
    float getTimeCountSkill() const { return timeCountSkill; }
    int getMoneyInLevel() const { return moneyInLevel; }
    const engine::Vector<Monster*>& getMonsterPool() const { return monsterPool; }
    /// The spawn list of map (1..7): the monster names its spawn points produce.
    static const std::vector<int>& getMonsterOfLevel(int map);

protected:
    GameScene() = default;

private:
    /// Pauses every child but the HUD buttons (tag 7).
    void pauseChildren();
    /// Resumes every child.
    void resumeChildren();
    /// Credits the level's gold to the saved profile, once.
    void creditMoney();
    /// The win step, 6 s after the boss's death; only the first one acts.
    void winStep();
    /// Ends the pause (also after the level's end, when only the conversation goes on).
    void resumePlay();
    /// Opens a closing conversation at (W/2, 100) over everything but the panel.
    void showConversation(Dialogue::DialogType kind);
    /// The pause panel, sliding in from the top.
    void showPausePanel();
    /// The charge number's picture for charges 1..4.
    void showCharges(int charges);

    GameState gameState = GameState::Over;
    bool dialogShown = false;
    int currentLevel = 0;
    engine::TileMap* currentChunk = nullptr;
    engine::TileMap* nextChunk = nullptr;
    SceneController* sceneController = nullptr;
    engine::Vector<Monster*> monsterPool;  // every monster made in this level, in creation order

    // The level's state. It belongs to this layer rather than to the file, so that a
    // level that is gone leaves nothing behind for the static accessors to reach.
    Ninja* ninja = nullptr;
    b2World* world = nullptr;
    engine::Size winSize;
    engine::Slider* heathSlider = nullptr;
    engine::Slider* manaSlider = nullptr;
    engine::Sprite* numberSkill = nullptr;
    engine::Sprite* buttonSkill = nullptr;
    engine::Label* labelScore = nullptr;
    engine::Button* btnPause = nullptr;
    Dialogue* dialogGame = nullptr;
    int specialSkillCount = 0;
    float timeCountSkill = 0;
    int moneyInLevel = 0;
};
