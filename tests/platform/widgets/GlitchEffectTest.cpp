/*
 * Applies the same effect to the same picture by two routes, from a frame texture and directly in
 * a surface's memory, and requires equal pixels after every frame. Two effect objects with equal
 * settings advance in step, so both must draw the same shifts. The in-place surface gets the
 * original picture back before each pass, because that pass overwrites its own input. Some frame
 * must also differ from the original, since two passes that did nothing would agree as well.
 */
#include "platform/widgets/GlitchEffect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Resources.h"
#include "platform/render/Renderer.h"

namespace fog {
namespace {

constexpr int kWidth = 90;
constexpr int kHeight = 160;

// A picture in which every pixel differs, so that a band moved by one pixel shows.
std::uint32_t Pattern(int x, int y) {
    // Opaque ARGB. With x below 90 and y below 160, x * 2 is at most 178 and y at most 159, so
    // neither spills into the next byte, and red and green together already tell every pixel
    // apart.
    return 0xFF000000u | static_cast<std::uint32_t>(x * 2) << 16 |
           static_cast<std::uint32_t>(y) << 8 | static_cast<std::uint32_t>((x * 7 + y) & 255);
}

// Copies row by row because the pitch may be larger than the width in bytes. The result is packed
// like the source picture, so the two compare directly; the surface must have 32-bit pixels.
std::vector<std::uint32_t> Pixels(const SDL_Surface* s) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    return out;
}

// The headless surface reworks the frame in place; a window copies it from a frame texture.
// Both must leave the same picture, frame after frame (each frame draws new shifts).
TEST(GlitchEffectTest, ThePassInPlaceLeavesThePixelsOfThePassThroughAFrameTexture) {
    Resources::Mount(FOGTALK_RES_DIR);
    struct Case {
        const char* what;
        std::string map;
        float intensity;
    } cases[] = {
        {"random bands", "", 0.6f},
        {"displacement map", "gallery/glitch_map", 0.6f},
        {"shifts wider than the picture", "", 5.0f},
    };
    for (const Case& c : cases) {
        auto viaTexture = Renderer::CreateHeadless(kWidth, kHeight);
        auto inPlace = Renderer::CreateHeadless(kWidth, kHeight);
        ASSERT_NE(viaTexture, nullptr);
        ASSERT_NE(inPlace, nullptr);
        GlitchEffect a, b;
        for (GlitchEffect* g : {&a, &b}) {
            g->SetIntensity(c.intensity);
            g->SetDisplacementMap(c.map);
        }
        std::vector<std::uint32_t> picture;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                picture.push_back(Pattern(x, y));
        SDL_Texture* frame = SDL_CreateTexture(viaTexture->Sdl(), SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_STATIC, kWidth, kHeight);
        SDL_UpdateTexture(frame, nullptr, picture.data(), kWidth * 4);
        int moved = 0;
        for (int f = 0; f < 5; ++f) {
            a.Apply(*viaTexture, frame);
            // SDL batches draw calls, so the surface may not hold the result until the queue is
            // flushed.
            SDL_RenderFlush(viaTexture->Sdl());
            SDL_Surface* s = inPlace->Surface();
            for (int y = 0; y < kHeight; ++y)
                std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch,
                            picture.data() + y * kWidth, kWidth * 4);
            const std::optional<PixelTarget> target = inPlace->Direct();
            ASSERT_TRUE(target.has_value());
            b.ApplyInPlace(*target, kWidth, kHeight, inPlace->PixelsPerUnit());
            const std::vector<std::uint32_t> want = Pixels(viaTexture->Surface());
            EXPECT_EQ(Pixels(s), want) << c.what << ", frame " << f;
            // Adds one for each frame that differs from the source. A single frame may happen to
            // show no shift, so one in five is enough.
            moved += want != picture;
        }
        EXPECT_GT(moved, 0) << c.what << ": no band ever moved";
        SDL_DestroyTexture(frame);
    }
}

}  // namespace
}  // namespace fog
