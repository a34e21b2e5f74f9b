/*
 * Checks how a scene tree orders, places and frees its nodes. Children are kept in a sorted list
 * that tag lookup walks in order, and local points pass through anchor, scale, rotation and
 * position, then through the parents, to reach world space. The lifetime test counts live nodes
 * before and after one root goes away, which works out only if the autorelease pool is drained
 * first.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class NodeTest : public testenv::EngineTest {};

Node* sized(float w, float h) {
    auto* n = Node::create();
    n->setContentSize(Size(w, h));
    return n;
}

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
    // Both a and b carry tag 1. a was added first, but b sorts ahead of it with z 0 against 5, so
    // b is found.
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
        // Last row traced: local (10, 10) less the anchor point (5, 5) is (5, 5), doubled to (10,
        // 10), turned by 180 degrees to (-10, -10), and added to (100, 200) gives (90, 190).
        expectNear(n->convertToWorldSpace(c.local), c.expectedWorld);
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
    // (10, 5) is the child's own anchor point, so mirroring leaves it at (10, 10) in the parent,
    // and 50 + 2 * 10 gives 70.
    expectNear(child->convertToWorldSpace(Vec2(10, 5)), Vec2(70, 70));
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
        int* removed;
    };
    long before = Node::liveNodeCount();
    {
        RefPtr<Node> n(Node::create());
        n->addChild(Node::create());
        auto* p = new Probe(&removed);
        n->addComponent(p);
        p->release();
        EXPECT_EQ(n->getComponent(""), p);
        // Drops the references that create() left to the pool, so that n holds the last one and
        // leaving the scope really destroys the tree.
        AutoreleasePool::instance().drain();
    }
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(Node::liveNodeCount(), before);
}
