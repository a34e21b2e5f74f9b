// The scenery of a level: a still backdrop and up to five rows of pictures that scroll
// left at their own speeds, some behind the ground and some in front of it. Built when a
// level is built and moved once per frame while it is played.
#pragma once
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "game/gameplay/InfiniteParallaxNode.h"

namespace engine {
class Node;
}

class BackgroundManager {
public:
    /// The one instance, made on first use and never freed.
    static BackgroundManager* getInstance();

    /// The backdrop and the rows of map level (above 7 counts as 7) as children of layer.
    void setupBackground(int level, engine::Node* layer);
    void setupBackgroundWithLevel1();
    void setupBackgroundWithLevel2();
    void setupBackgroundWithLevel3();
    void setupBackgroundWithLevel4();
    void setupBackgroundWithLevel5();
    void setupBackgroundWithLevel6();
    void setupBackgroundWithLevel7();
    /// The per-frame step: every row 10 px further left, then the wrap of each row.
    void updatePosition();

    engine::Sprite* getBackdrop() const { return backdrop.get(); }
    InfiniteParallaxNode* getParallax1() const { return parallax1.get(); }
    InfiniteParallaxNode* getParallax2() const { return parallax2.get(); }
    InfiniteParallaxNode* getParallax3() const { return parallax3.get(); }
    InfiniteParallaxNode* getParallax4() const { return parallax4.get(); }
    InfiniteParallaxNode* getParallax5() const { return parallax5.get(); }

private:
    BackgroundManager() = default;
    enum class Stand { Bottom, Raised, Top, BottomFlipped };
    /// Adds copy i of picture to node at ratio (ratioX, 1): copies lie side by side from
    /// the left edge, standing on the bottom edge, 50 px above it, or hanging from the top.
    void addCopy(InfiniteParallaxNode* node, const char* picture, float ratioX, int i, Stand stand);

    // Held, not just pointed at, so that a frame step after the level's layer has gone
    // cannot reach freed nodes; the next level's set-up lets them go.
    engine::RefPtr<engine::Sprite> backdrop;
    engine::RefPtr<InfiniteParallaxNode> parallax1;
    engine::RefPtr<InfiniteParallaxNode> parallax2;
    engine::RefPtr<InfiniteParallaxNode> parallax3;
    engine::RefPtr<InfiniteParallaxNode> parallax4;
    engine::RefPtr<InfiniteParallaxNode> parallax5;
};
