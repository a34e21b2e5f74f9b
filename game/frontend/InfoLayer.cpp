/*
 * Lays out a fixed card on a layer of its own and keeps it up until a touch is released. init puts
 * the touch listener in place first, then adds the card sprite and the text lines as direct
 * children, so the release handler can clear them all with one call. The listener swallows what
 * onTouchBegan claims, and it claims each touch, so touch listeners beneath get none while the
 * card is open.
 */
#include "game/frontend/InfoLayer.h"

#include <string>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/frontend/StudioLinks.h"

InfoLayer* InfoLayer::create() {
    auto* layer = new InfoLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

InfoLayer::~InfoLayer() = default;

bool InfoLayer::init() {
    if (!engine::Layer::init()) return false;

    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(touches, this);

    auto* card = engine::Sprite::createWithSpriteFrameName("info.png");
    card->setPosition(480, 320);
    addChild(card, 0);

    // The system font (named by the empty string); every line grows to the right.
    auto addLine = [this](const std::string& text, float size, const engine::Vec2& at) {
        auto* label = engine::Label::createWithSystemFont(text, "", size);
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(at);
        addChild(label, 0);
        return label;
    };
    auto* studio = addLine("Quenlar Studio", 30, engine::Vec2(180, 400));
    const float x = studio->getPositionX();
    addLine(std::string("Website: ") + StudioLinks::website(), 20, engine::Vec2(x, 350));
    addLine(std::string("Email: ") + StudioLinks::email(), 20, engine::Vec2(x, 300));
    // An empty label that only lends its position: it stands at (180 + 400, 400), so the language
    // line below lands at (580, 350), level with the website line.
    auto* spare = addLine("", 20, engine::Vec2(x + 400, studio->getPositionY()));
    addLine("Language: English, Vietnamese, Japanese", 20, spare->getPosition() - engine::Vec2(0, 50));
    return true;
}

bool InfoLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void InfoLayer::onTouchMoved(engine::Touch*, engine::Event*) {}

void InfoLayer::onTouchEnded(engine::Touch*, engine::Event*) {
    removeAllChildren();
    // Must stay last: the parent may hold the only reference, so this call can destroy the layer.
    removeFromParent();
}
