// The catalogue and creation: every monster's stats, kind, pictures, boss bar and body from
// the stand-in pack's sheets; the frame-list splitting; reuse from the pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "MonsterFixture.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/FrameCache.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/BodyTag.h"

using montest::Name;
using Kind = Monster::MonsterKind;
using State = Monster::MonsterStates;

namespace {

// The catalogue as the game's tables give it, written out again so that a slip in either
// copy shows.
struct Row {
    Name name;
    Kind kind;
    float attack, defence, heath, speed, score;
    // Passed to Box2D as the body's gravity scale, so 0 hangs in the air and 30 falls thirty times
    // as hard as the world's gravity; bosses have 0, 2 or 30.
    float gravity;  // of the body after creation (fliers 0)
    float boxHeight;  // share of the first move frame's height
    // A scaleX of -1 mirrors the picture. The expected body size ignores both scales.
    float scaleX, scaleY;
};

// Each name needs exactly one row: the test compares only the number of rows with
// kMonsterNameCount, so a name given twice would hide one left out.
const Row kRows[] = {
    {Name::BossOng, Kind::Boss, 50, 32, 2500, 32, 50, 0, 0.8f, 1, 1},
    {Name::BossNhen, Kind::Boss, 60, 32, 4000, 32, 60, 0, 0.8f, 1, 1},
    {Name::BossCuop, Kind::Boss, 70, 32, 6000, 32, 70, 2, 0.8f, -1, 1},
    {Name::BossTuong, Kind::Boss, 80, 32, 9000, 32, 80, 2, 0.8f, 1, 1},
    {Name::Dragon, Kind::Boss, 90, 32, 12000, 32, 90, 0, 0.4f, 1, 1},
    {Name::BossCao, Kind::Boss, 100, 32, 15000, 32, 100, 0, 0.8f, -1, 1},
    {Name::BossDragon, Kind::Boss, 110, 32, 20000, 32, 110, 30, 0.6f, 1, 1},
    {Name::Nhim, Kind::Run, 15, 21, 11, 5, 21, 30, 0.8f, 1, 1},
    {Name::Ho, Kind::Run, 32, 32, 32, 6, 32, 30, 0.6f, 1, 1},
    {Name::Gau, Kind::Run, 32, 32, 30, 5, 32, 30, 0.8f, 1, 1},
    {Name::Nhen, Kind::Fly, 15, 32, 32, 0, 32, 0, 0.8f, 1, 1},
    {Name::Linh, Kind::Run, 42, 32, 40, 5, 32, 30, 0.8f, 1, 1},
    {Name::Heo, Kind::Run, 20, 32, 22, 5, 32, 30, 0.8f, 1, 1},
    {Name::Soi, Kind::Run, 20, 32, 22, 6, 32, 30, 0.8f, 1, 1},
    {Name::Cuop, Kind::Run, 32, 32, 42, 5, 32, 30, 0.8f, 1, 1},
    {Name::Quan, Kind::Run, 40, 21, 41, 5, 21, 30, 0.8f, 1, 1},
    {Name::Rat, Kind::Run, 40, 21, 21, 5, 21, 30, 0.8f, -1, 1},
    {Name::Snake, Kind::Run, 40, 21, 41, 4, 21, 30, 0.8f, -1, 1},
    {Name::Ong, Kind::Fly, 10, 10, 15, 3, 21, 0, 0.8f, 1, 1},
    {Name::Doi, Kind::Fly, 40, 21, 41, 3, 21, 0, 0.6f, 1, 1},
    {Name::CungNu, Kind::Run, 50, 21, 41, 5, 21, 30, 0.8f, 1, 1},
    {Name::CaiNguc, Kind::Run, 50, 21, 51, 5, 21, 30, 0.8f, 1, 1},
    {Name::QuanVan, Kind::Run, 40, 21, 41, 5, 21, 30, 0.8f, 1, 1},
    {Name::Cu, Kind::Fly, 40, 21, 30, 5, 21, 0, 0.8f, 1, 1},
    {Name::DaiBang, Kind::Fly, 32, 21, 35, 6, 21, 0, 0.8f, 1, 1},
    {Name::PhuongHoangLua, Kind::Fly, 41, 21, 41, 5, 31, 0, 0.6f, 0.8f, 0.8f},
    {Name::RongCon, Kind::Fly, 41, 21, 51, 4, 21, 0, 0.6f, 1, 1},
};

// The system generator's next value from state, as the game's rand() gives it.
long nextRand(uint64_t state) {
    // The mask keeps the state to 48 bits. Shifting by 17 leaves the top 31, so the result is
    // never negative and the remainder taken from it stays within 0 to 99.
    const uint64_t next = (0x5DEECE66DULL * state + 0xBULL) & ((1ULL << 48) - 1);
    return static_cast<long>(next >> 17);
}

// Element 0 of a monster's frame lists holds the move frames joined by '#'. The list must not be
// empty, because split then returns no pieces and front() has nothing to refer to.
std::string firstMoveFrame(Name name) {
    return Monster::split(MonsterFrameName[static_cast<int>(name)][0], '#').front();
}

class MonsterCatalogueTest : public montest::MonsterTest {};

}  // namespace

