#include "platform/sprites/Sprites.h"

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/LogCapture.h"
#include "platform/base/Resources.h"
#include "platform/sprites/SvgGradients.h"
#include "platform/sprites/SvgSize.h"

namespace fog {
namespace {

// The fixture root holds sprites/dot.svg (40 x 20, red left half, blue right half),
// sprites/panel.svg with 9-slice borders in panel.json, sprites/icons/pixel.png (4 x 2),
// sprites/icons/ring.svg (16 x 16) and
// the atlas sprites/atlases/ui.png + ui.json (ui_red, ui_blue), and sprites/fade.svg (40 x 40:
// a red-to-blue linear gradient across the top half, a white-to-black radial one below, both in
// the box's own units).
class SpritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Resources::Mount(FOGTALK_SOURCE_DIR "/tests/platform/sprites/res"));
        m_target = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
        m_renderer = SDL_CreateSoftwareRenderer(m_target);
        ASSERT_NE(m_renderer, nullptr);
        Sprites::Init(m_renderer, 1.0f);
    }
    void TearDown() override {
        Sprites::Shutdown();
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_target);
        Resources::Unmount();
    }
    // The colour at a point of the sprite drawn 1:1 at the origin.
    std::uint32_t DrawnPixel(const SpriteRef& sprite, int x, int y) {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        SDL_Rect dst{0, 0, sprite->sourceRect.w, sprite->sourceRect.h};
        SDL_RenderCopy(m_renderer, sprite->texture, &sprite->sourceRect, &dst);
        SDL_RenderFlush(m_renderer);
        return static_cast<std::uint32_t*>(m_target->pixels)[y * m_target->pitch / 4 + x] &
               0xFFFFFF;
    }

    SDL_Surface* m_target = nullptr;
    SDL_Renderer* m_renderer = nullptr;
};

TEST_F(SpritesTest, SvgRastersAtTheDrawnSizeForTheWindowScaleInCachedBuckets) {
    SpriteRef native = Sprites::Get("dot");
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->nativeSize, (Vector2{40, 20}));
    EXPECT_TRUE(native->fromSvg);
    EXPECT_NEAR(native->sourceRect.w, 40, 40 * 0.13);
    EXPECT_NEAR(native->sourceRect.w, 2 * native->sourceRect.h, 1);

    Sprites::SetPixelsPerUnit(2.0f);
    SpriteRef big = Sprites::Get("dot", {80, 40});
    ASSERT_NE(big, nullptr);
    EXPECT_GE(big->sourceRect.w, 160);
    EXPECT_LE(big->sourceRect.w, 180);
    EXPECT_EQ(big->nativeSize, (Vector2{40, 20}));
    int w, h;
    SDL_QueryTexture(big->texture, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, big->sourceRect.w);
    EXPECT_EQ(h, big->sourceRect.h);
    EXPECT_EQ(DrawnPixel(big, 10, 10), 0xFF0000u);
    EXPECT_EQ(DrawnPixel(big, big->sourceRect.w - 10, 10), 0x0000FFu);

    // Sizes within a bucket share the raster; a clearly larger one gets its own.
    int created = Sprites::TexturesCreated();
    EXPECT_EQ(Sprites::Get("dot", {80.5f, 40.25f})->texture, big->texture);
    EXPECT_EQ(Sprites::Get("dot", {80, 40})->texture, big->texture);
    EXPECT_EQ(Sprites::TexturesCreated(), created);
    SpriteRef bigger = Sprites::Get("dot", {120, 60});
    EXPECT_NE(bigger->texture, big->texture);
    EXPECT_EQ(Sprites::TexturesCreated(), created + 1);
}

