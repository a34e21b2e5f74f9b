// The frame's release pool. Objects handed to it get one release when it drains.
// Objects autoreleased while the pool drains (by destructors, say) are released in the
// same drain, so a drain always leaves the pool empty.
#pragma once
#include <cstddef>
#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
public:
    /// The one pool of the process.
    static AutoreleasePool& instance();
    /// Queues one release of object.
    void add(Ref* object);
    /// Releases everything queued, including what is queued during the drain.
    void drain();
    /// Number of pending releases.
    std::size_t size() const { return pending_.size(); }
    /// True when object has a pending release.
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> pending_;
};

}  // namespace engine
