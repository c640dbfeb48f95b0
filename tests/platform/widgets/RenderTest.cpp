#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "AppFixture.h"
#include "platform/render/FlatPicture.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Invalidation.h"
#include "platform/sprites/Sprites.h"
#include "platform/text/TextDrawer.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace fog {
namespace {

// Drawing on the 720×1280 headless surface, where one canvas unit is one pixel and the
// canvas centre is pixel (360, 640).
class RenderTest : public AppFixture {
protected:
    Uint32 Pixel(int x, int y) {
        SDL_Surface* s = app->GetRenderer().Surface();
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                               y * s->pitch)[x] &
               0xFFFFFFu;
    }
    Image* FullImage(const char* name) {
        Node* n = Root().CreateChild(name);
        n->Rect().SetAnchors({0, 0}, {1, 1});
        n->Rect().SetSizeDelta({0, 0});
        return n->AddComponent<Image>();
    }
    void RegisterRed() {
        SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(red, nullptr, 0xFFFF0000u);
        Sprites::Register("test/red", red, {8, 8});
        SDL_FreeSurface(red);
    }
};

TEST_F(RenderTest, MaterialFloatsClipTheImageToAWorldRectangle) {
    Image* img = FullImage("Glow");
    img->SetColor({1, 1, 1, 1});
    Material& m = img->MaterialForWrite();
    m.SetFloat("_MinX", -1.0f);
    m.SetFloat("_MinY", -1.0f);
    m.SetFloat("_MaxX", 1.0f);
    m.SetFloat("_MaxY", 2.0f);
    app->Step(1.0 / 60);
    EXPECT_EQ(Pixel(360, 640), 0xFFFFFFu);
    EXPECT_EQ(Pixel(300, 500), 0xFFFFFFu);  // world (-0.6, 1.4)
    EXPECT_NE(Pixel(200, 640), 0xFFFFFFu);  // world x -1.6: outside
    EXPECT_NE(Pixel(360, 430), 0xFFFFFFu);  // world y 2.1: outside
}

TEST_F(RenderTest, GreyMaterialDrawsTheSpriteInGreys) {
    RegisterRed();
    Image* img = FullImage("Head");
    img->SetSprite("test/red");
    app->Step(1.0 / 60);
    EXPECT_EQ(Pixel(360, 640), 0xFF0000u);
    img->SetMaterial(Material::Grey());
    app->Step(1.0 / 60);
    const Uint32 p = Pixel(360, 640);
    EXPECT_EQ(p >> 16, (p >> 8) & 255);
    EXPECT_EQ(p >> 16, p & 255);
    EXPECT_GT(p & 255, 0u);
}

TEST_F(RenderTest, FilledImagesAndCanvasGroupAlpha) {
    Image* img = FullImage("Bar");
    img->SetColor({1, 1, 1, 1});
    img->SetType(ImageType::Filled);
    img->SetFillMethod(FillMethod::Horizontal);
    img->SetFillAmount(0.25f);
    app->Step(1.0 / 60);
    EXPECT_EQ(Pixel(100, 640), 0xFFFFFFu);
    EXPECT_NE(Pixel(200, 640), 0xFFFFFFu);
    img->SetFillAmount(1.0f);
    img->GetNode().AddComponent<CanvasGroup>()->SetAlpha(0.0f);
    app->Step(1.0 / 60);
    EXPECT_NE(Pixel(100, 640), 0xFFFFFFu);
}

TEST_F(RenderTest, HoleMaterialLeavesACircleAroundItsCentreUncovered) {
    Image* mask = FullImage("Mask");
    mask->SetColor({1, 1, 1, 1});
    auto hole = std::make_shared<Material>("Hole");
    hole->SetVector("_Center", {100, 200, 0, 0});
    hole->SetFloat("_Radius", 50);
    mask->SetMaterial(hole);
    app->Step(1.0 / 60);
    EXPECT_NE(Pixel(460, 440), 0xFFFFFFu);  // the spot (100, 200) from the centre
    EXPECT_NE(Pixel(490, 440), 0xFFFFFFu);  // 30 units away: inside the hole
    EXPECT_EQ(Pixel(530, 440), 0xFFFFFFu);  // 70 units away: covered
    EXPECT_EQ(Pixel(20, 1260), 0xFFFFFFu);  // a far corner: covered
}

