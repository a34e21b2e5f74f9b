// Sheet loading costs: reading a texture's size from its headers (what every headless
// scene change pays) against decoding its pixels (what the first draw pays).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/AssetLocator.h"
#include "engine/io/Image.h"
#include "engine/scene/FrameCache.h"
#include "engine/scene/TextureCache.h"

namespace {

// Writes the low byte first whatever the host's byte order: 0x03525650 goes out as 50 56 52 03.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// A 1024 x 1024 RGBA8888 .pvr.ccz with a busy pattern, so that zlib has real work.
std::vector<uint8_t> makeCcz(int side) {
    std::vector<uint8_t> pvr;
    for (uint32_t v : {0x03525650u, 0u, 0x61626772u, 0x08080808u, 0u, 0u, uint32_t(side), uint32_t(side), 1u, 1u,
                       1u, 1u, 0u})
        put32(pvr, v);
    // The product wraps modulo 2^32 and the shift of 0 to 6 bits changes from pixel to pixel.
    for (int i = 0; i < side * side; ++i) put32(pvr, uint32_t(i * 2654435761u) >> (i % 7));
    // compressBound gives the worst-case size to allocate; compress2 then overwrites packed with
    // the real size, which is why out is resized again below.
    uLongf packed = compressBound(uLong(pvr.size()));
    std::vector<uint8_t> out(16 + packed);
    compress2(out.data() + 16, &packed, pvr.data(), uLong(pvr.size()), 6);
    out.resize(16 + packed);
    const uint8_t head[12] = {'C', 'C', 'Z', '!', 0, 0, 0, 2, 0, 0, 0, 0};
    std::copy(head, head + 12, out.begin());
    // The unpacked size goes in bytes 12 to 15 high byte first, the opposite of put32. For side
    // 1024 it is 52 + 4194304 = 0x00400034, stored as 00 40 00 34.
    for (int i = 0; i < 4; ++i) out[size_t(12 + i)] = uint8_t(pvr.size() >> (24 - 8 * i));
    return out;
}

struct Fixture {
    std::string dir;
    Fixture() {
        dir = (std::filesystem::temp_directory_path() / "bench-image-decode").string();
        std::filesystem::create_directories(dir);
        auto bytes = makeCcz(1024);
        // The temporary stream closes at the end of the statement, so the data is flushed before a
        // benchmark opens the file.
        std::ofstream(dir + "/Big.pvr.ccz", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        std::string xml = "<plist><dict><key>frames</key><dict>";
        // Frames lie on a 10 x 10 grid, 100 pixels apart: f37 starts at (700,300), and the last
        // one ends at 990, inside the 1024 texture.
        for (int i = 0; i < 100; ++i)
            xml += "<key>f" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" +
                   std::to_string((i % 10) * 100) + "," + std::to_string((i / 10) * 100) +
                   "},{90,90}}</string></dict>";
        xml += "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
               "<key>textureFileName</key><string>Big.pvr.ccz</string></dict></dict></plist>";
        std::ofstream(dir + "/Big.plist") << xml;
        engine::AssetLocator::instance().setRoot(dir);
    }
    ~Fixture() { std::filesystem::remove_all(dir); }
};

Fixture& fixture() {
    // Built on the first call and shared by the benchmarks; its destructor deletes the folder at
    // program exit.
    static Fixture f;
    return f;
}

void BM_ReadCczSize(benchmark::State& state) {
    std::string path = fixture().dir + "/Big.pvr.ccz";
    for (auto _ : state) {
        int w = 0, h = 0;
        benchmark::DoNotOptimize(engine::readImageSize(path, w, h));
    }
}
BENCHMARK(BM_ReadCczSize);

void BM_DecodeCcz1024(benchmark::State& state) {
    std::string path = fixture().dir + "/Big.pvr.ccz";
    for (auto _ : state) benchmark::DoNotOptimize(engine::decodeImage(path).rgba.data());
    // Counts decoded bytes, not packed ones. The cast comes first because 512 iterations of 4 MiB
    // would already overflow a 32-bit int.
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 1024 * 4);
}
BENCHMARK(BM_DecodeCcz1024)->Unit(benchmark::kMillisecond);

void BM_AddAndRemoveSheet100Frames(benchmark::State& state) {
    // Called only for its effect, so the files and the asset root exist before timing starts.
    fixture();
    for (auto _ : state) {
        engine::FrameCache::instance().addSheet("Big.plist");
        engine::FrameCache::instance().removeSheet("Big.plist");
        // The texture is dropped along with the sheet so that the next iteration does not find it
        // cached.
        engine::TextureCache::instance().removeTextureForKey("Big.pvr.ccz");
        engine::AutoreleasePool::instance().drain();
    }
}
BENCHMARK(BM_AddAndRemoveSheet100Frames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
