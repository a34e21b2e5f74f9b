// The hero's touches, the skill button, the pause button and panel, the back key, and
// the level's end: the win step, the game over and the gold credited once.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/MapManager.h"
#include "game/gameplay/Ninja.h"
#include "game/shell/LoadScene.h"

using namespace engine;
using leveltest::LevelTest;
using State = GameScene::GameState;
using NinjaState = Ninja::NinjaState;

namespace {

// The mana bar, the charge number and the skill button are all centred on this point, so one touch
// here tells which of them, or the hero behind, takes it.
const Vec2 kSkillButton(880, 120);
const Vec2 kPauseButton(918, 512);
// The panel's buttons once it has slid to the centre (panel 700 x 480 at (480, 320)).
const Vec2 kResumeButton(130 + 525, 80 + 120);
// The terms 130 and 80 are the lower left corner of the settled panel, 480 - 350 and 320 - 240, so
// resume lies at (655, 200) and menu at (305, 200). Both points hold only after the slide, which
// is why the tests run 0.35 s before touching them.
const Vec2 kMenuButton(130 + 175, 80 + 120);

// Asks a newly made hero without a world, not the one in the level, so the figure is what has been
// credited and not what the level is still collecting. A fresh profile starts at 50, hence the 54
// and 55 expected below.
int savedGold() { return Ninja::createWithWorld(nullptr)->getRealGold(); }

// Only queues the key's down and up. The level sees them when the next frame runs, so callers
// follow with frames(1) before they check anything.
void press(KeyCode key) {
    EventDispatcher::instance().queueKey(key, true);
    EventDispatcher::instance().queueKey(key, false);
}

}  // namespace

TEST_F(LevelTest, TheLeftHalfJumpsTheRightHalfThrowsAndOnlyWhilePlaying) {
    startLevel(1);
    Ninja* hero = GameScene::getNinja();
    tap(Vec2(480, 300));
    EXPECT_EQ(hero->getNinjaState(), NinjaState::Jump);
    // The screen's middle, x 480, still belongs to the jump; the throw begins one pixel further
    // right.
    tap(Vec2(481, 300));
    EXPECT_EQ(hero->getNinjaState(), NinjaState::Throw);
    // Overwrites the Throw left by the last tap, so finding Run at the end proves that neither of
    // the two taps below reached the hero.
    hero->setNinjaState(NinjaState::Run);
    hero->setLastNinjaState(NinjaState::Run);
    level->setGameState(State::Won);  // ended without pausing the hero: the state alone decides
    tap(Vec2(100, 300));
    tap(Vec2(700, 300));
    EXPECT_EQ(hero->getNinjaState(), NinjaState::Run);
}

TEST_F(LevelTest, TheSkillButtonSpendsItsChargesOneByOneWithACooldownBetween) {
    // The charges are the stored skill kind plus one, so kind 3 gives four. It is stored before
    // the level starts so that the first tick already works with it.
    KeyValueStore::instance().setIntegerForKey("NINJA_SKILL_SELECTED", 3);
    startLevel(1);
    keepHeroAfloat();
    // Seven frames are 7/60 = 0.117 s, just past the 0.1 s at which the tick comes.
    frames(7);  // the first tick grants the four charges
    Ninja* hero = GameScene::getNinja();
    ASSERT_EQ(level->getSpecialSkillCount(), 4);
    // Indexed by used - 1: after the first use three charges are left and so3.png shows. The
    // fourth use has no entry, because the number is hidden then instead of changed.
    const char* left[] = {"so3.png", "so2.png", "so1.png"};
    for (int used = 1; used <= 4; ++used) {
        // The hero starts with 100 mana, and a tick that finds 100 or more sets the count back to
        // four, which would undo the use being checked.
        hero->setNinjaMana(0);  // no refill in between
        tap(kSkillButton);
        EXPECT_EQ(level->getSpecialSkillCount(), 4 - used);
        EXPECT_EQ(hero->getNinjaState(), NinjaState::Attack);
        EXPECT_EQ(level->getManaSlider()->getPercent(), 0);
        if (used < 4) {
            EXPECT_EQ(level->getNumberSkill()->getSpriteFrameName(), left[used - 1]);
            // Within the cooldown the button lets the touch through: the hero throws.
            tap(kSkillButton);
            EXPECT_EQ(level->getSpecialSkillCount(), 4 - used);
            EXPECT_EQ(hero->getNinjaState(), NinjaState::Throw);
        }
        // Longer than the 0.7 s cooldown, so the next round's first tap is the button's again.
        run(0.75f);
        // Outside play the button lets touches through as well, so a level that had ended here
        // would make the next round fail for a reason that has nothing to do with charges.
        ASSERT_EQ(level->getGameState(), State::Playing);
    }
    EXPECT_FALSE(level->getNumberSkill()->isVisible());
    // The spent button is made transparent rather than taken away, and it goes on claiming touches
    // at its place.
    EXPECT_EQ(level->getButtonSkill()->getOpacity(), 0);
    // With no charge left a touch is still claimed, and does nothing.
    hero->PlayAction(NinjaState::Run);
    LogCapture log;
    // The log line shows that the button took the touch. The hero still running shows that it was
    // not passed on to him, where it would have become a throw as it does during the cooldown.
    tap(kSkillButton);
    EXPECT_EQ(log.countContaining("==>TOUCH SKILL BUTTON"), 1);
    EXPECT_EQ(hero->getNinjaState(), NinjaState::Run);
    // A full bar brings the button and all four charges back, however many were left.
    hero->setNinjaMana(100);
    // Long enough to hold at least one tick, which is what turns the full bar into charges.
    run(0.15f);
    EXPECT_EQ(level->getSpecialSkillCount(), 4);
    EXPECT_EQ(level->getButtonSkill()->getOpacity(), 255);
    EXPECT_TRUE(level->getNumberSkill()->isVisible());
}