TEST_F(SpritesTest, SvgGradientsInTheBoxsUnitsBlendAcrossTheShape) {
    SpriteRef fade = Sprites::Get("fade", {40, 40});
    ASSERT_NE(fade, nullptr);
    const int w = fade->sourceRect.w, h = fade->sourceRect.h;
    auto red = [](std::uint32_t c) { return static_cast<int>(c >> 16); };
    auto blue = [](std::uint32_t c) { return static_cast<int>(c & 0xFF); };
    std::uint32_t left = DrawnPixel(fade, 1, h / 4), middle = DrawnPixel(fade, w / 2, h / 4),
                  right = DrawnPixel(fade, w - 2, h / 4);
    EXPECT_GT(red(left), 220);
    EXPECT_LT(blue(left), 40);
    EXPECT_NEAR(red(middle), 128, 20);
    EXPECT_NEAR(blue(middle), 128, 20);
    EXPECT_GT(blue(right), 220);
    // The radial one is white at its centre and darkens towards the edge.
    int centre = blue(DrawnPixel(fade, w / 2, h * 3 / 4)),
        edge = blue(DrawnPixel(fade, 1, h * 3 / 4));
    EXPECT_GT(centre, 230);
    EXPECT_LT(edge, 60);
}

TEST(SvgGradientsTest, OnlyUnitlessBoxCoordinatesBecomePercentages) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {R"(<linearGradient id="a" x1="0" y1='0.25' x2="1" y2=".5">)",
         R"(<linearGradient id="a" x1="0%" y1='25%' x2="100%" y2="50%">)"},
        {R"(<radialGradient cx="0.5" cy="50%" r="0.5" fx="1e-1">)",
         R"(<radialGradient cx="50%" cy="50%" r="50%" fx="10%">)"},
        {R"(<radialGradient gradientUnits="userSpaceOnUse" cx="360" r="40">)",
         R"(<radialGradient gradientUnits="userSpaceOnUse" cx="360" r="40">)"},
        {R"(<rect x1="0" rx="1"/><linearGradient xlink:href="#a" x2="1"/>)",
         R"(<rect x1="0" rx="1"/><linearGradient xlink:href="#a" x2="100%"/>)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SvgGradients::BoxUnitsAsPercentages(c.in), c.out) << c.in;
}

TEST(SvgSizeTest, OnlyARootsPlainPixelSizeIsReadWithoutRasterising) {
    struct Case {
        const char* svg;
        std::optional<Vector2> size;
    } cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="720" height='240' viewBox="0 0 96 96">)",
         Vector2{720, 240}},
        {R"(<?xml version="1.0"?>
<svg stroke-width="3" width = "12.5px" height="8">)",
         Vector2{13, 8}},
        {R"(<svg stroke-width="3" viewBox="0 0 48 48">)", std::nullopt},
        {R"(<svg width="100%" height="48">)", std::nullopt},
        {R"(<svg width="10mm" height="48">)", std::nullopt},
        {R"(<svg width="0" height="48">)", std::nullopt},
        {R"(<!-- <svg width="1" height="1"> --><svg width="48" height="48">)", std::nullopt},
        {R"(<svgfoo width="4" height="4">)", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SvgSize::Declared(c.svg), c.size) << c.svg;
}

// The size read from the root is the one the rasteriser reports, for every picture shipped.
TEST(SvgSizeTest, EveryShippedPictureDeclaresTheSizeItRastersAt) {
    int read = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(FOGTALK_SOURCE_DIR "/assets/sprites")) {
        if (entry.path().extension() != ".svg")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string svg = SvgGradients::BoxUnitsAsPercentages(text.str());
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        SDL_Surface* raster = IMG_Load_RW(rw, 1);
        ASSERT_NE(raster, nullptr) << entry.path();
        const auto declared = SvgSize::Declared(svg);
        if (declared) {
            EXPECT_EQ(*declared,
                      (Vector2{static_cast<float>(raster->w), static_cast<float>(raster->h)}))
                << entry.path();
            ++read;
        }
        SDL_FreeSurface(raster);
    }
    EXPECT_GT(read, 100);
}

TEST_F(SpritesTest, SlicedSvgKeepsItsOwnRasterSizeAndBorders) {
    SpriteRef panel = Sprites::Get("panel", {300, 90});
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->border, (SpriteBorder{8, 8, 8, 8}));
    EXPECT_LE(panel->sourceRect.w, 34);
    EXPECT_FLOAT_EQ(panel->pixelsPerUnit, panel->sourceRect.w / 30.0f);
}