// An idle screen draws nothing: a view that sets what is already shown (a row refreshing its
// head every few seconds) must not ask for a frame.
TEST_F(RenderTest, SettersGivenTheCurrentValueAskForNoRedraw) {
    Image* img = FullImage("Head");
    Text* text = Root().CreateChild("Name")->AddComponent<Text>();
    const auto grey = Material::Grey();
    auto hole = std::make_shared<Material>("Hole");
    struct Case {
        const char* what;
        std::function<void()> set;
    } cases[] = {
        {"material", [&] { img->SetMaterial(grey); }},
        {"no material", [&] { img->SetMaterial(nullptr); }},
        {"colour",
         [&] {
             img->SetColor({1, 0.5f, 0.25f, 1});
         }},
        {"sprite", [&] { img->SetSprite("test/red"); }},
        {"fill", [&] { img->SetFillAmount(0.5f); }},
        {"type", [&] { img->SetType(ImageType::Filled); }},
        {"fill method", [&] { img->SetFillMethod(FillMethod::Vertical); }},
        {"preserve aspect", [&] { img->SetPreserveAspect(true); }},
        {"material float", [&] { hole->SetFloat("_Radius", 40); }},
        {"material vector",
         [&] {
             hole->SetVector("_Center", {1, 2, 0, 0});
         }},
        {"material colour",
         [&] {
             hole->SetColor({0, 0, 0, 0.5f});
         }},
        {"text", [&] { text->SetText("周可可"); }},
        {"alignment", [&] { text->SetAlignment(TextAnchor::MiddleCenter); }},
        {"line spacing", [&] { text->SetLineSpacing(1.5f); }},
        {"wrap", [&] { text->SetWrap(false); }},
        {"active", [&] { text->GetNode().SetActive(true); }},
    };
    RegisterRed();
    for (const Case& c : cases) {
        c.set();
        app->Step(1.0 / 60);
        EXPECT_FALSE(Invalidation::RedrawPending()) << c.what << " drew again after one frame";
        c.set();
        EXPECT_FALSE(Invalidation::RedrawPending()) << c.what << " set again";
    }
    // The same material changed in place still draws.
    hole->SetFloat("_Radius", 41);
    EXPECT_TRUE(Invalidation::RedrawPending());
}

// A text keeps its composed picture between frames: whatever changes its layout (the string,
// the colour, the size) must show at once.
TEST_F(RenderTest, AChangedTextShowsAtOnce) {
    Node* n = Root().CreateChild("Line");
    n->Rect().SetAnchors({0, 0}, {1, 1});
    n->Rect().SetSizeDelta({0, 0});
    Text* text = n->AddComponent<Text>();
    text->SetFontSize(80);
    text->SetAlignment(TextAnchor::MiddleCenter);
    auto inkOf = [&](Uint32 rgb) {
        int count = 0;
        for (int y = 560; y < 720; ++y)
            for (int x = 200; x < 520; ++x)
                count += Pixel(x, y) == rgb;
        return count;
    };
    struct Case {
        const char* what;
        std::function<void()> set;
        Uint32 ink;
    } cases[] = {
        {"red", [&] { text->SetText("<color=#FF0000>雾</color>"); }, 0xFF0000u},
        {"green", [&] { text->SetText("<color=#00FF00>雾</color>"); }, 0x00FF00u},
        {"blue colour",
         [&] {
             text->SetText("雾"), text->SetColor({0, 0, 1, 1});
         },
         0x0000FFu},
        {"bigger", [&] { text->SetFontSize(120); }, 0x0000FFu},
    };
    Uint32 lastColour = 0;
    int lastInk = 0;
    for (const Case& c : cases) {
        c.set();
        app->Step(1.0 / 60);
        const int ink = inkOf(c.ink);
        EXPECT_GT(ink, 100) << c.what;
        if (lastColour && c.ink != lastColour) {
            EXPECT_EQ(inkOf(lastColour), 0) << c.what << ": the old colour still shows";
        } else if (lastColour) {
            EXPECT_GT(ink, lastInk) << c.what << ": the old size still shows";
        }
        lastColour = c.ink;
        lastInk = ink;
    }
}