TEST_F(LevelTest, TheSkillButtonWaitsSevenTenthsOfASecondBetweenUses) {
    KeyValueStore::instance().setIntegerForKey("NINJA_SKILL_SELECTED", 3);
    startLevel(1);
    keepHeroAfloat();
    frames(7);
    // Emptied after the first tick has granted the charges; any earlier and there would be none to
    // spend.
    GameScene::getNinja()->setNinjaMana(0);
    ASSERT_EQ(level->getSpecialSkillCount(), 4);
    tap(kSkillButton);
    ASSERT_EQ(level->getSpecialSkillCount(), 3);
    // A tap runs two frames, so up to two frames of the cooldown may already have been counted off
    // when it is read.
    EXPECT_NEAR(level->getTimeCountSkill(), 0.7f, 2.0f / 60);
    run(0.6f);
    tap(kSkillButton);  // about 0.65 s after the use: let through
    EXPECT_EQ(level->getSpecialSkillCount(), 3);
    // The two touches lie on either side of 0.7 s, at about 0.65 s and 0.73 s, so a cooldown
    // shorter or longer by a few frames fails one of the two checks.
    run(0.05f);
    tap(kSkillButton);  // about 0.73 s: the button's again
    EXPECT_EQ(level->getSpecialSkillCount(), 2);
}

TEST_F(LevelTest, TheSkillButtonLetsTouchesThroughOutsidePlayOrForADeadHero) {
    startLevel(1);
    frames(7);
    Ninja* hero = GameScene::getNinja();
    LogCapture log;
    // He is dead for only the four frames of the next two taps, far short of the one second after
    // which his death would end the level.
    hero->setNinjaState(NinjaState::Dead);
    hero->setLastNinjaState(NinjaState::Dead);
    tap(kSkillButton);
    // A fresh profile has skill kind 0 and so a single charge, which must still be there after the
    // touch.
    EXPECT_EQ(level->getSpecialSkillCount(), 1);
    tap(Vec2(700, 300));  // beside the button: the hero's side, never the button's
    EXPECT_EQ(log.countContaining("==>TOUCH SKILL BUTTON"), 0);
    hero->setNinjaState(NinjaState::Run);
    hero->setLastNinjaState(NinjaState::Run);
    // With the hero alive again, the level's state is the only thing left that can turn the touch
    // away.
    level->setGameState(State::Won);
    tap(kSkillButton);
    EXPECT_EQ(log.countContaining("==>TOUCH SKILL BUTTON"), 0);
    EXPECT_EQ(level->getSpecialSkillCount(), 1);
    level->setGameState(State::Playing);
    tap(kSkillButton);  // and once playing again, it is the button's
    EXPECT_EQ(log.countContaining("==>TOUCH SKILL BUTTON"), 1);
    EXPECT_EQ(level->getSpecialSkillCount(), 0);
}

