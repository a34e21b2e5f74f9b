/*
 * Checks the scenery that the background manager builds on a layer for each map: one fixed
 * backdrop and five parallax rows, some of them empty. Setup fills the rows with copies of a
 * picture side by side; each position update moves the rows left, shifts the copies by their ratio
 * and sends a copy that has left the screen to the end of its row. The tests compare the rows with
 * tables, then follow the movement and look for gaps. The pictures come from the real asset
 * folder, since their sizes decide whether the screen is covered.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/io/AssetLocator.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "game/gameplay/BackgroundManager.h"
#include "game/gameplay/InfiniteParallaxNode.h"
#include "game/gameplay/PointObject.h"
#include "support/EngineFixture.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {

class Backgrounds : public testenv::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AssetLocator::instance().reset();
        AssetLocator::instance().setRoot(testenv::assetDir());
        Scene* scene = runScene();  // its first frame drains the pool
        layer = Layer::create();
        scene->addChild(layer);
        bm = BackgroundManager::getInstance();
    }
    void TearDown() override {
        AssetLocator::instance().reset();
        EngineTest::TearDown();
    }
    // Index 0 is the first row and 4 the fifth. The manager is asked anew on each call, so call
    // this after setupBackground to get the rows of that map.
    std::vector<InfiniteParallaxNode*> rows() const {
        return {bm->getParallax1(), bm->getParallax2(), bm->getParallax3(), bm->getParallax4(), bm->getParallax5()};
    }
    // Gives the texture's key, or an empty string for a node that is no sprite or has no texture,
    // so that a missing picture fails the comparison instead of crashing.
    static std::string pictureOf(Node* n) {
        auto* s = dynamic_cast<Sprite*>(n);
        return s && s->getTexture() ? s->getTexture()->getKey() : "";
    }

    Layer* layer = nullptr;
    // A singleton that outlives the test, whereas the layer belongs to the scene.
    BackgroundManager* bm = nullptr;
};

// Texture keys may carry the asset folder in front, so only their end is compared. The size test
// must come first: with a longer tail the subtraction would wrap round and compare would throw.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

TEST_F(Backgrounds, EachMapFillsItsOwnRowsBehindAndInFrontOfTheGround) {
    struct Case {
        int level;
        int copies[5];
    };
    // Level, then the number of copies in rows one to five. Level 9 stands for those above 7,
    // which show map 7.
    const Case cases[] = {
        {1, {3, 3, 3, 3, 0}}, {2, {3, 0, 0, 3, 3}}, {3, {3, 3, 5, 0, 0}}, {4, {3, 0, 0, 0, 0}},
        {5, {3, 0, 0, 3, 3}}, {6, {3, 0, 0, 0, 0}}, {7, {3, 0, 0, 3, 0}}, {9, {3, 0, 0, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        layer->removeAllChildren();
        bm->setupBackground(c.level, layer);
        int shown = c.level > 7 ? 7 : c.level;
        Sprite* backdrop = bm->getBackdrop();
        EXPECT_TRUE(endsWith(pictureOf(backdrop), formatString("map%d/map%d_bg1.png", shown, shown)));
        EXPECT_EQ(backdrop->getParent(), layer);
        EXPECT_EQ(backdrop->getLocalZOrder(), 0);
        // The centre of the 960 x 640 design, so a centred backdrop fills it.
        EXPECT_EQ(backdrop->getPosition(), Vec2(480, 320));
        // The first three rows lie one above the other just over the backdrop; the last two share
        // 30, in front of the ground.
        const int z[5] = {3, 4, 5, 30, 30};
        for (int r = 0; r < 5; ++r) {
            InfiniteParallaxNode* row = rows()[size_t(r)];
            EXPECT_EQ(row->getParent(), layer);
            EXPECT_EQ(row->getLocalZOrder(), z[r]);
            EXPECT_EQ(row->getPosition(), Vec2(0, 0));
            // Stops the test on a wrong count, before the entries are indexed.
            ASSERT_EQ(row->getChildrenCount(), size_t(c.copies[r])) << "row " << r + 1;
            for (size_t i = 0; i < row->getChildrenCount(); ++i) {
                Node* copy = row->getEntries()[i]->getChild();
                float w = copy->getContentSize().width;
                // Side by side from the left edge of the screen.
                EXPECT_EQ(row->getEntries()[i]->getOffset().x, w / 2 + float(i) * w);
                // A copy wraps once its centre is beyond -(w + 10). At worst the last of n copies
                // then ends at w * (n - 1.5) - 10, which must still reach 960. Three copies
                // therefore need a width of at least 647 pixels and five copies 278.
                EXPECT_GE(w * (float(row->getChildrenCount()) - 1.5f), 970) << "too narrow to cover the screen";
            }
        }
    }
}

// Every scenery row of every map: its picture, node, ratio, number of copies, offsets and
// flip. A node a map leaves out stays empty; copies lie side by side from the left edge.
TEST_F(Backgrounds, EveryMapsRowsHaveTheirPictureNodeRatioCopiesOffsetsAndFlip) {
    enum class Y { Bottom, Raised, Top };  // h / 2, h / 2 + 50, 640 - h / 2
    struct Row {
        int map;
        const char* picture;
        int node;  // 1..5
        float ratio;
        int copies;
        Y y;
        bool flipped;
    };
    // At most one entry for each pair of map and node, as the lookup below keeps just one row per
    // node.
    const Row rows17[] = {
        {1, "map1/map1_bg2.png", 1, 0.2f, 3, Y::Bottom, false}, {1, "map1/map1_bg3.png", 2, 0.4f, 3, Y::Bottom, false},
        {1, "map1/map1_bg4.png", 3, 0.6f, 3, Y::Bottom, false}, {1, "map1/map1_bg5.png", 4, 0.8f, 3, Y::Bottom, false},
        {2, "map2/map2_bg2.png", 1, 0.4f, 3, Y::Bottom, false}, {2, "map2/map2_bg3.png", 4, 0.6f, 3, Y::Bottom, true},
        {2, "map2/map2_bg3.png", 5, 0.6f, 3, Y::Top, false},    {3, "map3/map3_bg2.png", 1, 0.2f, 3, Y::Raised, false},
        {3, "map3/map3_bg3.png", 2, 0.4f, 3, Y::Raised, false}, {3, "map3/map3_bg4.png", 3, 0.6f, 5, Y::Bottom, false},
        {4, "map4/map4_bg2.png", 1, 0.4f, 3, Y::Bottom, false}, {5, "map5/map5_bg2.png", 1, 0.4f, 3, Y::Bottom, false},
        {5, "map5/map5_bg4.png", 4, 0.6f, 3, Y::Bottom, false}, {5, "map5/map5_bg3.png", 5, 0.6f, 3, Y::Top, false},
        {6, "map6/map6_bg2.png", 1, 0.4f, 3, Y::Bottom, false}, {7, "map7/map7_bg2.png", 1, 0.4f, 3, Y::Bottom, false},
        {7, "map7/map7_bg3.png", 4, 0.6f, 3, Y::Bottom, false},
    };
    const int z[5] = {3, 4, 5, 30, 30};
    for (int map = 1; map <= 7; ++map) {
        SCOPED_TRACE(testing::Message() << "map " << map);
        layer->removeAllChildren();
        bm->setupBackground(map, layer);
        // The expected row for each node of this map; null means the map leaves that node empty.
        std::vector<const Row*> used(5, nullptr);
        for (const Row& r : rows17)
            if (r.map == map) used[size_t(r.node - 1)] = &r;
        for (int n = 0; n < 5; ++n) {
            SCOPED_TRACE(testing::Message() << "parallax" << n + 1);
            InfiniteParallaxNode* node = rows()[size_t(n)];
            EXPECT_EQ(node->getLocalZOrder(), z[n]);
            const Row* r = used[size_t(n)];
            ASSERT_EQ(node->getEntries().size(), r ? size_t(r->copies) : 0u);
            for (size_t i = 0; r && i < node->getEntries().size(); ++i) {
                auto* copy = dynamic_cast<Sprite*>(node->getEntries()[i]->getChild());
                ASSERT_NE(copy, nullptr);
                EXPECT_TRUE(endsWith(pictureOf(copy), r->picture)) << pictureOf(copy);
                EXPECT_EQ(copy->getLocalZOrder(), 0);
                EXPECT_EQ(copy->isFlippedY(), r->flipped);
                EXPECT_FALSE(copy->isFlippedX());
                // The vertical ratio is 1, so only sideways movement is slowed.
                EXPECT_EQ(node->getEntries()[i]->getRatio(), Vec2(r->ratio, 1));
                const float w = copy->getContentSize().width, h = copy->getContentSize().height;
                // For a picture 200 high the centre is at 100 at the bottom, 150 when raised and
                // 540 at the top, where its upper edge meets 640.
                const float y = r->y == Y::Bottom ? h / 2 : r->y == Y::Raised ? h / 2 + 50 : 640 - h / 2;
                EXPECT_EQ(node->getEntries()[i]->getOffset(), Vec2(w / 2 + float(i) * w, y)) << "copy " << i;
            }
        }
    }
}

// Rows four and five of map 2 share one picture: flipped along the bottom edge, upright along the
// top edge.
TEST_F(Backgrounds, MapTwoShowsOnePictureUpsideDownBelowAndUprightAbove) {
    bm->setupBackground(2, layer);
    for (size_t i = 0; i < 3; ++i) {
        auto* below = dynamic_cast<Sprite*>(bm->getParallax4()->getEntries()[i]->getChild());
        auto* above = dynamic_cast<Sprite*>(bm->getParallax5()->getEntries()[i]->getChild());
        ASSERT_TRUE(below && above);
        EXPECT_TRUE(endsWith(pictureOf(below), "map2/map2_bg3.png"));
        EXPECT_EQ(pictureOf(below), pictureOf(above));
        EXPECT_TRUE(below->isFlippedY());
        EXPECT_FALSE(above->isFlippedY());
        float h = below->getContentSize().height;
        EXPECT_EQ(below->getPositionY(), h / 2);
        EXPECT_EQ(above->getPositionY(), 640 - h / 2);
        EXPECT_EQ(bm->getParallax4()->getEntries()[i]->getRatio(), Vec2(0.6f, 1));
    }
    bm->setupBackground(3, layer);
    float h = bm->getParallax1()->getChildren()[0]->getContentSize().height;
    EXPECT_EQ(bm->getParallax1()->getChildren()[0]->getPositionY(), h / 2 + 50);  // the far rows stand raised
}

// Map 4 fills only its first row, with ratio 0.4. After 25 updates every row, even an empty one,
// stands at -250, but the copy has moved only 0.4 * 250 = 100 pixels on screen.
TEST_F(Backgrounds, RowsMoveTenPixelsAFrameTimesTheirRatio) {
    bm->setupBackground(4, layer);
    Node* copy = bm->getParallax1()->getChildren()[1];
    // Measured in world space, because the copy's position inside the row is adjusted as well to
    // make up for the ratio.
    float start = bm->getParallax1()->convertToWorldSpace(copy->getPosition()).x;
    for (int n = 0; n < 25; ++n) bm->updatePosition();
    for (InfiniteParallaxNode* row : rows()) EXPECT_EQ(row->getPositionX(), -250);
    float now = bm->getParallax1()->convertToWorldSpace(copy->getPosition()).x;
    EXPECT_NEAR(start - now, 0.4f * 250, 0.001f);
}

TEST_F(Backgrounds, APictureWrapsOnceItsRightSideIsPastTenPixelsLeftOfTheScreen) {
    RefPtr<InfiniteParallaxNode> row = InfiniteParallaxNode::create();
    for (int i = 0; i < 3; ++i) {
        // Plain nodes will do, since wrapping depends on the width and not on a picture.
        Node* copy = Node::create();
        copy->setContentSize(Size(1000, 10));
        row->addChild(copy, 0, Vec2(1, 1), Vec2(500 + 1000 * float(i), 0));
    }
    PointObject* first = row->getEntries()[0];
    // With ratio 1 the copy's centre is the row's position plus its offset: -1510 + 500 = -1010,
    // which is exactly -(w + 10) and does not wrap yet.
    row->setPosition(-1510, 0);  // the first copy's centre at -1010: not past yet
    row->updatePosition();
    EXPECT_EQ(first->getOffset().x, 500);
    row->setPosition(-1511, 0);  // at -1011 it is
    row->updatePosition();
    // The wrap adds the width of the whole row, 3 * 1000, to the offset of 500. That puts the copy
    // right behind the last one at 2500, while the others keep their offsets.
    EXPECT_EQ(first->getOffset().x, 3500);
    EXPECT_EQ(row->getEntries()[1]->getOffset().x, 1500);
}

// Over 20000 frames a row moves 200000 pixels, so even copies with ratio 0.2 travel 40000, enough
// for many wraps and for rounding errors to add up.
TEST_F(Backgrounds, NoRowEverLeavesAGapOnScreenOverTwentyThousandFrames) {
    for (int level = 1; level <= 7; ++level) {
        SCOPED_TRACE(level);
        layer->removeAllChildren();
        bm->setupBackground(level, layer);
        for (int frame = 0; frame < 20000; ++frame) {
            bm->updatePosition();
            for (InfiniteParallaxNode* row : rows()) {
                // A row the map does not use has nothing to cover the screen with.
                if (row->getChildrenCount() == 0) continue;
                std::vector<std::pair<float, float>> spans;
                for (Node* copy : row->getChildren()) {
                    float centre = row->convertToWorldSpace(copy->getPosition()).x;
                    float w = copy->getContentSize().width;
                    spans.emplace_back(centre - w / 2, centre + w / 2);
                }
                // Wrapping changes the order on screen but not the order of the children, so the
                // spans are sorted by their left edge before neighbours are compared.
                std::sort(spans.begin(), spans.end());
                // Together with the next check this covers the full width from 0 to 960; the loop
                // after them then rules out holes in between, with 0.1 pixel allowed for float
                // rounding.
                ASSERT_LE(spans.front().first, 0) << "frame " << frame;
                ASSERT_GE(spans.back().second, 960) << "frame " << frame;
                for (size_t i = 1; i < spans.size(); ++i)
                    ASSERT_NEAR(spans[i].first, spans[i - 1].second, 0.1f) << "frame " << frame;
            }
        }
    }
}