// Each raster is checked once for translucent pixels, so that drawing it can skip blending:
// the whole picture, and a sliced one's nine slices (the rounded panel's corners are translucent,
// its edges and middle are not).
TEST_F(SpritesTest, RastersKnowWhichOfTheirPartsAreOpaque) {
    struct Case {
        const char* name;
        Vector2 size;
        bool opaque;
        std::uint16_t slices;
    } cases[] = {
        {"dot", {64, 32}, true, 0x1FF},  // a bucket's own size: no edge pixel is cut
        {"panel", {300, 90}, false, 0b010111010},
    };
    for (const Case& c : cases) {
        SpriteRef sprite = Sprites::Get(c.name, c.size);
        ASSERT_NE(sprite, nullptr) << c.name;
        EXPECT_EQ(sprite->opaque, c.opaque) << c.name;
        EXPECT_EQ(sprite->opaqueSlices, c.slices) << c.name;
    }
    SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(half, nullptr, 0xFFFFFFFF);
    EXPECT_TRUE(Sprites::Register("solid", half)->opaque);
    SDL_Rect corner{1, 1, 1, 1};
    SDL_FillRect(half, &corner, 0xFEFFFFFF);
    EXPECT_FALSE(Sprites::Register("nearly", half)->opaque);
    SDL_FreeSurface(half);
}

TEST_F(SpritesTest, PngAndAtlasSpritesByName) {
    SpriteRef pixel = Sprites::Get("icons/pixel");
    ASSERT_NE(pixel, nullptr);
    EXPECT_EQ(pixel->nativeSize, (Vector2{4, 2}));
    EXPECT_FALSE(pixel->fromSvg);
    EXPECT_EQ(DrawnPixel(pixel, 0, 0), 0x00FF00u);
    EXPECT_EQ(DrawnPixel(pixel, 3, 1), 0xFFFFFFu);

    SpriteRef red = Sprites::Get("ui_red");
    SpriteRef blue = Sprites::Get("ui_blue");
    ASSERT_NE(red, nullptr);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(red->texture, blue->texture);
    EXPECT_EQ(blue->sourceRect.x, 8);
    EXPECT_EQ(blue->sourceRect.w, 8);
    EXPECT_EQ(blue->nativeSize, (Vector2{8, 8}));
    EXPECT_EQ(blue->border, (SpriteBorder{2, 2, 2, 2}));
    EXPECT_TRUE(red->border.IsZero());
    EXPECT_EQ(DrawnPixel(blue, 4, 4), 0x0000FFu);
    EXPECT_TRUE(Sprites::Exists("ui_blue"));
    int created = Sprites::TexturesCreated();
    EXPECT_EQ(Sprites::NativeSize("dot"), (Vector2{40, 20}));
    EXPECT_EQ(Sprites::NativeSize("ui_red"), (Vector2{8, 8}));
    EXPECT_EQ(Sprites::TexturesCreated(), created);
    EXPECT_EQ(Sprites::NativeSize("nope"), std::nullopt);
    EXPECT_TRUE(Sprites::Exists("dot"));
    EXPECT_FALSE(Sprites::Exists("nope"));
}

TEST_F(SpritesTest, MissingAndUnsafeNamesYieldNothingWithOneClearError) {
    LogCapture log;
    EXPECT_EQ(Sprites::Get("icon_bigtx_99"), nullptr);
    EXPECT_EQ(Sprites::Get("icon_bigtx_99"), nullptr);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"SYSTEM: Sprite icon_bigtx_99 not found"});
    log.Clear();
    EXPECT_EQ(Sprites::Get("../secret"), nullptr);
    EXPECT_FALSE(log.Entries().empty());
    EXPECT_EQ(Sprites::Get(""), nullptr);
}