TEST_F(LevelTest, ThePauseButtonOpensThePanelAndItsResumeButtonCloses) {
    startLevel(1);
    frames(2);
    tap(kPauseButton);
    ASSERT_EQ(level->getGameState(), State::Paused);
    // The panel is found by its tag among the level's children; it is there from the moment of the
    // pause and slides in afterwards.
    auto* panel = dynamic_cast<Sprite*>(level->getChildByTag(GameScene::kLayerTag));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getSpriteFrameName(), "Pause1.png");
    EXPECT_EQ(panel->getLocalZOrder(), 102);
    // The button wears the same picture pressed or not while paused, and goes back to button2.png
    // on resuming.
    EXPECT_EQ(level->getBtnPause()->getNormalPictureName(), "button1.png");
    EXPECT_EQ(level->getBtnPause()->getPressedPictureName(), "button1.png");
    // The pause stops the hero but neither the pause button nor the level layer. The layer has to
    // go on running because end steps already queued may still fall due under the open panel.
    EXPECT_TRUE(GameScene::getNinja()->isPaused());
    EXPECT_FALSE(level->getBtnPause()->isPaused());
    EXPECT_FALSE(level->isPaused());
    run(0.35f);
    EXPECT_EQ(panel->getPosition(), Vec2(480, 320));
    // The panel shows a hero of its own as a picture. It has no body, so it takes no part in the
    // level's world, and it must not be confused with the one getNinja returns.
    Ninja* shown = nullptr;
    for (Node* child : panel->getChildren())
        if (auto* n = dynamic_cast<Ninja*>(child)) shown = n;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getPosition(), Vec2(310, 240));
    EXPECT_EQ(shown->getBody(), nullptr);

    tap(kResumeButton);
    EXPECT_EQ(level->getGameState(), State::Playing);
    EXPECT_EQ(level->getChildByTag(GameScene::kLayerTag), nullptr);
    EXPECT_EQ(level->getBtnPause()->getNormalPictureName(), "button2.png");
    EXPECT_FALSE(GameScene::getNinja()->isPaused());
}

TEST_F(LevelTest, ThePanelSpeaksTheStoredLanguage) {
    // Languages 0, 1 and 2 have pictures of their own. 5 stands for a stored number outside them
    // and must give the same row as 0.
    struct Case {
        int language;
        const char *panel, *resume, *resumePressed, *resumeDisabled, *menu, *menuPressed;
    } cases[] = {
        {0, "Pause1.png", "ButtonResume.png", "ButtonResume.png", "ButtonResume.png", "ButtonMenu.png", ""},
        {1, "TamDung.png", "ButtonChoiTiep.png", "ButtonChoiTiep.png", "", "ButtonMenu.png", ""},
        {2, "TamDung_jp.png", "btnResume_jp.png", "btnResume_jp.png", "", "btn_menu_jp.png", "btn_menu_jp.png"},
        {5, "Pause1.png", "ButtonResume.png", "ButtonResume.png", "ButtonResume.png", "ButtonMenu.png", ""},
    };
    for (const Case& c : cases) {
        KeyValueStore::instance().setIntegerForKey("CurrentLanguage", c.language);
        startLevel(1);
        // Opens the panel without a touch. Its pictures are checked at once, before it has slid
        // in, since nothing here depends on where it stands.
        level->pausePlay();
        auto* panel = dynamic_cast<Sprite*>(level->getChildByTag(GameScene::kLayerTag));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getSpriteFrameName(), c.panel);
        std::vector<Button*> buttons;
        for (Node* child : panel->getChildren())
            if (auto* b = dynamic_cast<Button*>(child)) buttons.push_back(b);
        ASSERT_EQ(buttons.size(), 2u);
        // Both buttons carry tag 7, so they are told apart by place: resume is the right one, at
        // 525 on the panel against 175 for the menu.
        Button* resume = buttons[0]->getPositionX() > buttons[1]->getPositionX() ? buttons[0] : buttons[1];
        Button* menu = resume == buttons[0] ? buttons[1] : buttons[0];
        EXPECT_EQ(resume->getNormalPictureName(), c.resume);
        EXPECT_EQ(resume->getPressedPictureName(), c.resumePressed);
        EXPECT_EQ(resume->getDisabledPictureName(), c.resumeDisabled);
        EXPECT_EQ(menu->getNormalPictureName(), c.menu);
        EXPECT_EQ(menu->getPressedPictureName(), c.menuPressed);
        EXPECT_EQ(resume->getTag(), 7);
        EXPECT_EQ(menu->getTag(), 7);
        EXPECT_EQ(warningCount(WarningKind::MissingFrame), 0);
        // Each language gets a fresh engine and level. The store survives the restart, so the next
        // case has to overwrite the language.
        restart();
    }
}

