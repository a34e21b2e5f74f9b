// The pack's weather, dust and fire as the engine runs them: each description loads
// without a warning and, drawn where the game puts it, looks like what it stands for.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/AssetLocator.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/TextureCache.h"
#include "PackFiles.h"
#include "support/DrawRecorder.h"
#include "support/EngineFixture.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {

// Bounds and mean of the drawn quads' centres. The bounds start inverted so that the first centre
// replaces both ends. With no quads they stay inverted, so a test must check count before it
// trusts the rest.
struct Spread {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, meanX = 0, meanY = 0;
    int count = 0;
};

class ParticlePack : public testenv::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The locator is shared through instance(), so each test sets its own root and search
        // paths, and TearDown resets them again.
        AssetLocator::instance().reset();
        AssetLocator::instance().setRoot(testenv::assetDir());
        AssetLocator::instance().setSearchPaths(packfiles::searchPaths());
        // With the recorder as renderer, drawn quads end up in recorder_.quads, where
        // drawnSpread() reads them.
        Director::getInstance()->setRenderer(&recorder_);
        scene_ = runScene();
    }
    void TearDown() override {
        TextureCache::instance().removeAllTextures();
        AssetLocator::instance().reset();
        EngineTest::TearDown();
    }
    // Where the particles of the last frame were drawn, in design space.
    Spread drawnSpread() {
        // Clearing first leaves only the quads of the single frame run next. That frame also moves
        // the simulation on: after frames(90) the measurement is of frame 91.
        recorder_.clear();
        frames(1);
        Spread s;
        for (const auto& q : recorder_.quads) {
            Vec2 c = q.centre();
            s.minX = std::min(s.minX, c.x);
            s.maxX = std::max(s.maxX, c.x);
            s.minY = std::min(s.minY, c.y);
            s.maxY = std::max(s.maxY, c.y);
            s.meanX += c.x;
            s.meanY += c.y;
            ++s.count;
        }
        // Avoids dividing by zero; an empty frame keeps means of 0.
        if (s.count) {
            s.meanX /= float(s.count);
            s.meanY /= float(s.count);
        }
        return s;
    }
    ParticleSystem* place(const char* file, Vec2 at, int z) {
        ParticleSystem* system = ParticleSystem::create(file);
        EXPECT_FALSE(system->isEmpty()) << file;
        EXPECT_NE(system->getTexture(), nullptr) << file;
        system->setPosition(at);
        scene_->addChild(system, z);
        return system;
    }
    testenv::DrawRecorder recorder_;
    Scene* scene_ = nullptr;
};

TEST_F(ParticlePack, RainFallsOverTheWholeWidthDownAndALittleLeft) {
    place("particle_rain.plist", Vec2(576, 640), 99);
    frames(90);
    Spread s = drawnSpread();
    ASSERT_GT(s.count, 100);
    EXPECT_LT(s.minX, 50);
    EXPECT_GT(s.maxX, 910);
    // The mean must lie below 490, at least 150 under the emitter, since y grows upwards.
    EXPECT_LT(s.meanY, 640 - 150);  // falling
    EXPECT_LT(s.meanX, 576);        // and drifting left
    EXPECT_EQ(warningCountTotal(), 0);
}

TEST_F(ParticlePack, LeavesAreBlownFromRightToLeftAcrossTheScreen) {
    place("LeaveStorm.plist", Vec2(576, 512), 99);
    frames(180);
    Spread s = drawnSpread();
    ASSERT_GT(s.count, 10);
    EXPECT_LT(s.meanX, 576 - 100);
    // A wide spread as well as a shifted mean: a tight clump on the left would pass the first
    // check alone.
    EXPECT_GT(s.maxX - s.minX, 480);
    EXPECT_EQ(warningCountTotal(), 0);
}

TEST_F(ParticlePack, TheJumpDustIsAShortPuffThatRemovesItself) {
    ParticleSystem* dust = place("particle_jump.plist", Vec2(180, 150), 10);
    dust->setOpacity(100);
    dust->setAutoRemoveOnFinish(true);
    EXPECT_GE(dust->getDuration(), 0.3f);
    EXPECT_LE(dust->getDuration(), 0.5f);
    frames(6);
    EXPECT_GT(dust->getParticleCount(), 0);
    // Long enough for the puff to end and detach. After that the test asks the scene, not dust,
    // which may no longer exist.
    frames(240);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_EQ(warningCountTotal(), 0);
}

TEST_F(ParticlePack, TheMenuFireRisesAboveItsEmitter) {
    ParticleSystem* fire = place("Fire.plist", Vec2(700, 480), 1);
    fire->setPositionType(ParticleSystem::PositionType::Grouped);
    fire->setScaleY(1.4f);
    frames(120);
    Spread s = drawnSpread();
    ASSERT_GT(s.count, 10);
    // The highest centre must lie between 560 and 780, measured with the 1.4 vertical stretch
    // applied.
    EXPECT_GT(s.maxY, 480 + 80);
    EXPECT_LT(s.maxY, 480 + 300);
    EXPECT_GT(s.meanY, 480);
    EXPECT_EQ(warningCountTotal(), 0);
}

}  // namespace