// Walks the table once, creating each monster in one shared world that is never stepped, so
// positions and velocities are still those set by creation. The monsters are not added to the
// scene either.
TEST_F(MonsterCatalogueTest, EveryMonsterCreatesWithItsStatsKindPicturesAndBody) {
    ASSERT_EQ(std::size(kRows), size_t(kMonsterNameCount));
    // Goes up by one per row, from -3 for the first to 23 for the last of the 27, so negative,
    // zero and positive values are all covered.
    int difference = -3;  // negative differences are stored as they are
    for (const Row& r : kRows) {
        SCOPED_TRACE(testing::Message() << "monster " << int(r.name));
        loadMap(montest::mapOf(r.name));
        // Read after the sheets are loaded and right before creation, so that a changed state can
        // only come from creation itself.
        const uint64_t before = engine::systemRandState();
        Monster* m = Monster::createMonsterWithName(r.name, makeWorld(false), difference);
        ASSERT_NE(m, nullptr);
        pool.emplace_back(m);

        EXPECT_EQ(m->getMonsterName(), r.name);
        EXPECT_EQ(m->getMonsterKind(), r.kind);
        EXPECT_EQ(m->getMonsterKindArr(), r.kind);
        EXPECT_EQ(m->getAttackIndex(), r.attack);
        EXPECT_EQ(m->getDefenceIndex(), r.defence);
        EXPECT_EQ(m->getHeathIndex(), r.heath);
        EXPECT_EQ(m->getSpeedIndex(), r.speed);
        EXPECT_EQ(m->getScoreIndex(), r.score);
        EXPECT_EQ(m->getChenhLech(), float(difference));
        EXPECT_TRUE(m->getIsSelected());
        EXPECT_FALSE(m->getIsJumping());
        EXPECT_EQ(m->getMonsterStates(), State::Run);
        EXPECT_EQ(m->getLastMonsterStates(), State::Run);
        EXPECT_EQ(m->getMoveState(), Monster::MoveState::Idle);
        EXPECT_EQ(m->getTag(), BodyTag::Monster);
        EXPECT_EQ(m->getScaleX(), r.scaleX);
        EXPECT_EQ(m->getScaleY(), r.scaleY);

        // The size of the unscaled first move frame, the phoenix's too.
        engine::SpriteFrame* first = engine::FrameCache::instance().findFrame(firstMoveFrame(r.name));
        ASSERT_NE(first, nullptr);
        const engine::Size size = first->getOriginalSize();
        EXPECT_EQ(m->getMonsterSize().width, size.width);
        EXPECT_EQ(m->getMonsterSize().height, size.height);
        EXPECT_GT(size.width, 0);

        engine::Slider* bar = m->getHeathSlider();
        if (r.kind == Kind::Boss) {
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(m->getChildByTag(1), bar);
            EXPECT_EQ(bar->getParent(), m);
            EXPECT_EQ(bar->getLocalZOrder(), 0);
            EXPECT_EQ(bar->getBarPictureName(), "MauBoss1.png");
            EXPECT_EQ(bar->getProgressBarPictureName(), "MauBoss2.png");
            EXPECT_EQ(bar->getBallNormalPictureName(), "nut.png");
            EXPECT_EQ(bar->getPercent(), 100);
            // Whole-number division: a frame 145 wide puts the bar at 72, not 72.5.
            EXPECT_EQ(bar->getPositionX(), float(int(size.width) / 2));
            EXPECT_EQ(bar->getPositionY(), float(int(size.height)));
            EXPECT_EQ(bar->getScaleX(), r.scaleX) << "mirrored back under a mirrored boss";
        } else {
            EXPECT_EQ(bar, nullptr);
        }

        b2Body* body = m->getBody();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetType(), b2_dynamicBody);
        EXPECT_TRUE(body->IsFixedRotation());
        // reinterpret_cast does not adjust between base and derived classes, so the address stored
        // in the body must be that of the engine::Node part, the type it is read back as.
        EXPECT_EQ(reinterpret_cast<engine::Node*>(body->GetUserData().pointer), m);
        EXPECT_EQ(body->GetGravityScale(), r.gravity);
        // Creation gives each monster the same -12, whatever its speed index; its own speed comes
        // in with reset, as the reuse test shows.
        EXPECT_EQ(body->GetLinearVelocity(), b2Vec2(-12, 0));
        const b2Fixture* fixture = body->GetFixtureList();
        ASSERT_NE(fixture, nullptr);
        EXPECT_EQ(fixture->GetNext(), nullptr);
        EXPECT_EQ(fixture->GetDensity(), 10);
        EXPECT_EQ(fixture->GetFriction(), 0);
        EXPECT_EQ(fixture->GetRestitution(), 0);
        ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
        const auto* box = static_cast<const b2PolygonShape*>(fixture->GetShape());
        ASSERT_EQ(box->m_count, 4);
        // Box2D works in metres at 32 pixels each: a frame of 128 x 160 pixels with a height share
        // of 0.8 gives a box of 3.2 x 4. The corners are compared exactly, so the arithmetic here
        // has to round as it does at creation.
        const float w = size.width / 32 * 0.8f, h = size.height / 32 * r.boxHeight;
        std::set<std::pair<float, float>> corners, expected = {{-w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2},
                                                               {w / 2, -h / 2}};
        // Sets are compared because the vertex at which Box2D starts a polygon is its own affair;
        // only the four corners matter.
        for (int i = 0; i < 4; ++i) corners.insert({box->m_vertices[i].x, box->m_vertices[i].y});
        EXPECT_EQ(corners, expected);

        if (r.kind == Kind::Fly) {
            // One draw, 350..449 px high, at the body's x (still 0).
            EXPECT_EQ(engine::systemRandState() != before, true);
            // A draw of 1234567 leaves 67, so the body would sit at 417 pixels, or 13.03125 m.
            EXPECT_FLOAT_EQ(body->GetPosition().y, float(nextRand(before) % 100 + 350) / 32);
            EXPECT_EQ(body->GetPosition().x, 0);
        } else {
            // This branch covers bosses too, even those with gravity scale 0: hanging in the air
            // does not by itself mean a drawn height.
            EXPECT_EQ(engine::systemRandState(), before) << "only fliers draw at creation";
            EXPECT_EQ(body->GetPosition(), b2Vec2(0, 0));
        }
        ++difference;
    }
    EXPECT_EQ(engine::warningCount(engine::WarningKind::MissingFrame), 0);
    EXPECT_EQ(engine::warningCountTotal(), 0);
}