// A text prepared ahead composes nothing more in the frame it first shows in, and shows there
// what the same text drawn unprepared shows; one scaled after it was prepared composes again.
TEST_F(RenderTest, ATextPreparedAheadIsOnlyBlendedWhenItFirstShows) {
    SDL_Renderer* sdl = app->GetRenderer().Sdl();
    auto show = [&](bool prepare, float scale, int& composedInFrame) {
        Node* n = Root().CreateChild("Words");
        n->Rect().SetAnchors({0, 0}, {1, 1});
        n->Rect().SetSizeDelta({-80, -80});
        n->Rect().SetLocalScale(scale);
        Text* text = n->AddComponent<Text>();
        text->SetFontSize(40);
        text->SetText("雾港的清晨总是很安静，码头上的灯一盏接一盏地熄灭。<b>旧档案馆</b>");
        if (prepare) {
            const int before = TextDrawer::BandsComposed(sdl);
            text->Prepare(app->GetRenderer());
            EXPECT_GT(TextDrawer::BandsComposed(sdl), before);
        }
        n->Rect().SetLocalScale(1.0f);
        const int before = TextDrawer::BandsComposed(sdl);
        app->Step(1.0 / 60);
        composedInFrame = TextDrawer::BandsComposed(sdl) - before;
        std::vector<Uint32> pixels;
        for (int y = 0; y < 1280; y += 2)
            for (int x = 0; x < 720; x += 2)
                pixels.push_back(Pixel(x, y));
        Node::Destroy(n);
        Node::FlushDestroyed();
        return pixels;
    };
    int composed = 0;
    const std::vector<Uint32> drawn = show(false, 1.0f, composed);
    EXPECT_GT(composed, 0);
    EXPECT_EQ(show(true, 1.0f, composed), drawn);
    EXPECT_EQ(composed, 0);
    EXPECT_EQ(show(true, 0.5f, composed), drawn);
    EXPECT_GT(composed, 0);
}

// A guide's translucent mask, drawn on windows of several scales: every pixel clearly outside
// the circle, anywhere on the screen, is covered exactly once (no seam, no faint square about
// the circle) and every pixel clearly inside is left alone.
TEST(HoleRenderTest, TranslucentHoleCoversEveryPixelOutsideTheCircleOnceAndNoneInside) {
    struct Case {
        float x, y, radius;
    } cases[] = {
        {100, 200, 50},           // well inside
        {-120.4f, 90.6f, 75.3f},  // between pixels, as a guide's spot usually is
        {-300, 560, 120},         // reaching past the left and top edges
        {380.5f, 0.25f, 60},      // centred past the right edge
    };
    for (const float scale : {1.0f, 0.5f, 1.5f}) {
        const int w = static_cast<int>(720 * scale), h = static_cast<int>(1280 * scale);
        auto renderer = Renderer::CreateHeadless(w, h);
        ASSERT_NE(renderer, nullptr);
        // Canvas units, y up, origin at the centre, as the screens draw.
        const Affine2 m{scale, 0, 0, -scale, w / 2.0f, h / 2.0f};
        for (const Case& c : cases) {
            renderer->BeginFrame({1, 1, 1, 1});
            renderer->FillRectWithHole(m, {-360, -640, 720, 1280}, {c.x, c.y}, c.radius,
                                       {0, 0, 0, 0.5f});
            SDL_Surface* s = renderer->Surface();
            auto pixel = [&](int x, int y) {
                return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                       y * s->pitch)[x] &
                       0xFFFFFFu;
            };
            int wrong = 0;
            std::optional<Uint32> covered, open;
            auto same = [&](std::optional<Uint32>& first, Uint32 p) {
                first = first.value_or(p);
                wrong += p != *first;
            };
            const float cx = w / 2.0f + c.x * scale, cy = h / 2.0f - c.y * scale;
            const float r = c.radius * scale;
            // The whole surface: the rectangle is filled in parts, and a seam between them would
            // be a line of pixels blended twice or not at all.
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                    if (d > r + 1.5f)
                        same(covered, pixel(x, y));
                    else if (d < r - 1.5f)
                        same(open, pixel(x, y));
                }
            }
            EXPECT_EQ(open, 0xFFFFFFu) << "scale " << scale << ", spot " << c.x << "," << c.y;
            EXPECT_NE(covered, open);
            EXPECT_EQ(wrong, 0) << "scale " << scale << ", spot " << c.x << "," << c.y;
        }
    }
}