TEST_F(LevelTest, TheBackKeyPausesWhilePlayingAndResumesWhilePaused) {
    startLevel(1);
    press(KeyCode::Escape);
    frames(1);
    EXPECT_EQ(level->getGameState(), State::Paused);
    // Escape and Backspace both count as the back key, and either one closes what the other
    // opened.
    press(KeyCode::Backspace);
    frames(1);
    EXPECT_EQ(level->getGameState(), State::Playing);
    EXPECT_EQ(level->getChildByTag(GameScene::kLayerTag), nullptr);
    // Any other key must leave the state alone; Enter stands for them.
    press(KeyCode::Enter);
    frames(1);
    EXPECT_EQ(level->getGameState(), State::Playing);
}

TEST_F(LevelTest, TheMenuButtonCreditsOnTouchDownAndLeavesOnReleaseEvenOffTheButton) {
    startLevel(1);
    GameScene::updateScoreText(5);
    level->pausePlay();
    run(0.35f);
    // The touch is begun and ended by hand, not with tap, so that the state between the two can be
    // checked.
    EventDispatcher::instance().queueTouch(0, TouchPhase::Began, kMenuButton);
    frames(1);
    EXPECT_EQ(savedGold(), 55);
    // The credit empties the level's own count. That keeps a later credit, on release or at the
    // level's end, from adding the same 5 again.
    EXPECT_EQ(level->getMoneyInLevel(), 0);
    EXPECT_EQ(Director::getInstance()->getPendingScene(), nullptr);
    EventDispatcher::instance().queueTouch(0, TouchPhase::Moved, Vec2(10, 10));
    // The finger leaves the button before it lifts, and the release must still start the way to
    // the menu.
    EventDispatcher::instance().queueTouch(0, TouchPhase::Ended, Vec2(10, 10));
    Director::getInstance()->frame(1.0f / 60);  // the switch happens at the end of this frame
    auto* loader = dynamic_cast<LoadScene*>(
        Director::getInstance()->getRunningScene()->getChildByTag(LoadScene::LOAD_LAYER_TAG));
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->getNextScene(), LoadScene::SceneType::Menu);
    EXPECT_EQ(loader->getCurrentScene(), LoadScene::SceneType::Game);
    EXPECT_EQ(savedGold(), 55);
}

TEST_F(LevelTest, TheLevelIsWonSixSecondsAfterTheBossDiedAndTheGoldIsCreditedOnce) {
    startLevel(1);
    keepHeroAfloat();
    GameScene::updateScoreText(5);
    LogCapture log;
    // The scene controller asks on every frame while the boss lies dead.
    for (int i = 0; i < int(5.9f * 60); ++i) {
        // Every call asks for a win six seconds later. 354 frames are 5.9 s, so the level still
        // plays; the 12 frames of the next loop bring it to 366, or 6.1 s, past the first step at
        // 6 s.
        level->gameWin();
        frames(1);
    }
    EXPECT_EQ(level->getGameState(), State::Playing);
    for (int i = 0; i < 12; ++i) {
        level->gameWin();
        frames(1);
    }
    EXPECT_EQ(level->getGameState(), State::Won);
    EXPECT_TRUE(level->getDialogShown());
    EXPECT_FALSE(level->getButtonSkill()->isVisible());
    EXPECT_FALSE(level->getManaSlider()->isVisible());
    EXPECT_TRUE(GameScene::getNinja()->isPaused());
    // 50 from the fresh profile plus the 5 collected. A second credit would show as 60.
    EXPECT_EQ(savedGold(), 55);
    // The last request was made at about 6.1 s, so its step falls due about 12.1 s after the
    // start, inside these seven seconds.
    run(7);  // the queued steps run out without acting
    EXPECT_EQ(level->getGameState(), State::Won);
    EXPECT_EQ(savedGold(), 55);
    // Well over 300 entries for the 366 requests show that the repeats took place, so the single
    // credit is not owed to their absence.
    EXPECT_GT(log.count("GameWin"), 300);
}

