/*
 * Draws a stretchable sprite cut into a grid of up to nine parts and compares the recorded quads
 * with sizes worked out by hand. The helper sorts the quads from the bottom row up and from left
 * to right, so the tests can index them whatever order they were drawn in.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UiTest.h"
#include "engine/ui/Scale9Sprite.h"

using namespace engine;

namespace {

class Scale9SpriteTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The sides differ, so a mix-up of width and height would show in the default caps of 10
        // and 20.
        addFrame("panel.png", 30, 60);
    }
    // The recorded quads as (origin, size, texture rect), sorted by origin.
    struct Part {
        Vec2 origin;
        Size size;
        Rect texture;
    };
    std::vector<Part> parts(Scale9Sprite* s) {
        scene->addChild(s);
        uitest::ClipRecorder r;
        draw(r);
        // The sprite leaves the scene again, but the returned parts are copies and don't depend on
        // it.
        s->removeFromParent();
        std::vector<Part> out;
        for (const auto& q : r.quads) out.push_back({q.quad.origin, q.quad.size, q.quad.textureRect});
        std::sort(out.begin(), out.end(), [](const Part& a, const Part& b) {
            return a.origin.y != b.origin.y ? a.origin.y < b.origin.y : a.origin.x < b.origin.x;
        });
        return out;
    }
};

}  // namespace

TEST_F(Scale9SpriteTest, NineQuadsCornersKeptEdgesStretchedAlongTheirSide) {
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrameName("panel.png");
    EXPECT_EQ(s->getContentSize(), Size(30, 60));  // the picture's own size until one is set
    s->setPreferredSize(Size(90, 100));
    // Default caps: a third of each side, 10 across and 20 up. Texture rows run downwards.
    const std::vector<Part> expected = {
        {{0, 0}, {10, 20}, {0, 40, 10, 20}},   {{10, 0}, {70, 20}, {10, 40, 10, 20}},
        {{80, 0}, {10, 20}, {20, 40, 10, 20}}, {{0, 20}, {10, 60}, {0, 20, 10, 20}},
        {{10, 20}, {70, 60}, {10, 20, 10, 20}}, {{80, 20}, {10, 60}, {20, 20, 10, 20}},
        {{0, 80}, {10, 20}, {0, 0, 10, 20}},   {{10, 80}, {70, 20}, {10, 0, 10, 20}},
        {{80, 80}, {10, 20}, {20, 0, 10, 20}},
    };
    const std::vector<Part> got = parts(s);
    // Must stop the test on a mismatch, since the loop indexes both lists by the same number.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].origin, expected[i].origin) << i;
        EXPECT_EQ(got[i].size, expected[i].size) << i;
        EXPECT_EQ(got[i].texture, expected[i].texture) << i;
    }
}

TEST_F(Scale9SpriteTest, CapsShrinkInProportionWhenTheSizeIsSmallerThanTwoCaps) {
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrameName("panel.png");
    s->setCapInsets(CapInsets{5, 15, 10, 10});
    s->setPreferredSize(Size(10, 100));
    // Across, 5 + 15 squeezed into 10 gives 2.5 and 7.5 and no middle column.
    const std::vector<Part> got = parts(s);
    // Two columns by three rows; a column without width gives no quads.
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0].size, Size(2.5f, 10));
    EXPECT_EQ(got[1].origin, Vec2(2.5f, 0));
    EXPECT_EQ(got[1].size, Size(7.5f, 10));
    // Index 2 starts the middle row. Upwards there is room for both caps, so they keep their 10 px
    // and leave 100 - 20 = 80.
    EXPECT_EQ(got[2].size, Size(2.5f, 80));
}
