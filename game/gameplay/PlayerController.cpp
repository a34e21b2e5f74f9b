/*
 * Holds one touch listener from onEnter to onExit and turns the first touch of an event into a
 * throw or a jump of the owner. Leaving, removal and destruction all go through stopListening,
 * which clears the pointer and so may be called repeatedly.
 */
#include "game/gameplay/PlayerController.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "game/gameplay/GameScene.h"
#include "game/gameplay/Ninja.h"

namespace {
constexpr float kHalfWidth = 960.0f / 2;  // the design width: the throw side starts right of it
}

PlayerController* PlayerController::create() {
    auto* c = new PlayerController();
    if (!c->init()) {
        delete c;
        return nullptr;
    }
    c->autorelease();
    return c;
}

PlayerController::PlayerController() { setName("PlayerController"); }

PlayerController::~PlayerController() { stopListening(); }

bool PlayerController::init() { return Component::init(); }

void PlayerController::onEnter() {
    Component::onEnter();
    // A repeated onEnter would otherwise lose track of the earlier listener and leave it
    // registered.
    stopListening();
    if (!getOwner()) return;
    listener = engine::EventListenerTouchAllAtOnce::create();
    // The callback captures a bare this, so the listener has to be unregistered before the
    // controller dies; the destructor sees to that.
    listener->onTouchesBegan = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
        onTouchesBegan(touches, event);
    };
    engine::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(listener.get(), getOwner());
}

void PlayerController::onExit() {
    stopListening();
    Component::onExit();
}

void PlayerController::onRemove() {
    stopListening();
    Component::onRemove();
}

void PlayerController::update(float) {}

void PlayerController::stopListening() {
    if (!listener) return;
    engine::EventDispatcher::instance().removeEventListener(listener.get());
    listener = nullptr;
}

void PlayerController::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    auto* hero = dynamic_cast<Ninja*>(getOwner());
    if (!hero || touches.empty()) return;
    auto* level = dynamic_cast<GameScene*>(hero->getParent());
    if (!level || level->getGameState() != GameScene::GameState::Playing) return;
    // An x of 480 exactly still jumps; 481 throws.
    if (touches.front()->getLocation().x > kHalfWidth)
        hero->PlayAction(Ninja::NinjaState::Throw);
    else
        hero->jump();
}