TEST_F(LevelTest, WinningTheHighestUnlockedMapUnlocksTheNextOne) {
    struct Case {
        int map, unlocked, unlockedAfter;
        const char* storedLevel;
    } cases[] = {{1, 1, 2, "2"}, {6, 6, 7, "7"}, {7, 7, 7, "<none>"}, {2, 4, 4, "<none>"}};
    for (const Case& c : cases) {
        KeyValueStore::instance().setIntegerForKey("CURRENT_MAP", c.unlocked);
        // The store outlives restart, so the level number written by the case before is cleared
        // first.
        KeyValueStore::instance().setStringForKey("NINJA_LEVEL", "");
        startLevel(c.map);
        keepHeroAfloat();
        level->gameWin();
        run(6.1f);
        EXPECT_EQ(level->getGameState(), State::Won);
        EXPECT_EQ(MapManager::getCurrentMap(), c.unlockedAfter) << "map " << c.map;
        Dialogue* conversation = level->getDialogGame();
        ASSERT_NE(conversation, nullptr);
        EXPECT_EQ(conversation->getParent(), level);
        EXPECT_EQ(conversation->getDialogType(), c.map == 7 ? Dialogue::DialogType::Win : Dialogue::DialogType::Pass);
        EXPECT_EQ(conversation->getPosition(), Vec2(480, 100));
        // One below the pause panel's 102, so a panel opened during the conversation is drawn over
        // it.
        EXPECT_EQ(conversation->getLocalZOrder(), 101);
        EXPECT_EQ(warningCount(WarningKind::MissingFrame), 0);
        const std::string levelNow = stored("NINJA_LEVEL");
        // An emptied entry and a missing one both count as nothing written.
        EXPECT_EQ(levelNow.empty() ? "<none>" : levelNow, c.storedLevel) << "map " << c.map;
        restart();
    }
}

TEST_F(LevelTest, AHeroWhoDiesSoonAfterTheBossLosesTheLevel) {
    startLevel(1);
    keepHeroAfloat();
    GameScene::updateScoreText(4);
    level->gameWin();
    // The win is due at 6 s. Dying at 4 s brings the game over by 5.1 s at the latest: up to 0.1 s
    // for a tick to see him dead, then one second. The check at 5.3 s lies between the two.
    run(4.0f);
    GameScene::getNinja()->setNinjaState(NinjaState::Dead);
    run(1.3f);
    EXPECT_EQ(level->getGameState(), State::Over);
    ASSERT_NE(level->getDialogGame(), nullptr);
    EXPECT_EQ(level->getDialogGame()->getDialogType(), Dialogue::DialogType::Lose);
    run(1.0f);  // the win step comes and does nothing
    EXPECT_EQ(level->getGameState(), State::Over);
    // The lost level credits its gold as well, 50 + 4, and the late win step neither adds to it
    // nor unlocks a map.
    EXPECT_EQ(savedGold(), 54);
    EXPECT_EQ(MapManager::getCurrentMap(), 1);
    EXPECT_EQ(level->getDialogGame()->getDialogType(), Dialogue::DialogType::Lose);
}

TEST_F(LevelTest, AfterTheEndThePanelResumesIntoOverAndItsMenuCreditsNothingMore) {
    startLevel(1);
    keepHeroAfloat();
    GameScene::updateScoreText(5);
    level->gameWin();
    run(6.1f);
    ASSERT_EQ(level->getGameState(), State::Won);
    // The pause button still works once the level has ended, and the conversation is halted along
    // with it.
    tap(kPauseButton);
    EXPECT_EQ(level->getGameState(), State::Paused);
    EXPECT_TRUE(level->getDialogGame()->isPaused());
    run(0.35f);
    tap(kResumeButton);
    // Closing the panel does not bring Won back: an ended level becomes Over, so play cannot start
    // again and the hero stays paused.
    EXPECT_EQ(level->getGameState(), State::Over);
    EXPECT_TRUE(GameScene::getNinja()->isPaused());
    EXPECT_FALSE(level->getDialogGame()->isPaused());  // the conversation goes on
    tap(kPauseButton);
    run(0.35f);
    EventDispatcher::instance().queueTouch(0, TouchPhase::Began, kMenuButton);
    frames(1);
    // The win has already credited the 5, so the menu button finds nothing left to add.
    EXPECT_EQ(savedGold(), 55);
}
