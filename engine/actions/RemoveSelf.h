// Remove-self: removes its node from the parent, with cleanup.
#pragma once
#include "engine/actions/Action.h"

namespace engine {

class RemoveSelf : public ActionInstant {
public:
    /// A new remove-self action (autoreleased).
    static RemoveSelf* create();

protected:
    void fire() override;

private:
    RemoveSelf() = default;
};

}  // namespace engine
