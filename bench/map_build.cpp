// A level's ground is built inside the loading screen's one-frame build step, together
// with the rest of the scene: read, parse and make the bodies of all five chunks of the
// largest map (target: under 10 ms median), and the streamer's whole set-up beside it.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/io/AssetLocator.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TileMap.h"
#include "game/gameplay/MapManager.h"
#include "game/gameplay/TiledBodyCreator.h"

namespace {

// Map 7 has the widest chunks and the most objects.
constexpr int kLargestMap = 7;

struct Quiet : engine::LogSink {
    void write(const std::string&) override {}
};

void useThePack() {
    engine::AssetLocator::instance().reset();
    engine::AssetLocator::instance().setRoot(BRIGHTFALL_ASSET_DIR);
}

void BM_BuildFiveChunks(benchmark::State& state) {
    useThePack();
    Quiet quiet;
    engine::setLogSink(&quiet);
    size_t bodies = 0;
    for (auto _ : state) {
        auto world = std::make_unique<b2World>(b2Vec2(0, -10));
        engine::Vector<engine::TileMap*> chunks;
        for (int k = 1; k <= 5; ++k) {
            std::string name = engine::formatString("map%d/map%d_%d.tmx", kLargestMap, kLargestMap, k);
            engine::TileMap* map = engine::TileMap::create(name);
            if (!map) {
                state.SkipWithError("a chunk of the pack is missing; build brightfall_assets first");
                break;
            }
            chunks.pushBack(map);
            auto ground = TiledBodyCreator::getInstance()->initCollisionMap(map, world.get(), "ground");
            auto markers = TiledBodyCreator::getInstance()->initCollisionMap(map, world.get(), "endmap");
            bodies = world->GetBodyCount();
            benchmark::DoNotOptimize(ground.size() + markers.size());
        }
        world.reset();
        chunks.clear();
        engine::AutoreleasePool::instance().drain();
    }
    state.counters["bodies"] = double(bodies);
    engine::setLogSink(nullptr);
}
BENCHMARK(BM_BuildFiveChunks)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_CreateMapBodyWithLevel(benchmark::State& state) {
    useThePack();
    Quiet quiet;
    engine::setLogSink(&quiet);
    for (auto _ : state) {
        auto world = std::make_unique<b2World>(b2Vec2(0, -10));
        engine::RefPtr<engine::Node> layer = engine::Node::create();
        MapManager::getInstance()->createMapBodyWithLevel(kLargestMap, world.get(), layer.get());
        MapManager::getInstance()->createCurrentMap();
        MapManager::getInstance()->createNextMap();
        world.reset();
        layer.reset();
        engine::AutoreleasePool::instance().drain();
    }
    engine::setLogSink(nullptr);
}
BENCHMARK(BM_CreateMapBodyWithLevel)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
