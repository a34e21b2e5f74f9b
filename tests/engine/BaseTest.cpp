/*
 * Checks the engine's basic parts one at a time: reference counts and the pool of deferred
 * releases, the retaining vector, both random generators, values, geometry and logging. Lifetimes
 * are observed through an object whose destructor raises a counter owned by the test, which shows
 * exactly when the last reference went. The random state and the warning counts are shared by the
 * whole process, so tests that depend on them set a known state first.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/base/Vector.h"

using namespace engine;

namespace {

struct Probe : Ref {
    // The counter is written from the destructor, so it must outlive the probe.
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    int* deaths_;
};

// Autoreleases another object from its destructor, as a node releasing children does.
struct Chain : Ref {
    // No retain here: the creator's reference is handed over, and the destructor gives it up
    // through the pool.
    Chain(Ref* next) : next_(next) {}
    ~Chain() override {
        if (next_) next_->autorelease();
    }
    Ref* next_;
};

}  // namespace

TEST(RefCounting, DrainReleasesWhatNobodyAdopted) {
    int deaths = 0;
    auto* kept = new Probe(&deaths);
    auto* dropped = new Probe(&deaths);
    kept->autorelease();
    dropped->autorelease();
    // Autorelease only defers a release, so the count is still one before this retain makes it
    // two.
    kept->retain();
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    AutoreleasePool::instance().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(RefCounting, ObjectsAutoreleasedDuringTheDrainGoInTheSameDrain) {
    int deaths = 0;
    auto* last = new Probe(&deaths);
    auto* first = new Chain(last);
    first->autorelease();
    // Freeing the first object puts the last one into the pool while the drain is already running;
    // one death and an empty pool show that the same call dealt with it too.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
}

TEST(RetainingVector, RetainsCopiesAndRefusesNull) {
    int deaths = 0;
    auto* p = new Probe(&deaths);
    {
        Vector<Probe*> v;
        v.pushBack(p);
        EXPECT_EQ(p->getReferenceCount(), 2u);
        // Copying the vector retains its elements again: one reference from new, one for each
        // vector. When the scope ends both vectors release, which leaves one.
        Vector<Probe*> copy = v;
        EXPECT_EQ(p->getReferenceCount(), 3u);
        LogCapture cap;
        resetWarningCounts();
        v.pushBack(nullptr);
        EXPECT_EQ(v.size(), 1u);
        EXPECT_EQ(warningCount(WarningKind::RefusedNull), 1);
    }
    EXPECT_EQ(p->getReferenceCount(), 1u);
    // The RefPtr adds its own reference, so the release below leaves the probe alive until reset.
    RefPtr<Probe> held(p);
    p->release();
    EXPECT_EQ(deaths, 0);
    held.reset();
    EXPECT_EQ(deaths, 1);
}

TEST(SystemRand, FollowsThe48BitGeneratorFromItsDefaultState) {
    resetSystemRand();
    const long expected[] = {851401618, 1804928587, 758783491, 959030623, 684387517};
    for (long e : expected) EXPECT_EQ(systemRand(), e);
    resetSystemRand();
    // These are the values above modulo 100: 851401618 gives 18 and 1804928587 gives 87.
    const int mod100[] = {18, 87, 91, 23, 17};
    for (int e : mod100) EXPECT_EQ(systemRand() % 100, e);
    resetSystemRand();
}

TEST(UniformRandom, StaysInItsClosedRangeAndSwapsReversedBounds) {
    seedRandomInt(7);
    bool sawMin = false, sawMax = false;
    // The range has 31 values, so 2000 draws are ample to meet both ends.
    for (int i = 0; i < 2000; ++i) {
        int v = randomInt(20, 50);
        ASSERT_GE(v, 20);
        ASSERT_LE(v, 50);
        sawMin |= v == 20;
        sawMax |= v == 50;
        int w = randomInt(5, 3);
        ASSERT_TRUE(w >= 3 && w <= 5);
    }
    EXPECT_TRUE(sawMin && sawMax);
    setRandomIntSource([](int lo, int) { return lo; });
    EXPECT_EQ(randomInt(9, 12), 9);
    // An empty source removes the fixed one, which would otherwise keep answering with the lower
    // bound in later tests.
    setRandomIntSource({});
}

TEST(ValueTypes, LenientConversionsAndNonInsertingLookup) {
    ValueMap m;
    m["n"] = Value("12");
    m["f"] = Value(2.5f);
    m["b"] = Value(true);
    EXPECT_EQ(valueAt(m, "n").asInt(), 12);
    EXPECT_FLOAT_EQ(valueAt(m, "f").asFloat(), 2.5f);
    EXPECT_EQ(valueAt(m, "f").asInt(), 2);
    EXPECT_EQ(valueAt(m, "b").asString(), "true");
    EXPECT_EQ(valueAt(m, "missing").asInt(), 0);
    EXPECT_EQ(valueAt(m, "missing").asString(), "");
    // Still three entries: looking up a missing key gives a default value without inserting it, as
    // operator[] would.
    EXPECT_EQ(m.size(), 3u);
    Value nested(ValueVector{Value(1), Value(ValueMap{{"x", Value(3)}})});
    Value copy = nested;
    EXPECT_EQ(copy, nested);
    EXPECT_EQ(valueAt(copy.asValueVector()[1].asValueMap(), "x").asInt(), 3);
}

TEST(Geometry, RectanglesContainTheirEdgesAndTransformsInvert) {
    Rect r(10, 10, 20, 5);
    EXPECT_TRUE(r.containsPoint({10, 10}));
    EXPECT_TRUE(r.containsPoint({30, 15}));
    EXPECT_FALSE(r.containsPoint({30.01f, 15}));
    // Mirroring and unequal scaling are mixed in, so an inverse that handled only shifts and
    // rotations would fail here.
    AffineTransform t = AffineTransform::translation(5, 7) * AffineTransform::rotation(0.5f) *
                        AffineTransform::scaling(-2, 3);
    Vec2 p(3, -4);
    Vec2 back = t.inverted().apply(t.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
}

TEST(Logging, OutsideTextIsAnArgumentAndWarningsAreCounted) {
    LogCapture cap;
    resetWarningCounts();
    const char* name = "100% %s %n";
    log("name %s", name);
    warn(WarningKind::MissingFrame, "missing frame %s", "x.png");
    logPriority(LogPriority::Debug, "main", "%s", "entry");
    ASSERT_EQ(cap.lines().size(), 3u);
    EXPECT_EQ(cap.lines()[0], "name 100% %s %n");
    EXPECT_EQ(cap.lines()[1], "[engine] missing frame x.png");
    EXPECT_EQ(cap.lines()[2], "D/main: entry");
    EXPECT_EQ(warningCount(WarningKind::MissingFrame), 1);
}
