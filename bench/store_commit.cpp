// What the save costs: a frame that writes a dozen profile keys (values, nonces and
// digests), as buying in the shop does.
// - BM_CommitProfileFrame: the frame's part, the end-of-frame commit that hands the writes
//   to the writer thread, frame after frame as fast as they come. Target: worst under
//   0.2 ms. Counters median_ms, p99_ms, worst_ms.
// - BM_ProfileFrameToDisk: the commit and the wait until the writer has it on disk with
//   full durability (what exit and backgrounding wait for). Target: median under 5 ms.
// - BM_CommitEmptyFrame: a frame that writes nothing costs nothing and writes nothing.
// The save goes in the system temporary folder; set TMPDIR to measure another disk.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/SqliteKeyValueStore.h"

namespace {

std::string tempSave() {
    std::string dir = (std::filesystem::temp_directory_path() / "bench-store-XXXXXX").string();
    if (!mkdtemp(dir.data())) std::abort();
    return dir;
}

void writeProfileFrame(engine::KeyValueStore& store, int frame) {
    static const char* const kKeys[] = {"NINJA_MONEY", "NINJA_AMKHI", "NINJA_AMKHI_SELECTED", "NINJA_AMKHI_STAR",
                                        "NINJA_GIAP",  "NINJA_GIAP_SELECTED", "NINJA_SKILL", "NINJA_SKILL_STAR",
                                        "NinjaScore"};
    for (const char* key : kKeys) store.setIntegerForKey(key, frame);
    store.setIntegerForKey("lasdjfsjd", frame * 31 % 1000001);
    store.setStringForKey("wofiwjeflks", "0cc175b9c0f1b6a831c399e2697726" + std::to_string(frame % 100));
    store.setStringForKey("qowiuerknkacns", "900150983cd24fb0d6963f7d28e17f" + std::to_string(frame % 100));
}

void reportTimes(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["worst_ms"] = ms.back();
}

void BM_CommitProfileFrame(benchmark::State& state) {
    const std::string dir = tempSave();
    auto store = engine::SqliteKeyValueStore::open(dir + "/save.db");
    std::vector<double> ms;
    int frame = 0;
    for (auto _ : state) {
        writeProfileFrame(*store, ++frame);
        auto start = std::chrono::steady_clock::now();
        store->commit();
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count() / 1000.0);
        ms.push_back(took.count());
    }
    reportTimes(state, ms);
    store->flush();
    state.counters["transactions"] = store->commitCount();
    store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CommitProfileFrame)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_ProfileFrameToDisk(benchmark::State& state) {
    const std::string dir = tempSave();
    auto store = engine::SqliteKeyValueStore::open(dir + "/save.db");
    std::vector<double> ms;
    int frame = 0;
    for (auto _ : state) {
        writeProfileFrame(*store, ++frame);
        auto start = std::chrono::steady_clock::now();
        store->commit();
        store->flush();
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count() / 1000.0);
        ms.push_back(took.count());
    }
    reportTimes(state, ms);
    store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProfileFrameToDisk)->UseManualTime()->Iterations(500)->Unit(benchmark::kMillisecond);

void BM_CommitEmptyFrame(benchmark::State& state) {
    const std::string dir = tempSave();
    auto store = engine::SqliteKeyValueStore::open(dir + "/save.db");
    writeProfileFrame(*store, 1);
    store->flush();
    for (auto _ : state) store->commit();
    store->flush();
    state.counters["transactions"] = store->commitCount() - 1;
    store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CommitEmptyFrame);

}  // namespace

BENCHMARK_MAIN();