TEST_F(MonsterCatalogueTest, EveryMonsterPlaysItsMoveAttackAndDeathListsFromThePack) {
    // Sampled in the middle of each 0.1 s frame: the first step shows frame 0, then a
    // half frame, then whole frames.
    auto shown = [&](Monster* m, size_t n) {
        std::vector<std::string> names;
        frames(1, 0.1f);
        names.push_back(m->getSpriteFrameName());
        frames(1, 0.05f);
        while (names.size() < n) {
            frames(1, 0.1f);
            names.push_back(m->getSpriteFrameName());
        }
        return names;
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(testing::Message() << "monster " << int(r.name));
        loadMap(montest::mapOf(r.name));
        Monster* m = Monster::createMonsterWithName(r.name, makeWorld(false), 0);
        pool.emplace_back(m);
        scene->addChild(m, 10);
        m->setTransform(engine::Vec2(600, 300));
        const auto& lists = MonsterFrameName[int(r.name)];
        const auto move = Monster::split(lists[0], '#'), attack = Monster::split(lists[1], '#'),
                   death = Monster::split(lists[2], '#');
        m->playRunAnimation();
        // Two rounds are expected so that the wrap is seen: a list of four frames must show its
        // first again as the fifth sample.
        auto twice = move;
        twice.insert(twice.end(), move.begin(), move.end());
        EXPECT_EQ(shown(m, twice.size()), twice) << "the move frames, for ever";
        m->playAttackAnimation();
        EXPECT_EQ(shown(m, attack.size()), attack);
        // The last sample was taken 0.05 s before the end of the attack, so this step passes the
        // end by another 0.05 s.
        frames(1, 0.1f);  // the attack ends; the run frames start with the next step
        frames(1);
        EXPECT_EQ(m->getSpriteFrameName(), move.front()) << "running again after the attack";
        m->playDeathAnimation();
        EXPECT_EQ(shown(m, death.size()), death);
    }
    EXPECT_EQ(engine::warningCount(engine::WarningKind::MissingFrame), 0);
}

