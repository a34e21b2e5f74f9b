// A simple player on every map: he jumps when a gap or a step up is ahead and throws when
// a monster is ahead, and does nothing else. He reads what a player sees: the ground
// objects of the two chunks in play at the chunks' places, and the monsters on screen.
// Nothing helps him: no moving the hero, no health, the real spawning, and the profile
// of a player who has come that far (the map unlocked, his level, and the armour his
// takings of about 30 gold a run could have bought by then).
//
// Monsters may kill him: that is the game's balance. What the chunks must never do is
// drop him into a gap or shove him back while he plays by this rule. Runs that end early
// are replayed with other random draws until every chunk of the map has been crossed.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "engine/base/Random.h"
#include "engine/base/Value.h"
#include "engine/input/EventDispatcher.h"
#include "engine/services/KeyValueStore.h"
#include "engine/tilemap/TileMap.h"
#include "game/gameplay/Monster.h"
#include "game/gameplay/Ninja.h"

using namespace engine;
using leveltest::LevelTest;
using State = GameScene::GameState;

namespace {

constexpr float kRadius = 50;    // the hero's body, px
constexpr float kTakeOff = 960;  // a jump's upward speed, px/s
constexpr float kGravity = 3200; // on the hero, px/s^2
constexpr float kScroll = 384;   // the ground's speed, px/s

// The ground that runs under the hero from take-off until he is back down at dh px above
// his take-off height.
float flight(float dh) {
    const float d = kTakeOff * kTakeOff - 2 * kGravity * dh;
    return d < 0 ? 0 : kScroll * (kTakeOff + std::sqrt(d)) / kGravity;
}

struct Span {
    float x0, x1, bottom, top;  // layer pixels, y up
};

std::vector<Span> groundInPlay(GameScene* level) {
    std::vector<Span> out;
    for (TileMap* chunk : {level->getCurrentChunk(), level->getNextChunk()}) {
        const ObjectGroupInfo* group = chunk ? chunk->getObjectGroup("ground") : nullptr;
        if (!group) continue;
        for (const Value& v : group->objects) {
            const ValueMap& o = v.asValueMap();
            const float x = chunk->getPositionX() + valueAt(o, "x").asFloat(), y = valueAt(o, "y").asFloat();
            out.push_back({x, x + valueAt(o, "width").asFloat(), y, y + valueAt(o, "height").asFloat()});
        }
    }
    return out;
}

// The highest ground top at x among the spans whose top is at most atMost.
std::optional<float> topAt(const std::vector<Span>& ground, float x, float atMost = 1e9f) {
    std::optional<float> best;
    for (const Span& s : ground)
        if (s.x0 <= x && x < s.x1 && s.top <= atMost && (!best || s.top > *best)) best = s.top;
    return best;
}

// True when a jump is due: the hero runs on ground of top `top` at x, and a gap or a step
// up lies ahead. He means to take off so that his flight is centred on the gap, or for a
// step so that he is well past its face at the top of his jump, and takes off `early` px
// of ground before that (after it when negative).
bool jumpIsDue(const std::vector<Span>& ground, float at, float top, float early) {
    const float x = at + early;
    for (float ahead = at; ahead < at + 500; ahead += 2) {
        if (!topAt(ground, ahead)) {
            float far = ahead;
            while (far < ahead + 400 && !topAt(ground, far)) far += 2;
            std::optional<float> landing = topAt(ground, far);
            return landing && x >= (ahead + far) / 2 - flight(*landing - top) / 2;
        }
        // Ground above his head (a floating plank) is not in his way.
        std::optional<float> wall = topAt(ground, ahead, top + 2 * kRadius - 4);
        if (wall && *wall > top + 4) return x >= ahead - flight(*wall - top) * 0.7f;
        if (wall && *wall < top - 4) return false;  // a drop: he just runs off it
    }
    return false;
}

bool monsterAhead(GameScene* level, float x) {
    for (Node* child : level->getChildren()) {
        auto* m = dynamic_cast<Monster*>(child);
        if (m && m->isVisible() && m->getMonsterStates() != Monster::MonsterStates::Die &&
            m->getPositionX() > x + 30 && m->getPositionX() < 960)
            return true;
    }
    return false;
}

void tapAt(float x, int id) {
    EventDispatcher::instance().queueTouch(id, TouchPhase::Began, Vec2(x, 300));
    EventDispatcher::instance().queueTouch(id, TouchPhase::Ended, Vec2(x, 300));
}

// The armour a player has by each map (index 1..7).
constexpr int kArmourByMap[] = {0, 0, 0, 1, 1, 2, 2, 3};

class FairPlay : public LevelTest, public ::testing::WithParamInterface<int> {
protected:
    struct Run {
        float seconds = 0;           // played, up to 90
        bool killed = false;         // by monsters' blows
        std::string fault;           // what the ground did to him, empty when nothing
        std::set<std::string> crossed;  // chunks he ran all the way through alive
    };

