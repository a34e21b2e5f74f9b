/*
 * Feeds hand-built SDL key and text events through SdlInput and checks who receives them: the edit
 * box while it edits, the scene's key listener otherwise. The listener and the Ends delegate write
 * into one log, so a single vector shows which side got an event and in what order. The key and
 * text helpers run one frame after each event, so the checks that follow see its effect.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>

#include "UiTest.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/SdlInput.h"
#include "engine/input/TextInput.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/EditBoxDelegate.h"

using namespace engine;

namespace {

class Ends : public EditBoxDelegate {
public:
    explicit Ends(std::vector<std::string>& log) : log_(log) {}
    void editBoxReturn(EditBox*) override { log_.push_back("return"); }
    void editBoxEditingDidEnd(EditBox*) override { log_.push_back("ended"); }

private:
    std::vector<std::string>& log_;
};

class TextInputTest : public uitest::UiTest {
protected:
    void SetUp() override {
        // Has to come first: it creates the scene that the listener is attached to below.
        UiTest::SetUp();
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k, Event*) { log.push_back("pressed " + std::to_string(int(k))); };
        keys->onKeyReleased = [this](KeyCode k, Event*) { log.push_back("released " + std::to_string(int(k))); };
        EventDispatcher::instance().addEventListenerWithSceneGraphPriority(keys, scene);
    }
    void key(SDL_Keycode code, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = code;
        e.key.repeat = repeat ? 1 : 0;
        input.handle(e);
        frames(1);
    }
    void text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event is zeroed and at most size - 1 bytes are copied, so the text stays terminated;
        // longer text is cut.
        std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
        input.handle(e);
        frames(1);
    }
    SdlInput input;
};

}  // namespace

TEST_F(TextInputTest, WhileABoxEditsTypingBackspaceAndReturnGoToItAndNotToTheKeyListeners) {
    EditBox* box = EditBox::create(Size(200, 50), "");
    Ends ends(log);
    box->setDelegate(&ends);
    box->setPosition(480, 320);
    scene->addChild(box);

    text("x");  // no box edits: typed text goes nowhere
    key(SDLK_BACKSPACE, true);
    key(SDLK_BACKSPACE, false);
    EXPECT_EQ(log, (std::vector<std::string>{"pressed 7", "released 7"}));  // the menu's back key

    log.clear();
    tap(Vec2(480, 320));
    text("Mi");
    text("nh");
    key(SDLK_BACKSPACE, true);
    key(SDLK_BACKSPACE, true, true);  // held: keeps deleting
    key(SDLK_BACKSPACE, false);
    // "Minh" loses one letter to the press and one to its repeat, which leaves "Mi".
    EXPECT_EQ(box->getText(), "Mi");
    key(SDLK_RETURN, true);
    key(SDLK_RETURN, true, true);
    key(SDLK_RETURN, false);  // its press went to the box: the release does too
    // The exact match also shows that the repeated Return neither ends the editing twice nor
    // reaches the key listener.
    EXPECT_EQ(log, (std::vector<std::string>{"return", "ended"}));
    EXPECT_FALSE(TextInput::instance().isActive());

    log.clear();
    key(SDLK_BACKSPACE, true);
    EXPECT_EQ(log, (std::vector<std::string>{"pressed 7"}));
}

TEST_F(TextInputTest, TextTypedWhileTheLoopIsStoppedIsDropped) {
    EditBox* box = EditBox::create(Size(200, 50), "");
    scene->addChild(box);
    box->beginEditing();
    Director::getInstance()->stopAnimation();
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "a");
    input.handle(e);
    // The loop runs again before "b" is sent, so an "a" that had merely been held back would show
    // up beside it in the box.
    Director::getInstance()->startAnimation();
    text("b");
    EXPECT_EQ(box->getText(), "b");
}
