// The info card over the settings overlay: the studio's name, its web and mail addresses
// and the game's languages. It takes every touch, and any tap closes it alone; the
// settings overlay under it stays.
#pragma once
#include "engine/input/Event.h"
#include "engine/scene/Layer.h"

namespace engine {
class Touch;
}

class InfoLayer : public engine::Layer {
public:
    /// The card's factory: null when its initialisation fails.
    static InfoLayer* create();
    ~InfoLayer() override;

    /// Registers the swallowing touch listener, then builds the card.
    bool init() override;
    /// Claims every touch.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    /// Nothing.
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    /// Removes the card's children, then the card.
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

protected:
    InfoLayer() = default;
};