Uint32 SurfacePixel(const SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}

// Local units to pixels with y up, so that a local rect at (x, -y - h) covers pixels from (x, y).
constexpr Affine2 kYUp{1, 0, 0, -1, 0, 0};

// A marked picture is copied only while nothing fades it. The picture is half transparent on
// purpose: a copy and a blend over white then differ.
TEST(OpaqueRenderTest, AMarkedPictureIsCopiedAtFullAlphaAndBlendedWhenFaded) {
    auto renderer = Renderer::CreateHeadless(90, 160);  // the canvas's shape: no bars
    ASSERT_NE(renderer, nullptr);
    SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(red, nullptr, 0x80FF0000u);
    SDL_Texture* plain = SDL_CreateTextureFromSurface(renderer->Sdl(), red);
    SDL_Texture* marked = SDL_CreateTextureFromSurface(renderer->Sdl(), red);
    SDL_FreeSurface(red);
    Renderer::MarkOpaque(marked);
    struct Case {
        const char* what;
        SDL_Texture* texture;
        float alpha;
        int greenMin, greenMax;  // of the picture over white
    } cases[] = {
        {"unmarked", plain, 1.0f, 120, 135},
        {"marked", marked, 1.0f, 0, 0},
        {"marked, faded", marked, 0.5f, 185, 200},
        {"marked again at full alpha", marked, 1.0f, 0, 0},
    };
    for (const Case& c : cases) {
        renderer->BeginFrame({1, 1, 1, 1});
        const TextureRegion region{c.texture, {0, 0, 8, 8}, {8, 8}};
        renderer->DrawRegion(region, kYUp, {4, -12, 8, 8}, {1, 1, 1, c.alpha});
        const Uint32 p = SurfacePixel(renderer->Surface(), 8, 8);
        const int green = static_cast<int>((p >> 8) & 255);
        EXPECT_GE((p >> 16) & 255, 250u) << c.what;
        EXPECT_GE(green, c.greenMin) << c.what;
        EXPECT_LE(green, c.greenMax) << c.what;
    }
    SDL_DestroyTexture(plain);
    SDL_DestroyTexture(marked);
}

