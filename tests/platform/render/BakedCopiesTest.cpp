#include "platform/render/BakedCopies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/text/PixelBlend.h"

namespace fog {
namespace {

// Local units to pixels with y up, so that a local rect at (x, -y - h) covers pixels from (x, y).
constexpr Affine2 kYUp{1, 0, 0, -1, 0, 0};
constexpr int kSize = 64;

class BakedCopiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_renderer = Renderer::CreateHeadless(kSize, kSize);
        ASSERT_NE(m_renderer, nullptr);
        ASSERT_NE(m_renderer->Baked(), nullptr);
    }
    // A half-transparent gradient, so that scaling, fading and flipping all show.
    SDL_Texture* Gradient(int access = SDL_TEXTUREACCESS_STATIC, std::uint32_t rgb = 0,
                          std::uint32_t alpha = 0xC0000000u) {
        std::vector<std::uint32_t> px(32 * 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                px[y * 32 + x] = rgb ? (alpha | rgb)
                                     : alpha | static_cast<std::uint32_t>(x * 8) << 16 |
                                           static_cast<std::uint32_t>(y * 8) << 8 | 0x40;
        SDL_Texture* t =
            SDL_CreateTexture(m_renderer->Sdl(), SDL_PIXELFORMAT_ARGB8888, access, 32, 32);
        SDL_UpdateTexture(t, nullptr, px.data(), 32 * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    }
    // One frame over grey with the picture at (4, 4) in a w × h rectangle.
    std::vector<std::uint32_t> Frame(SDL_Texture* t, float w, float h, Color color,
                                     bool flipX = false) {
        m_renderer->BeginFrame({0.5f, 0.5f, 0.5f, 1});
        const TextureRegion region{t, {0, 0, 32, 32}, {32, 32}};
        const Affine2 m = flipX ? Affine2{-1, 0, 0, -1, 2 * 4 + w, 0} : kYUp;
        m_renderer->DrawRegion(region, m, {4, -4 - h, w, h}, color);
        return Pixels();
    }
    std::vector<std::uint32_t> Pixels() const {
        const SDL_Surface* s = m_renderer->Surface();
        std::vector<std::uint32_t> out;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                out.push_back(reinterpret_cast<const std::uint32_t*>(
                    static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch)[x]);
        return out;
    }
    static int MaxDifference(const std::vector<std::uint32_t>& a,
                             const std::vector<std::uint32_t>& b) {
        int worst = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            for (int shift : {0, 8, 16})
                worst = std::max(worst, std::abs(static_cast<int>((a[i] >> shift) & 255) -
                                                 static_cast<int>((b[i] >> shift) & 255)));
        return worst;
    }
    int Made() const { return m_renderer->Baked()->CopiesMade(); }

    std::unique_ptr<Renderer> m_renderer;
};

// A picture drawn the same way in two frames running is copied once, and the copy is used from
// then on; every frame shows about the same pixels (a smooth scale may differ from the nearest
// pixel by a step of the gradient, and blending in memory from SDL's by a level of rounding).
// On the headless surface a picture drawn as it is is copied when first drawn, and one scaled
// or faded (or opaque and scaled) shows from that copy until its own is made.
TEST_F(BakedCopiesTest, APictureDrawnTheSameWayAgainIsCopiedOnceAndLooksTheSame) {
    struct Case {
        const char* what;
        float w, h;
        Color color;
        bool flipX;
        int tolerance;
        int made[3];  // copies made by the end of each frame
        bool opaque = false;
    } cases[] = {
        {"scaled down", 29, 27, Color::White(), false, 10, {1, 2, 2}},
        {"scaled up", 50, 41, Color::White(), false, 10, {1, 2, 2}},
        {"faded", 32, 32, {1, 1, 1, 0.4f}, false, 2, {1, 2, 2}},
        {"scaled and faded", 50, 41, {1, 1, 1, 0.4f}, false, 10, {1, 2, 2}},
        {"tinted", 32, 32, {0.5f, 1, 0.25f, 1}, false, 2, {0, 1, 1}},
        {"flipped", 32, 32, Color::White(), true, 2, {0, 1, 1}},
        {"as it is", 32, 32, Color::White(), false, 0, {1, 1, 1}},
        {"opaque, scaled down", 29, 27, Color::White(), false, 10, {1, 2, 2}, true},
    };
    for (const Case& c : cases) {
        // A picture of its own: no copy of another case serves.
        SDL_Texture* t =
            Gradient(SDL_TEXTUREACCESS_STATIC, 0, c.opaque ? 0xFF000000u : 0xC0000000u);
        if (c.opaque)
            Renderer::MarkOpaque(t);
        const int before = Made();
        std::vector<std::vector<std::uint32_t>> frames;
        for (int f = 0; f < 3; ++f) {
            frames.push_back(Frame(t, c.w, c.h, c.color, c.flipX));
            EXPECT_EQ(Made(), before + c.made[f]) << c.what << ", frame " << f;
        }
        EXPECT_LE(MaxDifference(frames[0], frames[1]), c.tolerance) << c.what;
        EXPECT_EQ(frames[1], frames[2]) << c.what;
        SDL_DestroyTexture(t);
    }
}

TEST_F(BakedCopiesTest, ChangingSizesAndTexturesThatChangeAreNeverCopied) {
    SDL_Texture* t = Gradient();
    // A size tween: only the frame that shows the picture at its own size (32) copies it.
    for (int i = 0; i < 20; ++i)
        Frame(t, 20.0f + i, 20.0f + i, Color::White());
    EXPECT_EQ(Made(), 1);
    SDL_Texture* streaming = Gradient(SDL_TEXTUREACCESS_STREAMING);
    for (int i = 0; i < 3; ++i)
        Frame(streaming, 20, 20, Color::White());
    EXPECT_EQ(Made(), 1);
    // A fade tween blends every step from the one copy of the picture as it is.
    SDL_Texture* fading = Gradient();
    for (int i = 1; i <= 10; ++i)
        Frame(fading, 32, 32, {1, 1, 1, i / 10.0f});
    EXPECT_EQ(Made(), 2);
    SDL_DestroyTexture(fading);
    // Nor is an opaque picture drawn as it is: the renderer copies it as fast.
    Renderer::MarkOpaque(t);
    for (int i = 0; i < 3; ++i)
        Frame(t, 32, 32, Color::White());
    EXPECT_EQ(Made(), 2);
    SDL_DestroyTexture(t);
    SDL_DestroyTexture(streaming);
}

// A scaled picture larger than what a frame may copy is still copied, in a frame of its own, so
// that a big translucent picture does not stay on the slow path for as long as it shows; the
// copies as they are, which cost a part of it, all come in the first frame.
TEST_F(BakedCopiesTest, PicturesLargerThanAFramesAllowanceAreCopiedOneAFrame) {
    const int side = 16 + static_cast<int>(std::sqrt(BakedCopies::kPixelsPerFrame));
    const float shown = static_cast<float>(side - 4);  // scaled a little, as a raster is
    std::vector<std::uint32_t> px(static_cast<std::size_t>(side) * side, 0xC0406080u);
    SDL_Texture* big[2];
    for (SDL_Texture*& t : big) {
        t = SDL_CreateTexture(m_renderer->Sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                              side, side);
        SDL_UpdateTexture(t, nullptr, px.data(), side * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    const Rect at{0, -shown, shown, shown};
    const int made[] = {2, 3, 4, 4};
    std::vector<std::uint32_t> first;
    for (int frame = 0; frame < 4; ++frame) {
        m_renderer->BeginFrame({0.5f, 0.5f, 0.5f, 1});
        for (SDL_Texture* t : big) {
            const TextureRegion region{
                t, {0, 0, side, side}, {static_cast<float>(side), static_cast<float>(side)}};
            m_renderer->DrawRegion(region, kYUp, at, Color::White());
        }
        EXPECT_EQ(Made(), made[frame]) << "frame " << frame;
        const SDL_Surface* s = m_renderer->Surface();
        const std::vector<std::uint32_t> pixels(
            static_cast<const std::uint32_t*>(s->pixels),
            static_cast<const std::uint32_t*>(s->pixels) + kSize * kSize);
        if (frame == 0)
            first = pixels;
        EXPECT_LE(MaxDifference(first, pixels), 2) << "frame " << frame;
    }
    for (SDL_Texture* t : big)
        SDL_DestroyTexture(t);
}

// A scaled copy is scaled from the picture's copy as it is when that is at hand, and must show
// exactly the pixels SDL's own smooth scaling of the picture gives, wherever in its texture
// the picture lies and whichever way it is scaled.
TEST_F(BakedCopiesTest, AScaledCopyShowsExactlyWhatSdlScalesThePictureTo) {
    constexpr int kTw = 48, kTh = 40;
    std::vector<std::uint32_t> noise(kTw * kTh);
    std::uint32_t seed = 12345;
    for (std::uint32_t& p : noise) {
        seed = seed * 1103515245u + 12345u;
        p = seed ^ (seed >> 13);
    }
    SDL_Texture* t = SDL_CreateTexture(m_renderer->Sdl(), SDL_PIXELFORMAT_ABGR8888,
                                       SDL_TEXTUREACCESS_STATIC, kTw, kTh);
    SDL_UpdateTexture(t, nullptr, noise.data(), kTw * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    struct Case {
        const char* what;
        SDL_Rect source;
        int w, h;
    } cases[] = {
        {"whole, a little smaller", {0, 0, 48, 40}, 46, 38},
        {"part, smaller", {5, 3, 37, 29}, 30, 22},
        {"part, larger", {7, 9, 20, 17}, 53, 44},
        {"a row, wider", {2, 30, 40, 1}, 55, 3},
    };
    for (const Case& c : cases) {
        // SDL's smooth scaling of the picture alone, into a target.
        SDL_Texture* target = SDL_CreateTexture(m_renderer->Sdl(), SDL_PIXELFORMAT_ARGB8888,
                                                SDL_TEXTUREACCESS_TARGET, c.w, c.h);
        SDL_SetRenderTarget(m_renderer->Sdl(), target);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        const SDL_Rect whole{0, 0, c.w, c.h};
        SDL_RenderCopy(m_renderer->Sdl(), t, &c.source, &whole);
        std::vector<std::uint32_t> scaled(static_cast<std::size_t>(c.w) * c.h);
        SDL_RenderReadPixels(m_renderer->Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, scaled.data(),
                             c.w * 4);
        SDL_SetRenderTarget(m_renderer->Sdl(), nullptr);
        SDL_DestroyTexture(target);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);

        const TextureRegion region{
            t, c.source, {static_cast<float>(c.source.w), static_cast<float>(c.source.h)}};
        const Rect at{4, static_cast<float>(-4 - c.h), static_cast<float>(c.w),
                      static_cast<float>(c.h)};
        const int before = Made();
        for (int frame = 0; frame < 3; ++frame) {
            m_renderer->BeginFrame({0.5f, 0.5f, 0.5f, 1});
            m_renderer->DrawRegion(region, kYUp, at, Color::White());
        }
        ASSERT_EQ(Made(), before + 2) << c.what;  // as it is, then scaled
        const std::vector<std::uint32_t> shown = Pixels();
        m_renderer->BeginFrame({0.5f, 0.5f, 0.5f, 1});
        std::vector<std::uint32_t> expected = Pixels();
        BlendPixels({expected.data(), kSize, 0, 0, kSize, kSize}, scaled.data(), c.w, c.w, c.h, 4,
                    4, 255);
        EXPECT_EQ(shown, expected) << c.what;
    }
    SDL_DestroyTexture(t);
}

// Textures are often made again at the address of one just freed, and such a texture must not
// show the freed one's copy. What a new texture there looks like is played with the same
// texture: new pixels and no user data.
TEST_F(BakedCopiesTest, ANewTextureAtAFreedOnesAddressNeverShowsItsCopy) {
    SDL_Texture* t = Gradient(SDL_TEXTUREACCESS_STATIC, 0xFF0000);
    Frame(t, 20, 20, Color::White());
    Frame(t, 20, 20, Color::White());
    ASSERT_EQ(Made(), 2);  // the copy as it is, then the scaled one
    const std::vector<std::uint32_t> blue(32 * 32, 0xC00000FFu);
    SDL_UpdateTexture(t, nullptr, blue.data(), 32 * 4);
    SDL_SetTextureUserData(t, nullptr);
    for (int i = 0; i < 3; ++i) {
        const std::uint32_t p = Frame(t, 20, 20, Color::White())[10 * kSize + 10];
        EXPECT_LT((p >> 16) & 255, 70u) << i;
        EXPECT_GT(p & 255, 150u) << i;
    }
    SDL_DestroyTexture(t);
}

}  // namespace
}  // namespace fog
