/*
 * Lays out short texts, has TextDrawer render them and judges the result from pixels read back and
 * from the drawer's counters of glyphs, bytes and composed pictures. Layout units become pixels as
 * origin + unit * scale. The background is black, so a pixel with any colour in it is ink. The
 * drawer keeps its data per renderer from one call to the next, which is why the counters can show
 * reuse and why the fixture releases that data at the end.
 */
#include "platform/text/TextDrawer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "platform/text/FontLibrary.h"
#include "platform/text/TextLayouter.h"

namespace fog {
namespace {

// Draws onto a surface through the software renderer, as headless runs do.
class TextDrawerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running; without a font there would be
        // no ink to look for.
        ASSERT_TRUE(FontLibrary::IsAvailable());
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, 400, 300, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(m_surface, nullptr);
        m_renderer = SDL_CreateSoftwareRenderer(m_surface);
        ASSERT_NE(m_renderer, nullptr);
        Clear();
    }
    void TearDown() override {
        // The order matters: the drawer's data belongs to the renderer, and the renderer draws
        // into the surface, so each goes before what it depends on.
        TextDrawer::ReleaseRenderer(m_renderer);
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_surface);
    }
    void Clear() {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
    }
    // SDL may hold draw commands back, so they are flushed before the memory is read. The pitch is
    // in bytes and a pixel takes four, so with a pitch of 1600 the point (5, 2) is element 2 *
    // 1600 / 4 + 5 = 805. Nothing checks the range: x and y must lie on the surface.
    std::uint32_t Pixel(int x, int y) {
        SDL_RenderFlush(m_renderer);
        return static_cast<std::uint32_t*>(m_surface->pixels)[y * m_surface->pitch / 4 + x];
    }
    static int Red(std::uint32_t p) { return (p >> 16) & 0xFF; }
    static int Green(std::uint32_t p) { return (p >> 8) & 0xFF; }
    static int Blue(std::uint32_t p) { return p & 0xFF; }
    // The alpha byte is left out because the cleared background is opaque black, 0xFF000000, which
    // would otherwise count as lit.
    static bool Lit(std::uint32_t p) { return (p & 0xFFFFFF) != 0; }

    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
};

TEST_F(TextDrawerTest, InkLandsInsideEachCharactersBoxAtTheGivenOriginAndScale) {
    TextSettings settings;
    settings.fontSize = 20;
    TextLayout layout;
    TextLayouter::Layout("雾港之夜\n旧档案袋", settings, {200, 100}, layout);
    // An origin off zero and a scale other than 1 make a drawer that ignores either of them put
    // its ink outside the boxes.
    const Vector2 origin{13.0f, 21.0f};
    const float scale = 1.5f;
    TextDrawer::Draw(m_renderer, layout, origin, scale);
    EXPECT_EQ(TextDrawer::LastDrawnGlyphs(), 8);
    // Every lit pixel is inside some character's box (mapped to pixels), and every box has ink.
    std::vector<int> inkPerChar(layout.characters.size(), 0);
    int stray = 0;
    for (int y = 0; y < m_surface->h; ++y) {
        for (int x = 0; x < m_surface->w; ++x) {
            if (!Lit(Pixel(x, y)))
                continue;
            bool inside = false;
            for (std::size_t i = 0; i < layout.characters.size(); ++i) {
                const TextCharInfo& ch = layout.characters[i];
                // Ascender and descender are y positions of the box's top and bottom, not
                // distances from the baseline. Rounding outwards accepts pixels that an edge only
                // partly covers, so neighbours can share a column: at size 20 the first box ends
                // and the second begins at 13 + 20 * 1.5 = 43, and ink at x = 43 counts for both.
                float left = origin.x + ch.topLeftX * scale,
                      right = origin.x + ch.topRightX * scale;
                float top = origin.y + ch.ascender * scale,
                      bottom = origin.y + ch.descender * scale;
                if (x >= std::floor(left) && x <= std::ceil(right) && y >= std::floor(top) &&
                    y <= std::ceil(bottom)) {
                    inside = true;
                    ++inkPerChar[i];
                }
            }
            if (!inside)
                ++stray;
        }
    }
    EXPECT_EQ(stray, 0);
    for (std::size_t i = 0; i < layout.characters.size(); ++i) {
        // The line feed has an entry as well, and ink is only expected of visible characters.
        if (layout.characters[i].visible) {
            EXPECT_GT(inkPerChar[i], 20) << i;
        }
    }
}

