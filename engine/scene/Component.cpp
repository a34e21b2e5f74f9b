/*
 * Supplies the component factory and empty hooks, so that a derived component overrides just the
 * ones it needs.
 */
#include "engine/scene/Component.h"

namespace engine {

Component* Component::create() {
    auto* c = new Component();
    c->init();
    c->autorelease();
    return c;
}

Component::~Component() = default;
bool Component::init() { return true; }
void Component::onAdd() {}
void Component::onRemove() {}
void Component::onEnter() {}
void Component::onExit() {}
void Component::update(float) {}

}  // namespace engine
