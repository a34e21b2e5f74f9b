// The level's end under the pause panel: each end step acts once, the panel toggles by its
// own presence, and a won level is never lost afterwards. The scene controller asks for
// the win step on every playing frame while the boss lies dead, so these tests do too.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/input/EventDispatcher.h"
#include "engine/services/KeyValueStore.h"
#include "game/frontend/Dialogue.h"
#include "game/gameplay/MapManager.h"
#include "game/gameplay/Ninja.h"

using namespace engine;
using leveltest::LevelTest;
using State = GameScene::GameState;
using Kind = Dialogue::DialogType;

namespace {

const char* nameOf(State s) {
    switch (s) {
        case State::Over: return "Over";
        case State::Won: return "Won";
        case State::Playing: return "Playing";
        case State::Paused: return "Paused";
    }
    return "?";
}

int savedGold() { return Ninja::createWithWorld(nullptr)->getRealGold(); }

void pressBack() {
    EventDispatcher::instance().queueKey(KeyCode::Escape, true);
    EventDispatcher::instance().queueKey(KeyCode::Escape, false);
}

class LevelEnd : public LevelTest {
protected:
    // Frames of 1/60 s for seconds, asking for the win before each as the scene controller
    // does while the boss lies dead (it asks only while the level is playing).
    void bossLiesDead(float seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) {
            if (level->getGameState() == State::Playing) level->gameWin();
            frames(1);
        }
    }
    std::vector<Dialogue*> conversations() const {
        std::vector<Dialogue*> out;
        for (Node* child : level->getChildren())
            if (auto* d = dynamic_cast<Dialogue*>(child)) out.push_back(d);
        return out;
    }
    std::vector<Node*> panels() const {
        std::vector<Node*> out;
        for (Node* child : level->getChildren())
            if (child->getTag() == GameScene::kLayerTag) out.push_back(child);
        return out;
    }
    // One conversation of kind on screen, and the panel either absent or slid to the centre.
    void expectOneConversationAndAtMostOneSettledPanel(Kind kind, bool panelUp) {
        ASSERT_EQ(conversations().size(), 1u);
        EXPECT_EQ(conversations()[0]->getDialogType(), kind);
        EXPECT_EQ(conversations()[0], level->getDialogGame());
        ASSERT_EQ(panels().size(), panelUp ? 1u : 0u);
        if (panelUp) {
            EXPECT_EQ(panels()[0]->getPosition(), Vec2(480, 320)) << "the panel slid all the way in";
        }
    }
};

}  // namespace

TEST_F(LevelEnd, TheBackKeyDuringThePassConversationTogglesOnePanelAndTheWinStepActsOnce) {
    startLevel(1);
    keepHeroAfloat();
    GameScene::updateScoreText(5);
    bossLiesDead(6.1f);
    ASSERT_EQ(level->getGameState(), State::Won);
    bossLiesDead(1.0f);  // the win steps queued during the wait keep coming for six seconds

    // Pause, resume, pause: each press flips the one panel while queued steps still run.
    struct Step {
        State state;
        bool panelUp;
    } steps[] = {{State::Paused, true}, {State::Over, false}, {State::Paused, true}};
    for (const Step& s : steps) {
        pressBack();
        bossLiesDead(1.0f);
        EXPECT_STREQ(nameOf(level->getGameState()), nameOf(s.state));
        expectOneConversationAndAtMostOneSettledPanel(Kind::Pass, s.panelUp);
    }
    bossLiesDead(4.0f);  // past the last queued step
    expectOneConversationAndAtMostOneSettledPanel(Kind::Pass, true);
    EXPECT_EQ(savedGold(), 55);
    EXPECT_EQ(MapManager::getCurrentMap(), 2);
}