TEST_F(MonsterCatalogueTest, TheSpiderHangsOnItsThread) {
    Monster* spider = spawn(Name::Nhen, engine::Vec2(500, 400));
    engine::Sprite* thread = nullptr;
    for (engine::Node* c : spider->getChildren())
        if (auto* s = dynamic_cast<engine::Sprite*>(c); s && s->getSpriteFrameName() == "to-nhen.png") thread = s;
    ASSERT_NE(thread, nullptr);
    // Looked up only after spawn, which loads the sheets of the spider's map.
    const engine::Size body = engine::FrameCache::instance().findFrame("nhendi1.png")->getOriginalSize();
    EXPECT_EQ(thread->getLocalZOrder(), 9);
    EXPECT_EQ(thread->getAnchorPoint(), engine::Vec2(0.5f, 0));
    // Half the body's frame is the spider's centre. With the anchor at the middle of its lower
    // edge, the thread starts there and its scale of 15 stretches it upwards only.
    EXPECT_EQ(thread->getPosition(), engine::Vec2(body.width / 2, body.height / 2));
    EXPECT_EQ(thread->getScaleY(), 15);
    EXPECT_EQ(thread->getScaleX(), 1);
    // One other flier and one walker, neither of which may have any child at all.
    for (Name other : {Name::Ong, Name::Heo})
        EXPECT_EQ(spawn(other, engine::Vec2(500, 300))->getChildrenCount(), 0u) << int(other);
}

// The markers and the enum share numbers with different meanings: FLY is 2, but as a MonsterKind 2
// is Run, and Fly is 0. Casting one to the other would turn a flier into a walker.
TEST_F(MonsterCatalogueTest, MarkersAreNumberedApartFromKinds) {
    EXPECT_EQ(BOSS, 1);
    EXPECT_EQ(FLY, 2);
    EXPECT_EQ(RUN, 3);
    EXPECT_EQ(MonsterKindArr[10], FLY);
    EXPECT_EQ(int(spawn(Name::Nhen, engine::Vec2(500, 300))->getMonsterKind()), 0);
    EXPECT_EQ(int(spawn(Name::Nhim, engine::Vec2(500, 300))->getMonsterKind()), 2);
}

