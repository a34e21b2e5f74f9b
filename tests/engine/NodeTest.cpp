/*
 * Checks the scene tree: the order of children and lookup by tag, transforms through the parent
 * chain, the release of a subtree, and the skipping of nodes outside the view. Nodes come from
 * create as raw pointers, so a test holds its root in a RefPtr and leaves the other nodes to their
 * parents. The drawing test calls visit on the root itself with a DrawRecorder, so no frame has to
 * run, and then counts the recorded quads.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "support/DrawRecorder.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class NodeTest : public testenv::EngineTest {};

Node* sized(float w, float h) {
    auto* n = Node::create();
    n->setContentSize(Size(w, h));
    return n;
}

// Rotation brings in float rounding, so points are compared within 0.001 instead of exactly.
void expectNear(const Vec2& a, const Vec2& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
}

}  // namespace

TEST_F(NodeTest, ChildrenStaySortedByZThenArrivalAndTagLookupIsDirectAndFirst) {
    RefPtr<Node> root(Node::create());
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* grandchild = Node::create();
    root->addChild(a, 5, 1);
    root->addChild(b, 0, 1);
    root->addChild(c, 0);
    b->addChild(grandchild, 0, 4);
    EXPECT_EQ(root->getChildren(), (std::vector<Node*>{b, c, a}));
    // Both a and b carry tag 1. The lookup follows the sorted order, so it gives b at z 0,
    // although a was added first.
    EXPECT_EQ(root->getChildByTag(1), b);
    EXPECT_EQ(root->getChildByTag(4), nullptr);
    EXPECT_EQ(root->getChildByTag(Node::kInvalidTag), nullptr);
    b->setLocalZOrder(0);  // becomes the latest of z 0
    EXPECT_EQ(root->getChildren(), (std::vector<Node*>{c, b, a}));
    root->addChild(b);  // already parented: refused
    root->addChild(nullptr);
    EXPECT_EQ(warningCount(WarningKind::RefusedParented), 1);
    EXPECT_EQ(warningCount(WarningKind::RefusedNull), 1);
}

TEST_F(NodeTest, TransformsFollowAnchorClockwiseRotationAndMirroring) {
    // In the last case the local point (10, 10) lies (5, 5) from the centred anchor, doubles to
    // (10, 10), and half a turn makes that (-10, -10), so from (100, 200) it lands on (90, 190).
    struct Case {
        Vec2 anchor;
        float rotation;
        float sx, sy;
        Vec2 local, expectedWorld;
    } cases[] = {
        {{0.5f, 0.5f}, 0, 1, 1, {0, 0}, {95, 195}},         // anchor at the centre of 10 x 10
        {{0, 0}, 90, 1, 1, {10, 0}, {100, 190}},            // clockwise: +x turns to -y
        {{0, 0}, 0, -1, 1, {10, 0}, {90, 200}},             // mirrored
        {{0.5f, 0.5f}, 180, 2, 2, {10, 10}, {90, 190}},
    };
    for (const Case& c : cases) {
        RefPtr<Node> n(sized(10, 10));
        n->setAnchorPoint(c.anchor);
        n->setPosition(100, 200);
        n->setRotation(c.rotation);
        n->setScaleX(c.sx);
        n->setScaleY(c.sy);
        expectNear(n->convertToWorldSpace(c.local), c.expectedWorld);
        // The same pair the other way round, so the inverse transform has to agree with the
        // forward one.
        expectNear(n->convertToNodeSpace(c.expectedWorld), c.local);
    }
}

TEST_F(NodeTest, WorldSpaceUsesTheWholeChainAndBoundingBoxesNormaliseMirroring) {
    RefPtr<Node> parent(sized(100, 100));
    parent->setPosition(50, 50);
    parent->setScale(2);
    Node* child = sized(20, 10);
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 10);
    child->setScaleX(-1);
    parent->addChild(child);
    // (10, 5) is the child's own anchor, so mirroring leaves it at (10, 10) in the parent. The
    // parent's scale and position then give 10 x 2 + 50 = 70.
    expectNear(child->convertToWorldSpace(Vec2(10, 5)), Vec2(70, 70));
    // The box is in the parent's space, so the parent's scale of 2 plays no part. A width of 20
    // around x 10 gives 0 to 20; left unnormalised, the mirrored box would start at 20 with a
    // negative width.
    Rect box = child->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), 0);
    EXPECT_FLOAT_EQ(box.getMaxX(), 20);
    EXPECT_FLOAT_EQ(box.getMinY(), 5);
    EXPECT_FLOAT_EQ(box.size.height, 10);
}

TEST_F(NodeTest, DestructionRemovesComponentsAndFreesTheSubtree) {
    int removed = 0;
    struct Probe : Component {
        explicit Probe(int* r) : removed(r) {}
        void onRemove() override { ++*removed; }
        // Points at the test's local counter, which can still be read once the probe is gone.
        int* removed;
    };
    long before = Node::liveNodeCount();
    {
        RefPtr<Node> n(Node::create());
        n->addChild(Node::create());
        auto* p = new Probe(&removed);
        n->addComponent(p);
        // Gives up the reference that came with new. The node keeps the probe alive, so p is still
        // valid on the next line.
        p->release();
        EXPECT_EQ(n->getComponent(""), p);
        // Drained inside the block, so that the RefPtr is the last owner and the closing brace
        // destroys the node, its child and the probe.
        AutoreleasePool::instance().drain();
    }
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(Node::liveNodeCount(), before);
}

TEST_F(NodeTest, NodesWhollyOutsideTheViewAreNotDrawnAndEveryOtherNodeIs) {
    Image pixels;
    pixels.width = pixels.height = 40;
    pixels.rgba.assign(40 * 40 * 4, 255);
    RefPtr<Texture> texture(Texture::createFromImage(pixels, "square"));
    texture->release();  // the RefPtr holds the only reference
    struct Case {
        const char* name;
        Vec2 at;  // the centre of a 40 x 40 sprite
        float rotation;
        Vec2 child;  // where a 40 x 40 child sits in the sprite's space (its centre)
        bool drawn, childDrawn;
    };
    // For the turned corner, an upright sprite at x -26 would end at -6, outside the view. At 45
    // degrees its half diagonal is about 28.3, so the corner reaches about 2.3. For the child
    // reaching in, the sprite's left edge is at -80, which puts the child's centre at -80 + 100 =
    // 20.
    const Case cases[] = {
        {"in the view", {480, 320}, 0, {20, 20}, true, true},
        {"left of the view", {-30, 320}, 0, {20, 20}, false, false},
        {"above the view", {480, 700}, 0, {20, 20}, false, false},
        {"astride the right edge", {975, 320}, 0, {20, 20}, true, true},
        {"a corner turned into the view", {-26, 320}, 45, {20, 20}, true, true},
        {"off the view, its child reaching in", {-60, 320}, 0, {100, 20}, false, true},
        {"in the view, its child out of it", {40, 320}, 0, {-100, 20}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> root = Node::create();
        Sprite* parent = Sprite::createWithTexture(texture.get());
        parent->setPosition(c.at);
        parent->setRotation(c.rotation);
        // The red value is a label: 1 marks the parent's quad and 2 the child's, which is how the
        // count below tells them apart.
        parent->setColor(Color3B(1, 0, 0));
        Sprite* child = Sprite::createWithTexture(texture.get());
        child->setPosition(c.child);
        child->setColor(Color3B(2, 0, 0));
        parent->addChild(child);
        root->addChild(parent);
        testenv::DrawRecorder recorder;
        recorder.view = Rect(0, 0, 960, 640);
        root->visit(recorder, AffineTransform::IDENTITY);
        int parents = 0, children = 0;
        for (const auto& q : recorder.quads) (q.quad.color.r == 1 ? parents : children)++;
        EXPECT_EQ(parents, c.drawn ? 1 : 0);
        EXPECT_EQ(children, c.childDrawn ? 1 : 0);
        // A renderer that does not say what it shows gets everything.
        testenv::DrawRecorder everything;
        root->visit(everything, AffineTransform::IDENTITY);
        EXPECT_EQ(everything.quads.size(), 2u);
    }
}

