// One 960 x 640 frame of 300 rotated sprites (32 to 96 pixels, one sheet, half of them
// see-through), drawn by the software canvas and by the accelerated path. Each iteration
// is one frame: the tree's visit, the geometry, and for the accelerated path a one-pixel
// read-back so the GPU work is finished inside the timing, then the present. The counter
// median_ms is the median frame; the target is under 3 ms on the accelerated path, a fifth of
// the 60 Hz budget. The accelerated path uses SDL_VIDEODRIVER (offscreen, that is GL via
// EGL, when unset) and is skipped when no accelerated renderer exists.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include <SDL.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture.h"

namespace {

using namespace engine;

// A 256 x 256 sheet with four pictures of 32, 48, 64 and 96 pixels, each with a
// see-through rim, and 300 sprites of them spread over the design space.
struct SpriteField {
    RefPtr<Node> root;
    std::vector<Sprite*> sprites;

    SpriteField() {
        Image img;
        img.width = img.height = 256;
        img.rgba.resize(256 * 256 * 4);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                uint8_t* p = &img.rgba[size_t(y * 256 + x) * 4];
                p[0] = uint8_t(x);
                p[1] = uint8_t(y);
                p[2] = uint8_t(x ^ y);
                p[3] = (x % 100 < 4 || y % 100 < 4) ? 60 : 255;
            }
        Texture* texture = Texture::createFromImage(img, "bench-sheet");
        const Rect frames[] = {{0, 0, 32, 32}, {40, 0, 48, 48}, {96, 0, 64, 64}, {0, 100, 96, 96}};
        root = Node::create();
        unsigned seed = 12345;
        auto next = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 16) % unsigned(n));
        };
        for (int i = 0; i < 300; ++i) {
            const Rect& r = frames[i % 4];
            auto* frame = SpriteFrame::create(texture, r, false, Vec2(), r.size);
            Sprite* s = Sprite::createWithSpriteFrame(frame);
            s->setPosition(float(next(960)), float(next(640)));
            s->setRotation(float(next(360)));
            s->setScale(0.75f + float(next(50)) / 100.0f);
            if (i % 2) s->setOpacity(160);
            root->addChild(s);
            sprites.push_back(s);
        }
        texture->release();
        AutoreleasePool::instance().drain();
    }
    void turn() {
        for (Sprite* s : sprites) s->setRotation(s->getRotation() + 1.5f);
    }
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Runs the frames, timing each one by hand; frame() draws and finishes one frame.
template <typename Frame>
void timeFrames(benchmark::State& state, SpriteField& field, Frame frame) {
    std::vector<double> ms;
    for (auto _ : state) {
        field.turn();
        auto t0 = std::chrono::steady_clock::now();
        frame();
        auto t1 = std::chrono::steady_clock::now();
        double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000);
    }
    state.counters["median_ms"] = median(ms);
}

void BM_SoftwareCanvas(benchmark::State& state) {
    SpriteField field;
    auto canvas = SoftwareCanvas::create(960, 640);
    if (!canvas) {
        state.SkipWithError("no software canvas");
        return;
    }
    timeFrames(state, field, [&] {
        field.root->visit(canvas->renderer(), AffineTransform::IDENTITY);
        canvas->renderer().finishFrame();
    });
}
BENCHMARK(BM_SoftwareCanvas)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Accelerated(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 960, 640, SDL_WINDOW_HIDDEN);
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!sdl) {
        state.SkipWithError("no accelerated renderer here");
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    {
        SpriteField field;
        SdlRenderer renderer(sdl);
        state.SetLabel(renderer.driverName() + " on " + SDL_GetCurrentVideoDriver());
        uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        timeFrames(state, field, [&] {
            field.root->visit(renderer, AffineTransform::IDENTITY);
            renderer.finishFrame();
            // Without a read-back the GPU work is only queued and the timing means nothing.
            SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
            SDL_RenderPresent(sdl);
        });
        field.root->removeAllChildren();
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_Accelerated)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