// A picture made ahead on the worker is the one Get would have made, and Get takes it instead
// of making it again, waiting for it when it is not done yet.
TEST_F(SpritesTest, PicturesMadeAheadAreTakenNotMadeAgain) {
    Sprites::SetPixelsPerUnit(2.0f);
    Sprites::PrepareSvg("dot", {80, 40});
    Sprites::PrepareSvg("dot", {80.5f, 40.25f});  // the same raster: asked for once
    Sprites::PrepareSvg("icons/pixel", {4, 2});   // no SVG: nothing to make ahead
    const int made = Sprites::RastersMade(), onDemand = Sprites::RastersMadeOnDemand();
    SpriteRef dot = Sprites::Get("dot", {80, 40});
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(Sprites::RastersMadeOnDemand(), onDemand);
    EXPECT_LE(Sprites::RastersMade(), made + 1);
    EXPECT_GE(dot->sourceRect.w, 160);
    EXPECT_EQ(DrawnPixel(dot, 10, 10), 0xFF0000u);
    EXPECT_EQ(DrawnPixel(dot, dot->sourceRect.w - 10, 10), 0x0000FFu);
    EXPECT_EQ(Sprites::Get("dot", {80.5f, 40.25f}), dot);
    EXPECT_EQ(Sprites::TakePrepared(0), 0);

    // A run-time picture: made on the worker, finished here when taken.
    bool finished = false;
    Sprites::Prepare(
        "ahead", {10, 5},
        [] {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_FillRect(s, nullptr, 0xFF00FF00);
            return s;
        },
        [&finished](SDL_Surface* s) {
            finished = true;
            return s;
        });
    EXPECT_TRUE(Sprites::Exists("ahead"));
    EXPECT_EQ(Sprites::NativeSize("ahead"), (Vector2{10, 5}));
    SpriteRef ahead = Sprites::Get("ahead");
    ASSERT_NE(ahead, nullptr);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(ahead->opaque);
    EXPECT_EQ(DrawnPixel(ahead, 1, 1), 0x00FF00u);
    EXPECT_EQ(Sprites::Get("ahead"), ahead);

    // One that cannot be made is gone once asked for, with one error.
    LogCapture log;
    Sprites::Prepare("never", {1, 1}, []() -> SDL_Surface* { return nullptr; });
    EXPECT_EQ(Sprites::Get("never"), nullptr);
    EXPECT_FALSE(Sprites::Exists("never"));
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"SYSTEM: Sprite never cannot be made"});
}

// Every SVG of the folder and of the folders in it can be made ahead at its own size, or those
// of a name at another size, once.
TEST_F(SpritesTest, EverySvgCanBeMadeAheadAtItsOwnSizeOrAnother) {
    ASSERT_NE(Sprites::Get("dot"), nullptr);   // made already: not asked for again
    EXPECT_EQ(Sprites::PrepareEverySvg(), 3);  // fade, panel, icons/ring
    EXPECT_EQ(Sprites::PrepareEverySvg(), 0);
    EXPECT_EQ(Sprites::PrepareEverySvg("icons/", {32, 32}), 1);
    const int onDemand = Sprites::RastersMadeOnDemand();
    for (const char* name : {"dot", "fade", "panel", "icons/ring"})
        EXPECT_NE(Sprites::Get(name), nullptr) << name;
    EXPECT_NE(Sprites::Get("icons/ring", {32, 32}), nullptr);
    EXPECT_EQ(Sprites::RastersMadeOnDemand(), onDemand);
    EXPECT_NE(Sprites::Get("dot", {32, 16}), nullptr);
    EXPECT_EQ(Sprites::RastersMadeOnDemand(), onDemand + 1);
}

TEST_F(SpritesTest, RuntimeSpritesAreFoundByName) {
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(white, nullptr, 0xFFFFFFFF);
    SpriteRef made = Sprites::Register("white", white, {10, 10});
    SDL_FreeSurface(white);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Sprites::Get("white"), made);
    EXPECT_EQ(made->nativeSize, (Vector2{10, 10}));
    EXPECT_FLOAT_EQ(made->pixelsPerUnit, 0.2f);
    EXPECT_TRUE(Sprites::Exists("white"));
}

}  // namespace
}  // namespace fog
