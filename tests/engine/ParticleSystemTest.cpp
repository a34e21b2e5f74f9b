/*
 * Checks particle systems from the reading of a description file, through emission and movement,
 * to what is drawn and when a system removes itself. The fixture points the global AssetLocator at
 * the test files and clears it and the texture cache afterwards. A test that needs particles hands
 * a DrawRecorder to the Director before it runs frames; without one, systems keep time but hold no
 * particles. Textured particles arrive in the recorder as quads, plain points as solids. Both
 * lists grow from frame to frame, so a test clears them before the frame it wants to look at.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/io/AssetLocator.h"
#include "engine/io/PropertyList.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"
#include "support/DrawRecorder.h"
#include "support/EngineFixture.h"
#include "support/SheetWriter.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {

class ParticleSystemTest : public testenv::EngineTest {
protected:
    // The locator is shared by the whole process, so it is reset before the root and search path
    // are set; paths left from elsewhere could otherwise find a different file of the same name.
    void SetUp() override {
        EngineTest::SetUp();
        AssetLocator::instance().reset();
        AssetLocator::instance().setRoot(testenv::fixtureDir());
        AssetLocator::instance().addSearchPath("particles");
    }
    // Undoes this class's own setup first and the base's last, the reverse of SetUp.
    void TearDown() override {
        TextureCache::instance().removeAllTextures();
        AssetLocator::instance().reset();
        EngineTest::TearDown();
    }
    // Particles move only while something can draw them.
    void drawInto(testenv::DrawRecorder& recorder) { Director::getInstance()->setRenderer(&recorder); }

    // A still, long-lived emitter of one particle per frame, for following moves.
    static ParticleDescription stillPoints() {
        ParticleDescription d;
        d.maxParticles = 100;
        d.lifespan = 10;
        // 59 / 60 is about 0.98 of a particle per frame, just short of one, so the tests run at
        // least two frames before they look for a particle.
        d.emissionRate = 59;  // one particle per 1/60 s frame, the first after one frame
        d.startSize = 4;
        return d;
    }
};

TEST_F(ParticleSystemTest, ReadsEveryEmitterSettingOfItsDescription) {
    ParticleSystem* rain = ParticleSystem::create("rain.plist");
    ASSERT_FALSE(rain->isEmpty());
    const ParticleDescription& d = rain->getDescription();
    EXPECT_EQ(d.maxParticles, 400);
    EXPECT_EQ(rain->getTotalParticles(), 400);
    // A negative duration means that emission does not end.
    EXPECT_LT(rain->getDuration(), 0);
    EXPECT_EQ(rain->getPosition(), Vec2(480, 640));  // the source is the node's position
    EXPECT_EQ(d.sourcePositionVariance, Vec2(600, 0));
    EXPECT_FLOAT_EQ(d.angle, 250);
    EXPECT_FLOAT_EQ(d.speed, 500);
    EXPECT_FLOAT_EQ(d.speedVariance, 50);
    EXPECT_EQ(d.gravity, Vec2(-20, -100));
    EXPECT_FLOAT_EQ(d.lifespan, 1.5f);
    EXPECT_FLOAT_EQ(d.startSize, 6);
    EXPECT_FLOAT_EQ(d.finishSize, ParticleDescription::kSizeOfStart);
    EXPECT_FLOAT_EQ(d.startColor.g, 0.8f);
    EXPECT_FLOAT_EQ(d.finishColor.a, 0.4f);
    EXPECT_FLOAT_EQ(d.startColorVariance.a, 0.1f);
    // This is the file's own rate. The fallback used for the burst below would give 400 / 1.5,
    // about 267.
    EXPECT_FLOAT_EQ(rain->getEmissionRate(), 200);
    EXPECT_FALSE(d.isAdditive());
    EXPECT_EQ(rain->getPositionType(), ParticleSystem::PositionType::Free);
    EXPECT_EQ(rain->getAnchorPoint(), Vec2(0.5f, 0.5f));
    ASSERT_NE(rain->getTexture(), nullptr);  // found beside its description
    // The width identifies the picture, so a different texture would not pass for the one beside
    // the description.
    EXPECT_EQ(rain->getTexture()->getPixelsWide(), 3);

    ParticleSystem* burst = ParticleSystem::create("burst.plist");
    EXPECT_FLOAT_EQ(burst->getDuration(), 0.3f);
    EXPECT_FLOAT_EQ(burst->getEmissionRate(), 40);  // maxParticles / lifespan when not given
    EXPECT_EQ(burst->getPositionType(), ParticleSystem::PositionType::Grouped);
    EXPECT_TRUE(burst->getDescription().isAdditive());
    EXPECT_EQ(burst->getTexture(), nullptr);  // plain points

    ParticleSystem* embedded = ParticleSystem::create("embedded.plist");
    ASSERT_NE(embedded->getTexture(), nullptr);  // the named file is absent, the data stands in
    EXPECT_EQ(embedded->getTexture()->getPixelsHigh(), 2);
    // Covers all three files: neither a description without a texture nor a missing picture with
    // embedded data to replace it counts as a problem.
    EXPECT_EQ(warningCountTotal(), 0);
}

// The XML itself parses in these cases, so the refusal has to come from readParticleDescription,
// and its reason must name the setting or the fault. The second case has the key with text in
// place of a number, and the third a real that parses as nan and is still turned down.
TEST_F(ParticleSystemTest, ABadDescriptionIsRefusedWithItsReason) {
    struct Case {
        const char* xml;
        const char* reason;
    } cases[] = {
        {"<dict><key>duration</key><real>1</real></dict>", "no maxParticles"},
        {"<dict><key>maxParticles</key><string>many</string></dict>", "maxParticles"},
        {"<dict><key>maxParticles</key><integer>5</integer><key>speed</key><real>nan</real></dict>", "speed"},
        {"<dict><key>maxParticles</key><integer>5</integer><key>emitterType</key><integer>7</integer></dict>",
         "emitterType"},
        {"<dict><key>maxParticles</key><integer>-3</integer></dict>", "negative"},
    };
    for (const Case& c : cases) {
        Value root = parsePropertyList(std::string("<plist>") + c.xml + "</plist>", "case");
        ParticleDescription d;
        std::string why;
        EXPECT_FALSE(readParticleDescription(root.asValueMap(), d, why)) << c.xml;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

// Two degrees of failure: without a usable description the system is empty, while a bad texture
// alone costs only the texture. In both, create returns a node, so callers need no null check for
// a bad file.
TEST_F(ParticleSystemTest, AMissingOrBrokenDescriptionGivesAnEmptyNodeAndOneWarning) {
    struct Case {
        const char* file;
        WarningKind kind;
        bool empty;
    } cases[] = {
        {"nosuch.plist", WarningKind::MissingFile, true},
        {"truncated.plist", WarningKind::MalformedAsset, true},
        {"notdescription.plist", WarningKind::MalformedAsset, true},
        {"missingtexture.plist", WarningKind::MissingFile, false},     // drawn as plain points
        {"climbingtexture.plist", WarningKind::MalformedAsset, false},  // never opened
    };
    for (const Case& c : cases) {
        // Counts start afresh for each file. Together, one warning of the expected kind and one in
        // total rule out a second warning of another kind.
        resetWarningCounts();
        // Must exist before create, as the warning is logged during that call.
        LogCapture capture;
        ParticleSystem* system = ParticleSystem::create(c.file);
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->isEmpty(), c.empty) << c.file;
        EXPECT_EQ(system->getTexture(), nullptr) << c.file;
        EXPECT_EQ(warningCount(c.kind), 1) << c.file;
        EXPECT_EQ(warningCountTotal(), 1) << c.file;
        EXPECT_EQ(capture.lines().size(), 1u) << c.file;
    }
}

TEST_F(ParticleSystemTest, ADescriptionFileIsReadOnceUntilItChanges) {
    const std::string dir = testenv::makeTempDir("particles");
    const std::string file = dir + "/dust.plist";
    auto write = [&](int maxParticles) {
        testenv::writeText(file, "<plist><dict><key>maxParticles</key><integer>" + std::to_string(maxParticles) +
                                     "</integer><key>particleLifespan</key><real>1</real></dict></plist>");
    };
    write(20);
    // The tests compare differences from this value, because the counter may already include reads
    // made by other tests.
    const long before = particleDescriptionFileReads();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ParticleSystem::create(file)->getTotalParticles(), 20);
    EXPECT_EQ(particleDescriptionFileReads() - before, 1);

    // Written again (a longer file): read again, once.
    write(300);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ParticleSystem::create(file)->getTotalParticles(), 300);
    EXPECT_EQ(particleDescriptionFileReads() - before, 2);

    // A bad file warns at every system made from it, as it is read each time.
    testenv::writeText(file, "<plist><dict><key>duration</key><real>1</real></dict></plist>");
    // The description has lost its maxParticles, so the 300 read before must not be served again;
    // both systems have to come out empty.
    resetWarningCounts();
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(ParticleSystem::create(file)->isEmpty());
    EXPECT_EQ(warningCount(WarningKind::MalformedAsset), 2);
}

// No renderer is set here. With no particles to wait for, a system asked to remove itself goes as
// soon as its emission time is over, unlike the drawn one further down, which stays until its last
// particle is gone.
TEST_F(ParticleSystemTest, HeadlessASystemHoldsNoParticlesButStillFinishes) {
    Scene* scene = runScene();
    ParticleSystem* rain = ParticleSystem::create("rain.plist");
    ParticleSystem* kept = ParticleSystem::create("burst.plist");
    ParticleSystem* dust = ParticleSystem::create("burst.plist");
    dust->setAutoRemoveOnFinish(true);
    scene->addChild(rain);
    scene->addChild(kept);
    scene->addChild(dust);
    frames(12);  // 0.2 s
    EXPECT_EQ(scene->getChildrenCount(), 3u);
    EXPECT_TRUE(dust->isActive());
    frames(12);  // 0.4 s: past the puff's 0.3 s
    EXPECT_EQ(scene->getChildrenCount(), 2u);  // the dust removed itself
    EXPECT_FALSE(kept->isActive());            // finished, but nobody asked it to go
    EXPECT_TRUE(rain->isActive());             // endless
    EXPECT_EQ(rain->getParticleCount(), 0);
    EXPECT_EQ(kept->getParticleCount(), 0);

    // Adding it brings the scene to three children, so the count of two below shows that it has
    // removed itself.
    ParticleSystem* broken = ParticleSystem::create("nosuch.plist");
    broken->setAutoRemoveOnFinish(true);
    scene->addChild(broken);
    frames(2);
    EXPECT_EQ(scene->getChildrenCount(), 2u);  // an empty system is finished from the start
}

TEST_F(ParticleSystemTest, RainFallsDownAndALittleLeftWhenDrawn) {
    testenv::DrawRecorder recorder;
    drawInto(recorder);
    Scene* scene = runScene();
    ParticleSystem* rain = ParticleSystem::create("rain.plist");
    // Moves the source from the 480 given in the file to 576, the value that the drift below is
    // measured from.
    rain->setPosition(576, 640);
    scene->addChild(rain, 99);
    frames(60);
    // 200 per second for a second; none has lived out its 1.3 s or more yet.
    EXPECT_NEAR(rain->getParticleCount(), 200, 2);
    // Drops the quads of the first 60 frames, so that the next frame alone is measured and quads
    // can be matched one to one with living particles.
    recorder.clear();
    frames(1);
    ASSERT_EQ(int(recorder.quads.size()), rain->getParticleCount());
    float minX = 1e9f, maxX = -1e9f, sumX = 0, sumY = 0;
    for (const auto& q : recorder.quads) {
        Vec2 c = q.centre();
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        sumX += c.x;
        sumY += c.y;
        // The green 204 is the description's 0.8 x 255. The check covers particles of different
        // ages, so the colour must not shift as they live.
        EXPECT_EQ(q.quad.color, Color3B(179, 204, 255));
        EXPECT_EQ(q.quad.texture, rain->getTexture());
    }
    float n = float(recorder.quads.size());
    // At 500 px per second and 250 degrees a particle falls about 470 px and drifts about 171 px
    // left in a second. Ages average about half a second, so the means lie near 235 px down and 85
    // px left even before gravity, well beyond the margins of 100 and 20.
    EXPECT_LT(sumY / n, 640 - 100);    // fallen well below the top edge
    EXPECT_LT(sumX / n, 576 - 20);     // and drifted left
    EXPECT_GT(maxX - minX, 900);       // across the whole screen width
}

TEST_F(ParticleSystemTest, AFinishedSystemRemovesItselfOnceItsLastParticleIsGone) {
    testenv::DrawRecorder recorder;
    drawInto(recorder);
    Scene* scene = runScene();
    ParticleSystem* dust = ParticleSystem::create("burst.plist");
    dust->setAutoRemoveOnFinish(true);
    dust->setOpacity(100);
    scene->addChild(dust, 10);
    frames(20);  // 0.33 s: emission over, the puff still in the air
    EXPECT_FALSE(dust->isActive());
    // 40 per second for 0.3 s makes about 12 particles; the bounds leave room for rounding at the
    // frame steps.
    EXPECT_GT(dust->getParticleCount(), 8);
    EXPECT_LE(dust->getParticleCount(), 20);
    // Inactive means that emission is over, not that the node may go: it remains in the scene
    // while particles are alive.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    recorder.clear();
    frames(1);
    ASSERT_FALSE(recorder.solids.empty());  // no texture: plain points
    for (const auto& s : recorder.solids) EXPECT_LE(s.opacity, 100);  // the node's opacity scales them
    frames(30);  // 0.5 s more: every particle has lived out its life
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Particle variance must come from a source of its own. If it used the game's generators, the
// number of particles drawn would change the results of game code that uses them.
TEST_F(ParticleSystemTest, ParticlesNeverDrawFromTheGamesGenerators) {
    testenv::DrawRecorder recorder;
    drawInto(recorder);
    int uniformDraws = 0;
    // Stands in for the game's integer source and counts its calls, so even one draw by a particle
    // would show.
    setRandomIntSource([&](int min, int) {
        ++uniformDraws;
        return min;
    });
    resetSystemRand();
    uint64_t before = systemRandState();
    Scene* scene = runScene();
    scene->addChild(ParticleSystem::create("rain.plist"));
    scene->addChild(ParticleSystem::create("burst.plist"));
    frames(90);
    // Proves that plenty of particles were made; with none, the two checks below would pass
    // without testing anything. The recorder is not cleared, so this is the sum over 90 frames.
    EXPECT_GT(recorder.quads.size(), 1000u);
    EXPECT_EQ(systemRandState(), before);
    EXPECT_EQ(uniformDraws, 0);
    // The source above holds a reference to the local uniformDraws, so it must be removed before
    // the test returns.
    setRandomIntSource({});
}

TEST_F(ParticleSystemTest, PositionTypesDecideWhatParticlesFollow) {
    testenv::DrawRecorder recorder;
    drawInto(recorder);
    Scene* scene = runScene();
    // The particle is born at (200, 300). Free keeps it there in the world. Relative keeps it in
    // the parent's space, so it ignores the node's move but rises by 50 with the parent. Grouped
    // keeps it in the node's space, so it follows both moves.
    struct Case {
        ParticleSystem::PositionType type;
        Vec2 afterNodeMove;    // where the first particle is drawn after the node moves by +100 x
        Vec2 afterParentMove;  // and after the parent also moves by +50 y
    } cases[] = {
        {ParticleSystem::PositionType::Free, Vec2(200, 300), Vec2(200, 300)},
        {ParticleSystem::PositionType::Relative, Vec2(200, 300), Vec2(200, 350)},
        {ParticleSystem::PositionType::Grouped, Vec2(300, 300), Vec2(300, 350)},
    };
    for (const Case& c : cases) {
        Node* parent = Node::create();
        scene->addChild(parent);
        ParticleSystem* system = ParticleSystem::createWithDescription(stillPoints(), nullptr);
        system->setPositionType(c.type);
        // Set before any frame runs, so that the first particle is born here and not at the
        // origin.
        system->setPosition(200, 300);
        parent->addChild(system);
        frames(2);
        ASSERT_GE(system->getParticleCount(), 1);
        system->setPositionX(300);
        recorder.clear();
        frames(1);
        ASSERT_FALSE(recorder.solids.empty());
        // The first solid is the oldest particle. Later ones may already have been born at the
        // moved node and would not tell the types apart.
        EXPECT_EQ(recorder.solids[0].centre(), c.afterNodeMove) << int(c.type);
        parent->setPositionY(50);
        recorder.clear();
        frames(1);
        EXPECT_EQ(recorder.solids[0].centre(), c.afterParentMove) << int(c.type);
        // Takes this case's system out of the scene; otherwise its particles would be drawn first
        // in the next case and be found at index 0.
        parent->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, FreeParticlesStayDrawnAfterTheirSystemLeavesTheView) {
    testenv::DrawRecorder recorder;
    recorder.view = Rect(0, 0, 960, 640);
    drawInto(recorder);
    Scene* scene = runScene();
    ParticleSystem* system = ParticleSystem::createWithDescription(stillPoints(), nullptr);
    system->setPosition(200, 300);
    scene->addChild(system);
    frames(2);
    ASSERT_GE(system->getParticleCount(), 1);
    // The node goes far to the left, but its particle stays at (200, 300) inside the view.
    // Skipping the system by the node's place alone would lose a particle that should be seen.
    system->setPosition(-5000, 300);
    recorder.clear();
    frames(1);
    ASSERT_FALSE(recorder.solids.empty());
    EXPECT_EQ(recorder.solids[0].centre(), Vec2(200, 300));
}

TEST_F(ParticleSystemTest, TheNodesScaleAppliesToItsParticles) {
    testenv::DrawRecorder recorder;
    drawInto(recorder);
    Scene* scene = runScene();
    ParticleSystem* fire = ParticleSystem::createWithDescription(stillPoints(), nullptr);
    fire->setPositionType(ParticleSystem::PositionType::Grouped);
    fire->setPosition(700, 480);
    fire->setScaleY(1.4f);
    scene->addChild(fire, 1);
    frames(3);
    ASSERT_FALSE(recorder.solids.empty());
    const auto& s = recorder.solids.back();
    // The rect keeps the start size of 4 and the scale sits in the transform, where d scales y and
    // a scales x. The point is thus drawn 4 wide and 4 x 1.4 = 5.6 high; a scaled rect as well
    // would apply the scale twice.
    EXPECT_EQ(s.rect.size, Size(4, 4));
    EXPECT_FLOAT_EQ(s.transform.d, 1.4f);
    EXPECT_FLOAT_EQ(s.transform.a, 1.0f);
}

}  // namespace
