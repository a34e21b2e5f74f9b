// Call-back: runs a function once, in the step that reaches it. The function may remove
// the node, stop its actions, run new ones or ask for a scene switch.
#pragma once
#include <functional>

#include "engine/actions/Action.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    /// A call-back of fn (autoreleased).
    static CallFunc* create(std::function<void()> fn);

protected:
    void fire() override;

private:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

}  // namespace engine