    Run play(int map, int draw, float early) {
        KeyValueStore& store = KeyValueStore::instance();
        store.setIntegerForKey("CURRENT_MAP", map);
        store.setIntegerForKey("NINJA_LEVEL", map);
        store.setIntegerForKey("NINJA_GIAP", kArmourByMap[map]);
        store.setIntegerForKey("NINJA_GIAP_SELECTED", kArmourByMap[map]);
        seedRandomInt(static_cast<uint64_t>(draw));
        resetSystemRand(kSystemRandDefaultState + 7919ull * static_cast<uint64_t>(draw));
        startLevel(map);

        Run run;
        Ninja* hero = GameScene::getNinja();
        TileMap* chunk = level->getCurrentChunk();
        for (int frame = 0; frame < 90 * 60 && level->getGameState() == State::Playing; ++frame) {
            const bool alive = hero->getNinjaState() != Ninja::NinjaState::Dead;
            const float x = hero->getPositionX(), feet = hero->getPositionY() - kRadius;
            const std::vector<Span> ground = groundInPlay(level);
            auto at = [&] {
                std::ostringstream out;
                out << " at " << run.seconds << " s (x " << x << ", feet " << feet << ")";
                return out.str();
            };
            if (alive) {
                // Over a gap and below the ground on both sides of it: he has fallen in.
                if (!topAt(ground, x)) {
                    float left = -1, right = -1;
                    for (const Span& s : ground) {
                        if (s.x1 <= x && (left < 0 || s.x1 > left)) left = s.x1;
                        if (s.x0 > x && (right < 0 || s.x0 < right)) right = s.x0;
                    }
                    const float rim = std::min(topAt(ground, left - 1).value_or(0), topAt(ground, right).value_or(0));
                    if (feet < rim - 8) run.fault = "fell into a gap" + at();
                }
                // The level holds him between 200 and 210 px; only a wall puts him behind.
                if (x < 184) run.fault = "shoved back" + at();
                if (!run.fault.empty()) break;
            }
            if (alive && hero->getJumpCount() == 2) {
                std::optional<float> under = topAt(ground, x, feet + 4);
                if (!under || jumpIsDue(ground, x, *under, early)) {
                    tapAt(150, 1);
                } else if (monsterAhead(level, x)) {
                    tapAt(700, 2);
                }
            } else if (alive && monsterAhead(level, x)) {
                tapAt(700, 2);
            }
            frames(1);
            run.seconds = static_cast<float>(frame + 1) / 60;
            if (level->getCurrentChunk() != chunk) {
                if (alive) run.crossed.insert(chunk->getFileName());
                chunk = level->getCurrentChunk();
            }
        }
        run.killed = hero->getNinjaHeath() <= 0;
        if (run.fault.empty() && level->getGameState() != State::Playing && !run.killed)
            run.fault = "left the screen alive after " + std::to_string(run.seconds) + " s";
        return run;
    }
};

}  // namespace

TEST_P(FairPlay, ASimplePlayerNeverFallsIntoAGapNorIsShovedBackInTheFirst90Seconds) {
    const int map = GetParam();
    // He plays on time, then 1/12 s early, then 1/12 s late (32 px of ground), then on
    // time again with other draws until he has run through every chunk of the map.
    const float timings[] = {0, 32, -32};
    std::set<std::string> crossed;
    for (int draw = 1; draw <= 8 && (draw <= 3 || crossed.size() < 5); ++draw) {
        if (draw > 1) restart();
        const float early = draw <= 3 ? timings[draw - 1] : 0;
        SCOPED_TRACE("map " + std::to_string(map) + ", draw " + std::to_string(draw) + ", taking off " +
                     std::to_string(static_cast<int>(early)) + " px early");
        const Run run = play(map, draw, early);
        EXPECT_EQ(run.fault, "");
        if (!run.fault.empty()) return;
        if (!run.killed) {
            EXPECT_GE(run.seconds, 90.0f);
        }
        crossed.insert(run.crossed.begin(), run.crossed.end());
    }
    EXPECT_EQ(crossed.size(), 5u) << "chunks crossed on map " << map;
}

// The chunk generator plans every gap and step with this jump (tools/mapgen): if the
// hero's body or the world's physics change, the chunks must be drawn again.
TEST_F(LevelTest, TheHerosJumpRisesAndCarriesAsFarAsTheChunksArePlannedFor) {
    startLevel(1);
    Ninja* hero = GameScene::getNinja();
    run(1.5f);  // down from his start and running on the flat opening of chunk 1
    ASSERT_EQ(hero->getJumpCount(), 2);
    const float ground = hero->getPositionY() - kRadius;
    EXPECT_NEAR(ground, 96, 1);
    const float start = level->getCurrentChunk()->getPositionX();
    tapAt(150, 1);
    float highest = ground;
    int airborne = 0;
    do {
        frames(1);
        highest = std::max(highest, hero->getPositionY() - kRadius);
        ++airborne;
    } while (hero->getJumpCount() < 2 && airborne < 120);
    EXPECT_NEAR(highest - ground, 136, 3);
    EXPECT_NEAR(start - level->getCurrentChunk()->getPositionX(), 224, 2 * 6.4f);
}

INSTANTIATE_TEST_SUITE_P(Maps, FairPlay, ::testing::Range(1, 8));
