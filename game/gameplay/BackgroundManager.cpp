/*
 * Builds a level's scenery and scrolls it. One fixed backdrop is added with five parallax nodes,
 * and the method for the level hangs rows of pictures into the nodes it needs, all placed through
 * addCopy. Each call of updatePosition then moves the five nodes to the left, while the backdrop
 * stays still. The nodes are held by the single shared instance, so setting up a new level
 * replaces the ones that get moved.
 */
#include "game/gameplay/BackgroundManager.h"

#include "engine/base/Log.h"

namespace {

constexpr int kHighestMap = 7;
// Stand::Top measures down from this height.
constexpr float kDesignHeight = 640;
constexpr float kStep = 10;  // px per frame, whatever the frame's length
constexpr int kCopies = 3;

}  // namespace

// Made at the first call and never deleted, so the pointer stays valid until the program ends.
BackgroundManager* BackgroundManager::getInstance() {
    static BackgroundManager* instance = new BackgroundManager();
    return instance;
}

void BackgroundManager::setupBackground(int level, engine::Node* layer) {
    // Higher levels reuse the last map: level 9 loads map7/map7_bg1.png.
    if (level > kHighestMap) level = kHighestMap;
    backdrop = engine::Sprite::create(engine::formatString("map%d/map%d_bg1.png", level, level));
    // Half the picture's width puts its left edge at x 0, and 320 is half the design height.
    backdrop->setPosition(backdrop->getContentSize().width / 2, 320);
    if (layer) layer->addChild(backdrop.get());

    // The first three nodes lie at 3 to 5 and the last two at 30, so layer children with an order
    // between 5 and 30 are drawn in front of the former and behind the latter.
    const int z[5] = {3, 4, 5, 30, 30};
    engine::RefPtr<InfiniteParallaxNode>* nodes[5] = {&parallax1, &parallax2, &parallax3, &parallax4, &parallax5};
    // All five are made even when a level fills only one, so the level methods can use any of them
    // without a null check.
    for (int i = 0; i < 5; ++i) {
        *nodes[i] = InfiniteParallaxNode::create();
        (*nodes[i])->setPosition(0, 0);
        if (layer) layer->addChild(nodes[i]->get(), z[i]);
    }

    switch (level) {
        case 1: setupBackgroundWithLevel1(); break;
        case 2: setupBackgroundWithLevel2(); break;
        case 3: setupBackgroundWithLevel3(); break;
        case 4: setupBackgroundWithLevel4(); break;
        case 5: setupBackgroundWithLevel5(); break;
        case 6: setupBackgroundWithLevel6(); break;
        case 7: setupBackgroundWithLevel7(); break;
        default: break;  // no scenery
    }
}

// Copies stand edge to edge: at a width of 960 their centres are at 480, 1440 and 2400. A picture
// 200 high is centred at y 100 for Bottom and BottomFlipped, 150 for Raised and 540 for Top.
void BackgroundManager::addCopy(InfiniteParallaxNode* node, const char* picture, float ratioX, int i, Stand stand) {
    engine::Sprite* copy = engine::Sprite::create(picture);
    const float w = copy->getContentSize().width;
    const float h = copy->getContentSize().height;
    float y = h / 2;
    if (stand == Stand::Raised) y = h / 2 + 50;
    if (stand == Stand::Top) y = kDesignHeight - h / 2;
    if (stand == Stand::BottomFlipped) copy->setFlippedY(true);
    node->addChild(copy, 0, engine::Vec2(ratioX, 1), engine::Vec2(w / 2 + static_cast<float>(i) * w, y));
}

// Ratios grow from the far row to the near one: of a 10 px step the rows take 2, 4, 6 and 8 px,
// which gives the depth.
void BackgroundManager::setupBackgroundWithLevel1() {
    for (int i = 0; i < kCopies; ++i) {
        addCopy(parallax1.get(), "map1/map1_bg2.png", 0.2f, i, Stand::Bottom);
        addCopy(parallax2.get(), "map1/map1_bg3.png", 0.4f, i, Stand::Bottom);
        addCopy(parallax3.get(), "map1/map1_bg4.png", 0.6f, i, Stand::Bottom);
        addCopy(parallax4.get(), "map1/map1_bg5.png", 0.8f, i, Stand::Bottom);
    }
}

void BackgroundManager::setupBackgroundWithLevel2() {
    // One picture twice: hanging foliage at the top, and upside down as undergrowth.
    for (int i = 0; i < kCopies; ++i) {
        // This row lies at order 3, the two foliage rows at 30. Those share the ratio 0.6 and so
        // move together.
        addCopy(parallax1.get(), "map2/map2_bg2.png", 0.4f, i, Stand::Bottom);
        addCopy(parallax4.get(), "map2/map2_bg3.png", 0.6f, i, Stand::BottomFlipped);
        addCopy(parallax5.get(), "map2/map2_bg3.png", 0.6f, i, Stand::Top);
    }
}

// The two far rows stand 50 px above the bottom edge, while the near one stands on it.
void BackgroundManager::setupBackgroundWithLevel3() {
    for (int i = 0; i < kCopies; ++i) {
        addCopy(parallax1.get(), "map3/map3_bg2.png", 0.2f, i, Stand::Raised);
        addCopy(parallax2.get(), "map3/map3_bg3.png", 0.4f, i, Stand::Raised);
    }
    // The near row has narrower pictures, so it needs five.
    for (int i = 0; i < 5; ++i) addCopy(parallax3.get(), "map3/map3_bg4.png", 0.6f, i, Stand::Bottom);
}

// Only the first node gets pictures; the other four stay empty and are still moved.
void BackgroundManager::setupBackgroundWithLevel4() {
    for (int i = 0; i < kCopies; ++i) addCopy(parallax1.get(), "map4/map4_bg2.png", 0.4f, i, Stand::Bottom);
}

void BackgroundManager::setupBackgroundWithLevel5() {
    for (int i = 0; i < kCopies; ++i) {
        addCopy(parallax1.get(), "map5/map5_bg2.png", 0.4f, i, Stand::Bottom);
        // Bottom and top rows use the two front nodes, so both are drawn over the row at 0.4.
        addCopy(parallax4.get(), "map5/map5_bg4.png", 0.6f, i, Stand::Bottom);
        addCopy(parallax5.get(), "map5/map5_bg3.png", 0.6f, i, Stand::Top);
    }
}

void BackgroundManager::setupBackgroundWithLevel6() {
    for (int i = 0; i < kCopies; ++i) addCopy(parallax1.get(), "map6/map6_bg2.png", 0.4f, i, Stand::Bottom);
}

void BackgroundManager::setupBackgroundWithLevel7() {
    for (int i = 0; i < kCopies; ++i) {
        addCopy(parallax1.get(), "map7/map7_bg2.png", 0.4f, i, Stand::Bottom);
        addCopy(parallax4.get(), "map7/map7_bg3.png", 0.6f, i, Stand::Bottom);
    }
}

// Has to be called once per frame, because the step is fixed and takes no elapsed time.
void BackgroundManager::updatePosition() {
    InfiniteParallaxNode* nodes[5] = {parallax1.get(), parallax2.get(), parallax3.get(), parallax4.get(),
                                      parallax5.get()};
    for (InfiniteParallaxNode* n : nodes) {
        // Before the first setupBackground the pointers are null and the call does nothing.
        if (n) n->setPosition(n->getPositionX() - kStep, n->getPositionY());
    }
    // A second pass, so every node has taken its step before the first one runs its own
    // updatePosition.
    for (InfiniteParallaxNode* n : nodes) {
        if (n) n->updatePosition();
    }
}
