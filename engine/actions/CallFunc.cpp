/*
 * Creates three one-shot actions and does their work: a plain call-back, a call-back given its
 * node, and a removal of the node. ActionInstant calls fire() at most once per start.
 */
#include "engine/actions/CallFunc.h"

#include "engine/actions/CallFuncN.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/scene/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* c = new CallFunc(std::move(fn));
    c->autorelease();
    return c;
}

void CallFunc::fire() {
    if (fn_) {
        auto fn = fn_;  // the call may destroy this action
        fn();
    }
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    auto* c = new CallFuncN(std::move(fn));
    c->autorelease();
    return c;
}

void CallFuncN::fire() {
    if (fn_ && target_) {
        // Copied so that the function outlives this action if the call destroys it.
        auto fn = fn_;
        fn(target_);
    }
}

RemoveSelf* RemoveSelf::create() {
    auto* r = new RemoveSelf();
    r->autorelease();
    return r;
}

void RemoveSelf::fire() {
    if (target_) target_->removeFromParentAndCleanup(true);
}

}  // namespace engine
