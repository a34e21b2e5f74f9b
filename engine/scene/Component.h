// A component: behaviour attached to a node by name. The engine never steps components;
// only game code calls their update (a level steps its scene controller, a monster its
// own controller). A component gets onAdd when attached, onEnter and onExit with its
// owner, and onRemove when detached, also when its owner is destroyed.
#pragma once
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Component : public Ref {
public:
    /// A new component (autoreleased).
    static Component* create();
    ~Component() override;

    /// Initialiser run by the factories.
    virtual bool init();
    /// Called once attached to its owner.
    virtual void onAdd();
    /// Called once detached from its owner (also by the owner's destruction).
    virtual void onRemove();
    /// Called when the owner comes on stage (or at once when attached to a running owner).
    virtual void onEnter();
    /// Called when the owner leaves the stage.
    virtual void onExit();
    /// Stepped only by game code.
    virtual void update(float dt);

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    /// The node this component is attached to, or null.
    Node* getOwner() const { return owner_; }
    /// Set by the owner when attaching and detaching.
    void setOwner(Node* owner) { owner_ = owner; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

protected:
    Component() = default;

private:
    std::string name_;
    Node* owner_ = nullptr;
    bool enabled_ = true;
};

}  // namespace engine