// A separator ends a piece, and whatever follows the last one counts only if it is not empty. So
// "a##" gives "a" and one empty piece, "#" gives a single empty piece, and an empty text gives
// none.
TEST_F(MonsterCatalogueTest, SplitKeepsInnerEmptyPiecesButNoTrailingOne) {
    using List = std::vector<std::string>;
    struct Case {
        const char* text;
        List pieces;
    };
    const Case cases[] = {
        {"a.png#b.png", {"a.png", "b.png"}},
        {"a.png", {"a.png"}},
        {"", {}},
        {"a##b", {"a", "", "b"}},
        {"a#", {"a"}},
        {"a##", {"a", ""}},
        {"#a", {"", "a"}},
        {"#", {""}},
        {"bossongdie.png#bossongdie.png", {"bossongdie.png", "bossongdie.png"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Monster::split(c.text, '#'), c.pieces) << '"' << c.text << '"';

    // The three-argument form appends to the caller's list without clearing it and returns that
    // same list, hence the entry put in beforehand.
    List list = {"kept"};
    List& out = Monster::split("x#y", '#', list);
    EXPECT_EQ(&out, &list);
    EXPECT_EQ(list, (List{"kept", "x", "y"}));
}

TEST_F(MonsterCatalogueTest, AMissingMoveFrameStillGivesABodyBox2DAccepts) {
    // A level whose sheets were not loaded: the monster has no picture to measure.
    engine::LogCapture log;
    // Created directly because spawn would load the sheets first.
    Monster* m = Monster::createMonsterWithName(Name::Ho, makeWorld(false), 0);
    ASSERT_NE(m, nullptr);
    pool.emplace_back(m);
    EXPECT_GT(engine::warningCount(engine::WarningKind::MissingFrame), 0);
    ASSERT_NE(m->getBody(), nullptr);
    // A box of 0 x 0 has no area from which Box2D could work out a mass, so creation falls back to
    // 32 x 32 pixels, which is one metre square.
    EXPECT_EQ(log.count("Monster 8: move frame \"hodi1.png\" measures 0 x 0, body made 32 x 32"), 1);
    // This world has no stepper, so it is stepped by hand to show that the body also survives
    // simulation.
    world->Step(1.0f / 60, 10, 10);
}

// Gives one monster a full life that changes as much as possible, then checks field by field what
// reset puts back and what it leaves alone.
TEST_F(MonsterCatalogueTest, ReuseRestoresPlayButKeepsTheLastStateMoveAndGravity) {
    Monster* m = spawn(Name::Ho, engine::Vec2(500, 300));
    m->playRunAnimation();
    frames(1);
    // A previous life: it attacked, was hit, died and went back to the pool.
    m->addComponent(engine::Component::create());
    m->getComponents().back()->setName("RunMonsterController");
    m->hitNinja();
    frames(1);
    ASSERT_EQ(m->getLastMonsterStates(), State::Attack);
    // More than the 32 health this monster starts with, so the hit kills.
    m->hitMonster(100);
    m->b2MoveTo(5, engine::Vec2(100, 100));
    // Differs from the 30 set at creation, so that a reset which restored gravity would be
    // noticed.
    m->getBody()->SetGravityScale(7);
    frames(1);  // the death starts: components gone, rotation freed
    ASSERT_FALSE(m->getBody()->IsFixedRotation());
    m->addComponent(engine::Component::create());  // a stale one, as the spawner leaves it
    // The fixture's pool still holds a reference, so the monster outlives its removal from the
    // scene.
    m->removeFromParent();
    m->getBody()->SetEnabled(false);
    m->setVisible(false);
    m->setIsSelected(false);

    // The pool's part, then reset.
    m->getBody()->SetEnabled(true);
    m->setVisible(true);
    m->setIsSelected(true);
    m->reset();
    EXPECT_TRUE(m->getComponents().empty());
    EXPECT_EQ(m->getMonsterStates(), State::Run);
    EXPECT_EQ(m->getHeathIndex(), 32);
    EXPECT_TRUE(m->getBody()->IsEnabled());
    EXPECT_EQ(m->getChildByTag(123), nullptr) << "no hurt splash left";
    // Speed index 6 to the left, where a newly created monster has -12.
    EXPECT_EQ(m->getBody()->GetLinearVelocity(), b2Vec2(-6, 0)) << "its own speed, not the ground's";
    EXPECT_TRUE(m->getBody()->IsFixedRotation());
    EXPECT_EQ(m->getLastMonsterStates(), State::Attack) << "kept from the previous life";
    EXPECT_EQ(m->getMoveState(), Monster::MoveState::Moving) << "kept";
    EXPECT_EQ(m->getBody()->GetGravityScale(), 7) << "kept";
    // Checked while the monster still has no parent, so the scheduling is the work of reset and
    // not of being added to the scene.
    EXPECT_TRUE(engine::Scheduler::instance().isUpdateScheduled(m));

    // Back in play, the spawner starts the move loop and the first update plays it again.
    scene->addChild(m, 10);
    m->setTransform(engine::Vec2(500, 300));
    m->playRunAnimation();
    // The kept last state Attack differs from the state Run, and this update brings the two
    // together.
    frames(1);
    EXPECT_EQ(m->getLastMonsterStates(), State::Run);
    EXPECT_EQ(m->getSpriteFrameName(), "hodi1.png");
}

TEST_F(MonsterCatalogueTest, ReuseOfABossLeavesItsBarAsItWas) {
    Monster* boss = spawn(Name::BossOng, engine::Vec2(500, 300));
    // Takes 1000 from 2500 with no reduction for defence: 1500 of 2500 is the 60 percent expected
    // below.
    boss->hitMonster(1000);
    ASSERT_EQ(boss->getHeathSlider()->getPercent(), 60);
    boss->reset();
    EXPECT_EQ(boss->getHeathIndex(), 2500);
    // Health is full again while the bar still shows the old share, so after a reset the bar does
    // not tell a boss's health.
    EXPECT_EQ(boss->getHeathSlider()->getPercent(), 60);
}
