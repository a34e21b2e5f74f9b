// Call-back that receives the node the action runs on.
#pragma once
#include <functional>

#include "engine/actions/Action.h"

namespace engine {

class CallFuncN : public ActionInstant {
public:
    /// A call-back of fn, given the node (autoreleased).
    static CallFuncN* create(std::function<void(Node*)> fn);

protected:
    void fire() override;

private:
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    std::function<void(Node*)> fn_;
};

}  // namespace engine
