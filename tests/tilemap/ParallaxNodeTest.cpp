/*
 * Checks how ParallaxNode places its children and keeps its list of entries. The first test moves
 * the node and changes an offset, comparing where the children are seen after each step. The
 * second removes children and then tries two additions that must be turned down.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/ParallaxNode.h"

using namespace engine;

namespace {

struct Parallax : ::testing::Test {
    // Frees the nodes a test left in the pool, so they do not pile up across tests.
    void TearDown() override { AutoreleasePool::instance().drain(); }
};

// Compares in world coordinates, so the checks do not depend on the local position the node gives
// a child. The child must have a parent.
Vec2 seenAt(Node* child) { return child->getParent()->convertToWorldSpace(child->getPosition()); }

}  // namespace

TEST_F(Parallax, AChildAppearsAtPositionTimesRatioPlusOffsetAfterEveryChange) {
    RefPtr<Node> parent = Node::create();
    ParallaxNode* p = ParallaxNode::create();
    parent->addChild(p);
    p->setPosition(-100, 20);
    Node* a = Node::create();
    Node* b = Node::create();
    p->addChild(a, 0, Vec2(0.4f, 1), Vec2(480, 150));
    p->addChild(b, 1, Vec2(0.2f, 0.5f), Vec2(10, 0));
    EXPECT_EQ(seenAt(a), Vec2(-40 + 480, 20 + 150));  // placed as it is added
    p->setPosition(-1000, 0);
    EXPECT_EQ(seenAt(a), Vec2(-400 + 480, 150));
    EXPECT_EQ(seenAt(b), Vec2(-200 + 10, 0));
    ParallaxEntry* e = p->getEntry(a);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getRatio(), Vec2(0.4f, 1));
    // The offset grows from 480 to 3480 while the ratio part stays at -1000 * 0.4 = -400, so the
    // child is seen at x 3080.
    e->setOffset(e->getOffset() + Vec2(3000, 0));
    EXPECT_EQ(seenAt(a), Vec2(-400 + 3480, 150));  // moved at once, not at the next draw
    ASSERT_EQ(p->getEntries().size(), 2u);
    EXPECT_EQ(p->getEntries()[0]->getChild(), a);
    EXPECT_EQ(p->getEntries()[1]->getOffset(), Vec2(10, 0));
}

TEST_F(Parallax, RemovingAChildDropsItsEntryAndPlainChildrenAreRefused) {
    RefPtr<ParallaxNode> p = ParallaxNode::create();
    Node* a = Node::create();
    Node* b = Node::create();
    p->addChild(a, 0, Vec2(1, 1), Vec2::ZERO);
    p->addChild(b, 0, Vec2(1, 1), Vec2::ZERO);
    a->removeFromParent();
    EXPECT_EQ(p->getEntry(a), nullptr);
    ASSERT_EQ(p->getEntries().size(), 1u);
    EXPECT_EQ(p->getEntries()[0]->getChild(), b);
    p->removeAllChildren();
    EXPECT_TRUE(p->getEntries().empty());
    p->setPosition(5, 5);  // no stale entry is touched

    resetWarningCounts();
    LogCapture capture;
    Node* c = Node::create();
    // Without a ratio and an offset there is nothing to place the child by: it stays without a
    // parent and one warning is counted.
    p->addChild(c, 3);
    EXPECT_EQ(c->getParent(), nullptr);
    EXPECT_EQ(warningCountTotal(), 1);
    // A child that already has a parent is refused by the base and keeps its place.
    RefPtr<Node> other = Node::create();
    other->addChild(c);
    c->setPosition(7, 7);
    p->addChild(c, 0, Vec2(1, 1), Vec2(100, 100));
    EXPECT_EQ(c->getParent(), other.get());
    EXPECT_EQ(c->getPosition(), Vec2(7, 7));
    // A refused child must leave no entry, or a later move of p would shift a node that belongs to
    // another parent.
    EXPECT_EQ(p->getEntry(c), nullptr);
}