// The headless renderer blends flat colours itself: over a background of every shade and alpha,
// each alpha of a few colours, through fractional corners and a clip, it must leave exactly the
// pixels SDL's own blended fill leaves.
TEST(BlendFillRenderTest, TranslucentFillsLeaveThePixelsOfSdlsOwnFill) {
    constexpr int kSize = 256;
    auto renderer = Renderer::CreateHeadless(kSize, kSize);
    ASSERT_NE(renderer, nullptr);
    SDL_Surface* background =
        SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(background->pixels) +
                                      y * background->pitch)[x] =
                (static_cast<Uint32>((x * 7 + y) & 255) << 24) | (x << 16) | (y << 8) |
                ((x ^ y) & 255);
        }
    }
    SDL_SetSurfaceBlendMode(background, SDL_BLENDMODE_NONE);
    SDL_Surface* expected =
        SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(expected);
    ASSERT_NE(sdl, nullptr);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    const SDL_Rect clip{3, 5, 240, 230};
    const SDL_FRect area{1.7f, 0.4f, 250.6f, 200.9f};
    const Rect local{area.x, -area.y - area.h, area.w, area.h};
    const Color colours[] = {{0.02f, 0.03f, 0.04f, 0}, {1, 1, 1, 0}, {0.9f, 0.4f, 0.2f, 0}};
    int wrong = 0;
    for (const Color& base : colours) {
        for (int a = 1; a < 255; ++a) {
            Color colour = base;
            colour.a = a / 255.0f;
            SDL_BlitSurface(background, nullptr, renderer->Surface(), nullptr);
            renderer->SetClip(clip);
            renderer->FillQuad(kYUp, local, colour);
            renderer->SetClip(std::nullopt);
            SDL_RenderFlush(renderer->Sdl());
            SDL_BlitSurface(background, nullptr, expected, nullptr);
            SDL_RenderSetClipRect(sdl, &clip);
            SDL_SetRenderDrawColor(sdl, static_cast<Uint8>(std::lround(base.r * 255)),
                                   static_cast<Uint8>(std::lround(base.g * 255)),
                                   static_cast<Uint8>(std::lround(base.b * 255)),
                                   static_cast<Uint8>(a));
            SDL_RenderFillRectF(sdl, &area);
            SDL_RenderFlush(sdl);
            for (int y = 0; y < kSize; ++y) {
                for (int x = 0; x < kSize; ++x)
                    wrong +=
                        SurfacePixel(renderer->Surface(), x, y) != SurfacePixel(expected, x, y);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(expected);
    SDL_FreeSurface(background);
}

// A flattened picture must hold exactly what drawing the picture over its colour drew, at its
// own size and scaled either way, so that a backdrop drawn flat looks the same.
TEST(FlatPictureTest, HoldsWhatBlendingThePictureOverItsColourDraws) {
    auto renderer = Renderer::CreateHeadless(180, 320);
    ASSERT_NE(renderer, nullptr);
    SDL_Surface* fog = SDL_CreateRGBSurfaceWithFormat(0, 37, 23, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < fog->h; ++y) {
        for (int x = 0; x < fog->w; ++x) {
            const Uint32 a = (x * 7 + y * 3) % 256, r = (x * 11) % 256, g = (y * 13) % 256;
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(fog->pixels) + y * fog->pitch)[x] =
                (a << 24) | (r << 16) | (g << 8) | 0x9Au;
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer->Sdl(), fog);
    SDL_FreeSurface(fog);
    const TextureRegion picture{texture, {0, 0, 37, 23}, {37, 23}};
    const Color night{0x0E / 255.0f, 0x12 / 255.0f, 0x18 / 255.0f, 1};
    for (const auto [w, h] : {std::pair{37, 23}, std::pair{150, 97}, std::pair{20, 11}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        renderer->BeginFrame(night);
        renderer->DrawRegion(picture, kYUp,
                             {3, -5.0f - h, static_cast<float>(w), static_cast<float>(h)},
                             {1, 1, 1, 1});
        SDL_Surface* flat = FlatPicture::Compose(renderer->Sdl(), picture, night, w, h);
        ASSERT_NE(flat, nullptr);
        int different = 0, translucent = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Uint32 p = SurfacePixel(flat, x, y);
                different += (p & 0xFFFFFFu) !=
                             (SurfacePixel(renderer->Surface(), x + 3, y + 5) & 0xFFFFFFu);
                translucent += (p >> 24) != 255;
            }
        }
        SDL_FreeSurface(flat);
        EXPECT_EQ(different, 0);
        EXPECT_EQ(translucent, 0);
    }
    SDL_DestroyTexture(texture);
}

}  // namespace
}  // namespace fog
