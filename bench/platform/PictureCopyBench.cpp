// The frames in which the software renderer first shows a large picture drawn slightly scaled,
// as a raster made at a bucket size is: a fresh translucent 646×646 picture in its own pixel
// order shown at 640×640 on a 720×1280 headless surface, and an opaque 457×374 photo at
// 440×360. Each iteration shows a new picture for three frames (the first blends it from its
// copy as it is, the second makes its smooth copy); the counter is the slowest of them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Renderer.h"

namespace fog {
namespace {

void FirstFrames(benchmark::State& state, int side, int height, int shownW, int shownH,
                 bool opaque) {
    std::unique_ptr<Renderer> renderer = Renderer::CreateHeadless(720, 1280);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * height);
    std::uint32_t seed = 7;
    for (std::uint32_t& p : pixels) {
        seed = seed * 1103515245u + 12345u;
        p = opaque ? (seed | 0xFF000000u) : seed;
    }
    constexpr Affine2 kYUp{1, 0, 0, -1, 0, 0};
    double slowest = 0;
    for (auto _ : state) {
        SDL_Texture* t = SDL_CreateTexture(renderer->Sdl(), SDL_PIXELFORMAT_ABGR8888,
                                           SDL_TEXTUREACCESS_STATIC, side, height);
        SDL_UpdateTexture(t, nullptr, pixels.data(), side * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        if (opaque)
            Renderer::MarkOpaque(t);
        const TextureRegion region{
            t, {0, 0, side, height}, {static_cast<float>(side), static_cast<float>(height)}};
        for (int frame = 0; frame < 3; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            renderer->BeginFrame({0.5f, 0.5f, 0.5f, 1});
            renderer->DrawRegion(region, kYUp,
                                 {20, static_cast<float>(-100 - shownH), static_cast<float>(shownW),
                                  static_cast<float>(shownH)},
                                 Color::White());
            renderer->EndFrame();
            slowest = std::max(slowest, std::chrono::duration<double, std::milli>(
                                            std::chrono::steady_clock::now() - start)
                                            .count());
        }
        SDL_DestroyTexture(t);
    }
    state.counters["slowest_frame_ms"] = slowest;
}

void BM_TranslucentPictureFirstFrames(benchmark::State& state) {
    FirstFrames(state, 646, 646, 640, 640, false);
}
void BM_OpaquePhotoFirstFrames(benchmark::State& state) {
    FirstFrames(state, 457, 374, 440, 360, true);
}
BENCHMARK(BM_TranslucentPictureFirstFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpaquePhotoFirstFrames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fog