TEST_F(TextDrawerTest, ColoursTintAndFadeAndHiddenCharactersAreNotDrawn) {
    TextSettings settings;
    settings.fontSize = 40;
    // The third character falls on the second line and is hidden, which leaves two glyphs to draw.
    settings.maxVisibleLines = 1;
    TextLayout layout;
    TextLayouter::Layout("<color=#FF0000>一</color><color=#00FF00>一</color>\n一", settings,
                         {400, 300}, layout);
    TextDrawer::Draw(m_renderer, layout, {0, 0}, 1.0f);
    EXPECT_EQ(TextDrawer::LastDrawnGlyphs(), 2);
    // The middle of the horizontal stroke of "一".
    const auto& red = layout.characters[0];
    const auto& green = layout.characters[1];
    // The stroke is looked for about 0.35 em, here 14 pixels, above the baseline. Its exact row
    // depends on the font, so the nine rows around that height are scanned and the strongest value
    // is kept.
    int y = static_cast<int>(std::lround(red.baseline - 0.35f * 40));
    int bestRed = 0, bestGreen = 0;
    for (int dy = -4; dy <= 4; ++dy) {
        std::uint32_t p = Pixel(static_cast<int>((red.topLeftX + red.topRightX) / 2), y + dy);
        std::uint32_t q = Pixel(static_cast<int>((green.topLeftX + green.topRightX) / 2), y + dy);
        if (Red(p) > bestRed)
            bestRed = Red(p);
        if (Green(q) > bestGreen)
            bestGreen = Green(q);
        // The other channels must be zero in each scanned row, also on the stroke's soft edges:
        // tinting scales the colour by coverage and adds nothing to it.
        EXPECT_EQ(Green(p), 0);
        EXPECT_EQ(Blue(p), 0);
        EXPECT_EQ(Red(q), 0);
    }
    EXPECT_GT(bestRed, 240);
    EXPECT_GT(bestGreen, 240);

    // Without clearing, half-transparent red over the earlier full red would still read as full
    // red. Over black it gives 255 * 0.5, about 128.
    Clear();
    TextDrawer::Draw(m_renderer, layout, {0, 0}, 1.0f, Color{1, 1, 1, 0.5f});
    int fadedRed = 0;
    for (int dy = -4; dy <= 4; ++dy) {
        fadedRed = std::max(
            fadedRed, Red(Pixel(static_cast<int>((red.topLeftX + red.topRightX) / 2), y + dy)));
    }
    EXPECT_NEAR(fadedRed, 128, 3);
}

// A main screen shows names, times and badges in many colours: they share one atlas of alpha,
// and each text costs only the picture of its own ink, composed once until its layout changes.
TEST_F(TextDrawerTest, ATextIsComposedOnceUntilItsLayoutChangesAndColoursCostNoAtlas) {
    TextSettings settings;
    settings.fontSize = 24;
    const char* colours[] = {"#E0674F", "#8FA3B8", "#FFFFFF", "#202020", "#C9A227", "#6F8296",
                             "#4F9D69", "#B05A7A", "#1A222D", "#D8D2C4", "#7A5C3E", "#3E6A8A"};
    std::vector<TextLayout> layouts(std::size(colours));
    std::vector<std::uint64_t> ids;
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        ids.push_back(TextDrawer::NewImageId());
        TextLayouter::Layout(std::string("<color=") + colours[i] + ">周可可 23:05 新消息</color>",
                             settings, {400, 100}, layouts[i]);
        // The last argument pairs the picture's id with a number that changes when the layout
        // does: 1 here, 2 for the new layout below.
        TextDrawer::Draw(m_renderer, layouts[i], {0, 0}, 1.0f, Color::White(), {ids[i], 1});
    }
    constexpr std::size_t kMegabyte = 1024 * 1024;
    // The figure includes the composed pictures, as its drop after ForgetImage shows, so the limit
    // covers all twelve of them together with the shared atlas.
    EXPECT_LT(TextDrawer::AtlasBytes(m_renderer), 2 * kMegabyte);
    const int composed = TextDrawer::BandsComposed(m_renderer);
    for (int i = 0; i < 100; ++i)
        TextDrawer::Draw(m_renderer, layouts[0], {0, 0}, 1.0f, Color::White(), {ids[0], 1});
    EXPECT_EQ(TextDrawer::BandsComposed(m_renderer), composed);
    // Glyphs are counted even when a finished picture is reused: 3 + 5 + 3 = 11, without the two
    // spaces.
    EXPECT_EQ(TextDrawer::LastDrawnGlyphs(), 11);

    // The same text laid out anew in red: its old picture must not be shown.
    TextLayout red;
    TextLayouter::Layout("<color=#FF0000>周可可 23:05 新消息</color>", settings, {400, 100}, red);
    Clear();
    TextDrawer::Draw(m_renderer, red, {0, 0}, 1.0f, Color::White(), {ids[0], 2});
    EXPECT_GT(TextDrawer::BandsComposed(m_renderer), composed);
    int redPixels = 0, otherPixels = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 250; ++x) {
            const std::uint32_t p = Pixel(x, y);
            // Faint pure red counts for neither side. The first picture's colour has green and
            // blue in it, so any of it left over would show up in otherPixels.
            if (Red(p) > 100 && Green(p) == 0 && Blue(p) == 0)
                ++redPixels;
            else if (Green(p) > 0 || Blue(p) > 0)
                ++otherPixels;
        }
    }
    EXPECT_GT(redPixels, 50);
    EXPECT_EQ(otherPixels, 0);

    // A text that is gone frees its picture.
    const std::size_t before = TextDrawer::AtlasBytes(m_renderer);
    for (std::uint64_t id : ids)
        TextDrawer::ForgetImage(id);
    EXPECT_LT(TextDrawer::AtlasBytes(m_renderer), before);
}

TEST_F(TextDrawerTest, LinesOutsideTheClipAreSkipped) {
    TextSettings settings;
    settings.fontSize = 20;
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "雾港之夜\n";
    TextLayout layout;
    TextLayouter::Layout(text, settings, {200, 0}, layout);
    TextDrawer::Draw(m_renderer, layout, {0, -1000.0f}, 1.0f);
    // 300 pixels of surface hold about 10 lines of 29 units; a margin line on each side.
    EXPECT_GT(TextDrawer::LastDrawnGlyphs(), 30);
    EXPECT_LT(TextDrawer::LastDrawnGlyphs(), 4 * 14);
}

}  // namespace
}  // namespace fog
