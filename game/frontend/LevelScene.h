// The level map, between the shop and a level: the painted map of the seven regions with
// a flag on each. Regions up to the highest unlocked map are drawn in and their flags wave
// as cleared or current; the other flags wave as locked. A tap on an unlocked map's flag
// starts that level, and the back key returns to the shop, both through the loading
// screen. Its pictures come from the "Level" sheet that the loading screen loads for it.
//
// The layer also carries the score post under its own names (postScore and its helpers),
// which nothing calls; they are the score-service client's.
#pragma once
#include <string>

#include "engine/base/Vector.h"
#include "engine/input/Event.h"
#include "engine/scene/Layer.h"

namespace engine {
class Action;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

/// The flag kinds of the level map (the int argument of the flag animation).
namespace FlagKind {
constexpr int Cleared = 1;
constexpr int Locked = 2;
constexpr int Current = 3;
}  // namespace FlagKind

class LevelScene : public engine::Layer {
public:
    static constexpr int kMapCount = 7;

    /// A new scene holding a new level-map layer.
    static engine::Scene* createScene();
    /// The layer's factory: null when its initialiser fails.
    static LevelScene* create();
    ~LevelScene() override;

    /// Background, seven flags, the unlocked regions and the hit list.
    bool init() override;

    /// Draws region 1 and registers its tap box.
    void createLevel1();
    /// Draws region 2 and registers its tap box.
    void createLevel2();
    /// Draws region 3 and registers its tap box.
    void createLevel3();
    /// Draws region 4 and registers its tap box.
    void createLevel4();
    /// Draws region 5 and registers its tap box.
    void createLevel5();
    /// Draws region 6 and registers its tap box.
    void createLevel6();
    /// Draws region 7 and registers its tap box.
    void createLevel7();

    /// Stops every action of flag, then waves it as kind (FlagKind).
    void runAnimationFlag(engine::Sprite* flag, int kind);
    /// The endless wave of a kind at 0.20 to 0.30 s a frame, drawn anew; null for an unknown kind.
    engine::Action* animationFlagFly(int kind);
    /// Hands over to the level of that map.
    void playGameWithLevel(int level);

    /// The hit test: the first entry of the hit list under the touch starts its map.
    /// Always claims the touch.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    /// Does nothing.
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    /// Does nothing.
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    /// Back (6) or Backspace (7): hands over to the shop.
    virtual void onKeyReleased(engine::KeyCode keyCode, engine::Event* event);

    /// The score post (the score-service client's; nothing calls it here).
    void postScore();
    /// Logs and sends a tagged GET request (the score-service client's).
    void createRequest(const std::string& tag, const std::string& url);
    /// Percent-encodes text (the score-service client's).
    std::string UrlEncode(const std::string& text);
    /// Replaces every occurrence of pattern (the score-service client's).
    std::string ReplaceString(const std::string& text, const std::string& pattern, const std::string& replacement);

    /// Flag k (1..7), or null.
    engine::Sprite* getFlag(int k) const;
    /// What a tap is tested against, in test order: tap boxes 1..N, then flags 1..N.
    const engine::Vector<engine::Sprite*>& getHitList() const { return hitList; }

protected:
    LevelScene() = default;

private:
    /// Region k's picture at its place on the painted map, and its tap box on flag k.
    void createLevel(int k);

    engine::Sprite* flags[kMapCount] = {};  // children of the layer
    engine::Vector<engine::Sprite*> hitList;
};

/// The score-service client's ToHex under the level map's name.
char ToHex1(unsigned char nibble);
/// The score-service client's FromHex under the level map's name.
int FromHex1(unsigned char digit);
