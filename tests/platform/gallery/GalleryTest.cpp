/*
 * Runs the whole gallery scene in a headless app and drives it as a user would. The fixture clears
 * the global state, loads the scene and hands a driver to the tests, which find nodes by path, tap
 * them and let simulated time pass. Effects are read back from status texts, components and pool
 * counts, and one test compares the rendered picture with a stored one.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

#include "GalleryLinks.h"
#include "GalleryScene.h"
#include "platform/base/FrameTime.h"
#include "platform/base/Timers.h"
#include "platform/pool/ViewPools.h"
#include "platform/runtime/App.h"
#include "platform/scene/Node.h"
#include "platform/testing/UiTestDriver.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/GlitchEffect.h"
#include "platform/widgets/NoiseOverlay.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"

namespace fog {
namespace {

// Ends in a slash so that In can append a path relative to the content node.
constexpr const char* kContent = "Gallery/Scroll/Content/";

class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameTime::Reset();
        Timers::Clear();
        Tweens::Clear();
        // A fixed seed keeps random tween values the same from run to run, which the picture
        // comparison relies on.
        Tweens::SeedRandom(1);
        ViewPools::Clear();
        AppOptions o;
        o.headless = true;
        o.width = 720;
        o.height = 1280;
        o.resDir = FOGTALK_RES_DIR;
        // The scene must be registered before LoadSceneNow can find it by name.
        GalleryScene::Register();
        app = std::make_unique<App>(o);
        ASSERT_TRUE(app->Ok());
        ASSERT_TRUE(app->LoadSceneNow(GalleryScene::kName));
        driver = std::make_unique<UiTestDriver>(*app);
        driver->Frames(1);
    }
    void TearDown() override {
        // The driver was built on a reference to the app, so it goes first.
        driver.reset();
        app.reset();
        Tweens::Clear();
        Timers::Clear();
        ViewPools::Clear();
    }
    std::string In(const std::string& path) { return std::string(kContent) + path; }

    std::unique_ptr<App> app;
    std::unique_ptr<UiTestDriver> driver;
};

TEST_F(GalleryTest, ButtonsTogglesAndThePoolAnswerTaps) {
    // Tap reports whether the node took the hit, not whether anything came of it, so the text is
    // checked as well.
    EXPECT_TRUE(driver->Tap(In("Buttons/ButtonA")));
    EXPECT_EQ(driver->TextOf(In("Buttons/ButtonA/Text")), "按钮 1");
    EXPECT_TRUE(driver->Tap(In("Buttons/ButtonB")));  // disabled: hit, but nothing happens
    EXPECT_EQ(driver->TextOf(In("Buttons/ButtonA/Text")), "按钮 1");

    EXPECT_TRUE(driver->Tap(In("Toggles/Story")));
    EXPECT_EQ(driver->TextOf(In("ToggleStatus")), "选中：Story");
    // Choosing Story must leave the other toggle off.
    EXPECT_FALSE(driver->Find(In("Toggles/Chat"))->GetComponent<Toggle>()->IsOn());

    // The scene starts with two rows out of the pool; Spawn makes three, and tapping a row's own
    // button gives that row back.
    EXPECT_EQ(ViewPools::SpawnedCount("GalleryRows"), 2);
    EXPECT_TRUE(driver->Tap(In("PoolRow/Spawn")));
    EXPECT_EQ(ViewPools::SpawnedCount("GalleryRows"), 3);
    Node* list = driver->Find(In("PoolList"));
    ASSERT_EQ(list->ChildCount(), 3u);
    EXPECT_TRUE(driver->Tap(*list->Child(0)->Find("Button")));
    EXPECT_EQ(ViewPools::SpawnedCount("GalleryRows"), 2);
    EXPECT_EQ(list->ChildCount(), 2u);
}

TEST_F(GalleryTest, TheInputMaskBlocksTapsForASecond) {
    EXPECT_TRUE(driver->Tap(In("Buttons/MaskButton")));
    EXPECT_FALSE(driver->Tap(In("Buttons/ButtonA")));  // the mask takes the hit
    EXPECT_EQ(driver->TextOf(In("Buttons/ButtonA/Text")), "按钮 0");
    // A little longer than the mask lasts. The label then goes from 0 to 1, so the blocked tap was
    // dropped and not kept for later.
    driver->Seconds(1.1);
    EXPECT_TRUE(driver->Tap(In("Buttons/ButtonA")));
    EXPECT_EQ(driver->TextOf(In("Buttons/ButtonA/Text")), "按钮 1");
}

TEST_F(GalleryTest, TappingALinkReportsItsWords) {
    Node* rich = driver->Find(In("RichText"));
    auto* links = rich->GetComponent<GalleryLinks>();
    auto* text = rich->GetComponent<Text>();
    ASSERT_EQ(links->Links().size(), 2u);
    const auto& link = links->Links()[0];
    // The last index is inclusive, hence the minus one.
    EXPECT_EQ(text->CharacterText(link.first, link.first + link.length - 1), "旧档案袋");
    // The middle of the link's second character, from its local geometry.
    const TextCharInfo c = text->LocalCharacter(link.first + 1);
    // The glyph's box is in the text node's local space, while the tap needs world coordinates.
    const Vector3 world = rich->Rect().TransformPoint(
        {(c.bottomLeftX + c.topRightX) / 2, (c.ascender + c.descender) / 2, 0});
    driver->TapWorld({world.x, world.y});
    // The status keeps the markup inside the link, unlike CharacterText above, which gives the
    // displayed characters.
    EXPECT_EQ(driver->TextOf(In("LinkStatus")), "链接 1：<b>旧档案袋</b>");
}

TEST_F(GalleryTest, TheFlashShowsNoiseAndGlitchForHalfASecond) {
    auto* noise = driver->Find("Gallery/Noise")->GetComponent<NoiseOverlay>();
    auto* glitch = driver->Find("Gallery")->GetComponent<GlitchEffect>();
    EXPECT_FALSE(noise->Enabled());
    EXPECT_TRUE(driver->Tap(In("Buttons/Flash")));
    EXPECT_TRUE(noise->Enabled());
    EXPECT_FLOAT_EQ(noise->Alpha(), 0.2f);
    EXPECT_TRUE(glitch->Enabled());
    // Just past the half second, when the flash must have switched both effects off and put the
    // alpha back to zero.
    driver->Seconds(0.6);
    EXPECT_FALSE(noise->Enabled());
    EXPECT_FLOAT_EQ(noise->Alpha(), 0.0f);
    EXPECT_FALSE(glitch->Enabled());
}

// The gallery after 30 frames against the reference picture. Glyph rasterisation or
// anti-aliasing may differ slightly between library versions, so a few pixels may differ.
TEST_F(GalleryTest, ScreenshotMatchesTheReferenceWithinTolerance) {
    // SetUp has already run one frame, so this makes 30.
    driver->Frames(29);
    // One file per process, so runs side by side never read each other's picture.
    const std::string actualPath = std::string(FOGTALK_BINARY_DIR) + "/gallery_actual_" +
                                   std::to_string(getpid()) + ".png";
    ASSERT_TRUE(app->SaveScreenshot(actualPath));
    const std::string refPath =
        std::string(FOGTALK_SOURCE_DIR) + "/tests/platform/gallery/gallery_reference.png";
    SDL_Surface* refRaw = IMG_Load(refPath.c_str());
    ASSERT_NE(refRaw, nullptr) << "no reference picture " << refPath;
    SDL_Surface* actRaw = IMG_Load(actualPath.c_str());
    ASSERT_NE(actRaw, nullptr);
    // Bringing both pictures to one 32-bit layout lets the loop compare channels by the same
    // shifts, whatever format the PNG files loaded as.
    SDL_Surface* ref = SDL_ConvertSurfaceFormat(refRaw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* act = SDL_ConvertSurfaceFormat(actRaw, SDL_PIXELFORMAT_ARGB8888, 0);
    // The loop takes its bounds from the reference and indexes both pictures, so unequal sizes
    // must stop here.
    ASSERT_EQ(ref->w, act->w);
    ASSERT_EQ(ref->h, act->h);
    long differing = 0;
    for (int y = 0; y < ref->h; ++y) {
        // The pitch is in bytes and may exceed four times the width, so the row offset is added
        // before the cast to pixels.
        const auto* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(ref->pixels) +
                                                        y * ref->pitch);
        const auto* b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(act->pixels) +
                                                        y * act->pitch);
        for (int x = 0; x < ref->w; ++x) {
            int worst = 0;
            // Shifts 0, 8 and 16 cover blue, green and red; alpha is left out.
            for (int shift = 0; shift < 24; shift += 8) {
                worst = std::max(worst, std::abs(static_cast<int>((a[x] >> shift) & 255) -
                                                 static_cast<int>((b[x] >> shift) & 255)));
            }
            // A pixel counts by its worst channel: differences of 20 in red and 30 in blue give
            // 30, so it counts.
            if (worst > 24)
                ++differing;
        }
    }
    // For 720 × 1280 pixels the limit is 4608, and the count must stay below it.
    const double share = static_cast<double>(differing) / (ref->w * ref->h);
    EXPECT_LT(share, 0.005) << differing << " pixels differ; see " << actualPath;
    // On a mismatch the picture stays on disk for the path in the message to lead to.
    if (share < 0.005)
        std::remove(actualPath.c_str());
    SDL_FreeSurface(ref);
    SDL_FreeSurface(act);
    SDL_FreeSurface(refRaw);
    SDL_FreeSurface(actRaw);
}

}  // namespace
}  // namespace fog
