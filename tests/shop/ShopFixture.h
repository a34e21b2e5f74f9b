// What every shop test starts from: a headless engine, an empty in-memory store, the
// sound switches on with a recorder in place of the sound device, a recording host that
// knows the four host methods, and the stand-in pack found as the launch finds it, with
// the resident and the shop's sheets loaded as the loading screen loads them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/services/RecordingAudioBackend.h"
#include "engine/services/RecordingHostBridge.h"
#include "game/shop/ShopScene.h"
#include "support/EngineFixture.h"

namespace engine {
class Button;
class Node;
class Sprite;
}  // namespace engine

namespace shoptest {

/// A saved profile as the store holds it; -1 leaves a key unwritten (its default).
struct Profile {
    int gold = -1;
    int maxWeapon = -1, maxArmour = -1, maxSkill = -1;
    int weapon = -1, armour = -1, skill = -1;
    int weaponStars = -1, armourStars = -1, skillStars = -1;
};

class ShopTest : public testenv::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes the profile into the store.
    static void save(const Profile& p);
    /// Stores gold with a matching nonce and digest.
    static void setGold(int gold);
    /// Stores the language index.
    static void setLanguage(int language);

    /// Builds a shop as the loading screen does and makes its scene the running one
    /// (entered); a shop already running is replaced and destroyed.
    ShopScene* open();
    /// One touch phase at the centre of node (a new touch id at each began).
    void touch(engine::Node* node, engine::TouchPhase phase);
    /// A touch that begins and ends at the centre of node.
    void tap(engine::Node* node);

    /// The preview hero's gold in memory.
    static int gold();
    /// The picture a button shows at rest.
    static std::string picture(engine::Button* button);
    /// node's sprite children that show a frame whose name starts with prefix.
    static std::vector<engine::Sprite*> childrenShowing(engine::Node* node, const std::string& prefix);
    /// How many times file was played since the last clear.
    int timesPlayed(const std::string& file) const;
    /// The store's boolean "ShowHelp".
    static bool helpStored();

    engine::RecordingAudioBackend* audio = nullptr;
    std::unique_ptr<engine::RecordingHostBridge> host;
    ShopScene* shop = nullptr;

private:
    int nextTouchId_ = 0;
};

}  // namespace shoptest