TEST_F(LevelEnd, TheBackKeyJustAfterTheLoseBoxOpensOnePanelOverOneLoseBox) {
    startLevel(1);
    keepHeroAfloat();
    GameScene::updateScoreText(3);
    GameScene::getNinja()->setNinjaState(Ninja::NinjaState::Dead);
    for (int i = 0; i < 200 && level->getGameState() == State::Playing; ++i) frames(1);
    ASSERT_EQ(level->getGameState(), State::Over);
    run(0.1f);  // the game overs queued by the later ticks are still to come
    pressBack();
    run(1.0f);
    EXPECT_STREQ(nameOf(level->getGameState()), nameOf(State::Paused));
    expectOneConversationAndAtMostOneSettledPanel(Kind::Lose, true);
    pressBack();
    frames(1);
    EXPECT_STREQ(nameOf(level->getGameState()), nameOf(State::Over));
    expectOneConversationAndAtMostOneSettledPanel(Kind::Lose, false);
    EXPECT_EQ(savedGold(), 53);
}

// The end step fires while the panel is up: the panel stays, slides in and is the one the
// next press closes; the conversation waits under it until then.
TEST_F(LevelEnd, AnEndStepUnderTheOpenPanelLeavesOnePanelThatTheNextPressCloses) {
    struct Case {
        const char* what;
        Kind kind;
    } cases[] = {{"win", Kind::Pass}, {"game over", Kind::Lose}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startLevel(1);
        keepHeroAfloat();
        if (c.kind == Kind::Pass) {
            bossLiesDead(5.9f);
        } else {
            GameScene::getNinja()->setNinjaState(Ninja::NinjaState::Dead);
            run(0.85f);  // the first tick saw him dead: his game over comes at about 1.0 s
        }
        ASSERT_EQ(level->getGameState(), State::Playing);
        pressBack();
        frames(1);
        ASSERT_EQ(level->getGameState(), State::Paused);
        // The end step comes while the panel is still sliding in.
        for (int i = 0; i < 60 && !level->getDialogShown(); ++i) bossLiesDead(1.0f / 60);
        ASSERT_TRUE(level->getDialogShown());
        EXPECT_NE(panels()[0]->getPosition(), Vec2(480, 320));
        bossLiesDead(1.0f);
        expectOneConversationAndAtMostOneSettledPanel(c.kind, true);
        EXPECT_TRUE(level->getDialogGame()->isPaused()) << "the conversation waits under the panel";

        pressBack();
        frames(1);
        EXPECT_STREQ(nameOf(level->getGameState()), nameOf(State::Over));
        expectOneConversationAndAtMostOneSettledPanel(c.kind, false);
        EXPECT_FALSE(level->getDialogGame()->isPaused());
        pressBack();
        bossLiesDead(0.5f);
        EXPECT_STREQ(nameOf(level->getGameState()), nameOf(State::Paused));
        expectOneConversationAndAtMostOneSettledPanel(c.kind, true);
        restart();
    }
}

TEST_F(LevelEnd, AHeroWhoDiesInTheSecondBeforeTheWinStepKeepsTheWin) {
    startLevel(1);
    keepHeroAfloat();
    GameScene::updateScoreText(7);
    bossLiesDead(5.5f);
    GameScene::getNinja()->setNinjaState(Ninja::NinjaState::Dead);
    bossLiesDead(0.6f);
    ASSERT_EQ(level->getGameState(), State::Won);
    const std::string unlocked = stored("CURRENT_MAP");
    const std::string heroLevel = stored("NINJA_LEVEL");
    bossLiesDead(2.0f);  // his game overs, queued before the win step, come now
    EXPECT_STREQ(nameOf(level->getGameState()), nameOf(State::Won));
    expectOneConversationAndAtMostOneSettledPanel(Kind::Pass, false);
    EXPECT_EQ(savedGold(), 57);
    EXPECT_EQ(stored("CURRENT_MAP"), unlocked);
    EXPECT_EQ(stored("NINJA_LEVEL"), heroLevel);
    EXPECT_EQ(unlocked, "2");
}
