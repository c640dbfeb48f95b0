/*
 * Checks which font files FontLibrary uses and how measuring, layout and drawing react when a file
 * is replaced or cannot be opened. The choice is shared state behind static calls, so a test that
 * switches fonts would affect the next one if the fixture did not restore the default. File names
 * are matched by substring, and widths are mostly compared with other widths measured in the same
 * run, so few absolute metrics are assumed.
 */
#include "platform/text/FontLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/base/LogCapture.h"
#include "platform/text/TextDrawer.h"
#include "platform/text/TextLayouter.h"

namespace fog {
namespace {

class FontLibraryTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The variable has to go first: UseDefaultFont reads it and would otherwise select the
        // same file again for the next test.
        unsetenv("FOGTALK_FONT");
        FontLibrary::UseDefaultFont();
        TextDrawer::ClearCaches();
    }
};

TEST_F(FontLibraryTest, DefaultIsNotoSansCjkScWithItsBoldFace) {
    ASSERT_TRUE(FontLibrary::IsAvailable());
    EXPECT_NE(FontLibrary::RegularFile().find("NotoSansCJK-Regular"), std::string::npos);
    EXPECT_NE(FontLibrary::BoldFile().find("NotoSansCJK-Bold"), std::string::npos);
    EXPECT_GT(FontLibrary::Advance('W', true, 28), FontLibrary::Advance('W', false, 28));
    EXPECT_FLOAT_EQ(FontLibrary::Advance(U'雾', false, 28), 28.0f);
    // Metrics scale linearly with the size.
    EXPECT_FLOAT_EQ(FontLibrary::Advance('a', false, 56), 2 * FontLibrary::Advance('a', false, 28));
    EXPECT_FLOAT_EQ(FontLibrary::Ascent(false, 56), 2 * FontLibrary::Ascent(false, 28));
    EXPECT_GT(FontLibrary::Descent(false, 28), 0.0f);
}

TEST_F(FontLibraryTest, AnotherFontComesFromTheEnvironmentOrACallWithSyntheticBold) {
    // These values are taken before the switch, because afterwards the same calls answer for the
    // new font. Using the default's own bold file as the other font makes the change measurable:
    // its regular 'W' must be as wide as the bold one was.
    const std::string boldFile = FontLibrary::BoldFile();
    const float boldW = FontLibrary::Advance('W', true, 28);
    const int generation = FontLibrary::Generation();
    setenv("FOGTALK_FONT", boldFile.c_str(), 1);
    FontLibrary::UseDefaultFont();
    EXPECT_NE(FontLibrary::Generation(), generation);
    EXPECT_EQ(FontLibrary::RegularFile(), boldFile);
    EXPECT_EQ(FontLibrary::BoldFile(), boldFile);  // no bold file: the engine's bold style
    EXPECT_FLOAT_EQ(FontLibrary::Advance('W', false, 28), boldW);

    unsetenv("FOGTALK_FONT");
    FontLibrary::SetFontFile(boldFile);
    EXPECT_EQ(FontLibrary::RegularFile(), boldFile);
    EXPECT_TRUE(FontLibrary::IsAvailable());
}

TEST_F(FontLibraryTest, AMissingFontIsReportedAndTextLaysOutEmptyWithoutCrashing) {
    LogCapture log;
    FontLibrary::SetFontFile("/nowhere/font.ttf");
    EXPECT_FALSE(FontLibrary::IsAvailable());
    EXPECT_FALSE(log.Entries().empty());
    TextLayout layout;
    TextLayouter::Layout("雾港", {}, {100, 100}, layout);
    // Layout still makes an entry for each of the two characters, so indexes into the text stay
    // usable; with no glyph to show, the drawer then counts nothing.
    ASSERT_EQ(layout.characters.size(), 2u);
    EXPECT_FALSE(layout.characters[0].visible);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    TextDrawer::Draw(renderer, layout, {0, 0}, 1.0f);
    EXPECT_EQ(TextDrawer::LastDrawnGlyphs(), 0);
    // The drawer keeps data per renderer, so it has to let go of it while the renderer still
    // exists.
    TextDrawer::ReleaseRenderer(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

TEST_F(FontLibraryTest, EachFaceHasItsOwnFamilyAndLaysOutWithIt) {
    struct Case {
        FontFace face;
        const char* regular;
        const char* bold;
    };
    const Case cases[] = {{FontFace::Serif, "NotoSerifCJK-Regular", "NotoSerifCJK-Bold"},
                          {FontFace::Hand, "LXGWWenKai-Regular", "LXGWWenKai-Bold"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.regular);
        EXPECT_NE(FontLibrary::RegularFile(c.face).find(c.regular), std::string::npos);
        EXPECT_NE(FontLibrary::BoldFile(c.face).find(c.bold), std::string::npos);
        const float own = FontLibrary::Advance('a', false, 28, c.face);
        // If both faces gave 'a' the same width, the box check below could pass with the wrong
        // face.
        EXPECT_NE(own, FontLibrary::Advance('a', false, 28, FontFace::Sans));
        TextSettings settings;
        settings.face = c.face;
        TextLayout layout;
        TextLayouter::Layout("a", settings, {200, 100}, layout);
        ASSERT_EQ(layout.characters.size(), 1u);
        EXPECT_EQ(layout.characters[0].face, c.face);
        EXPECT_FLOAT_EQ(layout.characters[0].topRightX - layout.characters[0].topLeftX, own);
    }
}

TEST_F(FontLibraryTest, AFaceWhoseFontCannotBeOpenedDrawsWithTheSansFace) {
    LogCapture log;
    FontLibrary::SetFaceFile(FontFace::Hand, "/nowhere/hand.ttf");
    // Only the hand face is broken, so the library as a whole still counts as available.
    EXPECT_TRUE(FontLibrary::IsAvailable());
    EXPECT_EQ(FontLibrary::RegularFile(FontFace::Hand), FontLibrary::RegularFile(FontFace::Sans));
    EXPECT_FLOAT_EQ(FontLibrary::Advance('a', false, 28, FontFace::Hand),
                    FontLibrary::Advance('a', false, 28, FontFace::Sans));
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_NE(log.Entries()[0].message.find("/nowhere/hand.ttf"), std::string::npos);
    // One file behind every face: all three share it.
    const std::string boldFile = FontLibrary::BoldFile();
    FontLibrary::SetFontFile(boldFile);
    EXPECT_EQ(FontLibrary::RegularFile(FontFace::Serif), boldFile);
}

}  // namespace
}  // namespace fog
