/*
 * Implements the reference count and the pool that delays releases. Queuing an object adds no
 * reference: the pool takes over one the caller already holds.
 */
#include "engine/base/Ref.h"

#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    assert(referenceCount_ > 0);
    ++referenceCount_;
}

void Ref::release() {
    assert(referenceCount_ > 0);
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    if (object) pending_.push_back(object);
}

void AutoreleasePool::drain() {
    while (!pending_.empty()) {
        std::vector<Ref*> batch;
        // Swapping the list out first lets destructors queue more objects without disturbing this
        // loop; the outer loop then takes those as a new batch.
        batch.swap(pending_);
        for (Ref* r : batch) r->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    for (const Ref* r : pending_)
        if (r == object) return true;
    return false;
}

}  // namespace engine
