// Reference counting: every engine object starts with a count of 1, retain adds one,
// release takes one away and deletes at zero. autorelease hands one pending release to
// the frame's pool, which drains at the end of the frame (after drawing).
#pragma once

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    /// Adds one reference.
    void retain();
    /// Drops one reference; the object is deleted when none is left.
    void release();
    /// Queues one release for the end of the frame; returns this object.
    Ref* autorelease();
    /// The exact number of references held.
    unsigned int getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;

private:
    unsigned int referenceCount_ = 1;
};

/// Releases p when it is not null.
inline void safeRelease(Ref* p) {
    if (p) p->release();
}
/// Retains p when it is not null.
inline void safeRetain(Ref* p) {
    if (p) p->retain();
}

}  // namespace engine
