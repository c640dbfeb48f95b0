#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "platform/prefab/TemplateBuilder.h"
#include "platform/runtime/SceneRegistry.h"
#include "platform/scene/Node.h"
#include "platform/sprites/Sprites.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "services/PlayerSettings.h"
#include "ui/shell/SplashScreen.h"
#include "ui/shell/UIRoot.h"

namespace fog {
namespace {

class SplashScreenTest : public test::ShellFixture {
protected:
    void SetUp() override {
        test::ShellFixture::SetUp();
        // Replaces whatever the base set-up left under this name, so it must run after it.
        SceneRegistry::Register(SplashScreen::kMainScene, [this](Node&) { ++mainBuilt; });
    }
    void TearDown() override {
        // The registered function holds this fixture, so an empty one takes its place before the
        // fixture is gone.
        SceneRegistry::Register(SplashScreen::kMainScene, [](Node&) {});
        // The settings are shared by the whole process; without the reset, reduced motion would
        // carry over into the next test.
        PlayerSettings::Instance().Reset();
        test::ShellFixture::TearDown();
    }
    int mainBuilt = 0;
};

TEST_F(SplashScreenTest, AdviceThenSplashAndTheMainSceneAtNineAndAHalfSecondsNotBefore) {
    struct Case {
        const char* name;
        bool echo;
    };
    for (const Case& c : {Case{"with echo", true}, Case{"without echo", false}}) {
        SCOPED_TRACE(c.name);
        // Both cases run in one fixture, so the count starts again for each.
        mainBuilt = 0;
        Gm().State().Player.coverText.Text = "雾散的时候，我会回来。";
        SplashScreen* splash = nullptr;
        if (c.echo) {
            splash = SplashScreen::Create(Root());
        } else {
            // The same page without the echo text.
            TemplateRef tpl = TemplateLibrary::Load(SplashScreen::kTemplate);
            // The change goes into a copy, which leaves the loaded template as it was.
            Template plain = *tpl;
            plain.root["values"]["HasEcho"] = false;
            Node* node = TemplateBuilder::Build(Root(), plain);
            splash = node->GetComponent<SplashScreen>();
            // A page built straight from its template does not start its timeline here until it is
            // told to.
            splash->Begin();
        }
        ASSERT_NE(splash, nullptr);
        Node& view = splash->GetNode();
        EXPECT_TRUE(view.Find("Advice")->ActiveInHierarchy());
        // The two steps close in on the change at 4 s: 3.9 s is still the advice, 3.9 + 0.2 = 4.1
        // s is the splash page.
        driver->Seconds(3.9);
        EXPECT_FALSE(splash->IsSplashShowing());
        driver->Seconds(0.2);
        EXPECT_TRUE(splash->IsSplashShowing());
        EXPECT_FALSE(view.Find("Advice")->ActiveInHierarchy());
        EXPECT_EQ(view.Find("Splash/Cover")->GetComponent<Text>()->GetText(),
                  "雾散的时候，我会回来。");
        EXPECT_EQ(view.Find("Splash/Version")->GetComponent<Text>()->GetText(),
                  "v" + App::Version());
        driver->Seconds(5.3);  // 9.4 s
        EXPECT_EQ(mainBuilt, 0);
        // 9.6 s, just past the change. The further second shows that the scene is not built twice.
        driver->Seconds(0.2);
        EXPECT_EQ(mainBuilt, 1);
        driver->Seconds(1);
        EXPECT_EQ(mainBuilt, 1);
    }
}

TEST_F(SplashScreenTest, TheCoverTextFadesInWhileItsEchoGrowsAndFades) {
    Gm().State().Player.coverText.Text = "很高兴认识你们。";
    SplashScreen* splash = SplashScreen::Create(Root());
    // The effect starts at 4.5 s; a tenth of a second in, the cover text must still be less than
    // half visible.
    driver->Seconds(4.5 + 0.1);
    auto* cover = splash->GetNode().Find("Splash/Cover")->GetComponent<Text>();
    Node* echo = splash->GetNode().Find("Splash/Echo");
    EXPECT_LT(cover->Alpha(), 0.5f);
    EXPECT_EQ(echo->GetComponent<Text>()->GetText(), "很高兴认识你们。");
    // 5.9 s in all, past the end of the effect: the cover text is opaque, and the echo has faded
    // out at its final size of 1.1.
    driver->Seconds(1.3);
    EXPECT_FLOAT_EQ(cover->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(echo->GetComponent<Text>()->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(echo->Rect().LocalScale().x, 1.1f);
}

TEST_F(SplashScreenTest, UnderReducedMotionTheCoverTextIsSimplyThereWithoutItsEcho) {
    PlayerSettings::Instance().SetReducedMotion(true);
    Gm().State().Player.coverText.Text = "很高兴认识你们。";
    SplashScreen* splash = SplashScreen::Create(Root());
    auto* cover = splash->GetNode().Find("Splash/Cover")->GetComponent<Text>();
    Node* echo = splash->GetNode().Find("Splash/Echo");
    // Just after the effect would start, halfway through it, and after it would have ended.
    double at = 0;
    // The steps add up to 4.6, 4.8 and 5.9 s; the picture must be the same at all three, with the
    // echo never scaled.
    for (double step : {4.6, 0.2, 1.1}) {
        at += step;
        SCOPED_TRACE(at);
        driver->Seconds(step);
        EXPECT_FLOAT_EQ(cover->Alpha(), 1.0f);
        EXPECT_FLOAT_EQ(echo->GetComponent<Text>()->Alpha(), 0.0f);
        EXPECT_FLOAT_EQ(echo->Rect().LocalScale().x, 1.0f);
    }
}

// The splash page's pictures and the main screen's are made while the advice shows: the frames
// they first show in make none, and the main screen's fog is the copy the splash page showed.
TEST_F(SplashScreenTest, ThePicturesShownNextAreMadeWhileTheAdviceShows) {
    // The real main screen instead of the counter, as its pictures are what is being checked.
    SceneRegistry::Register(SplashScreen::kMainScene,
                            [](Node& root) { UIRoot::Create(root)->Init(); });
    const std::string copy = "ui_fog@on0E1218@720x768";
    SplashScreen* splash = SplashScreen::Create(Root());
    EXPECT_TRUE(Sprites::Exists(copy));
    // Taken after the splash is created, so pictures made during creation do not count; from here
    // on the number must not move.
    const int onDemand = Sprites::RastersMadeOnDemand();
    driver->Seconds(4.1);
    ASSERT_TRUE(splash->IsSplashShowing());
    EXPECT_EQ(splash->GetNode().Find("Splash/Fog")->GetComponent<Image>()->Sprite(), copy);
    EXPECT_EQ(Sprites::RastersMadeOnDemand(), onDemand);
    // Kept for comparison: the main screen must use this very picture, not an equal one made again
    // under the same name.
    const SpriteRef shown = Sprites::Get(copy);

    // 9.6 s in all, so the main scene has been built; the three frames below let it finish
    // creating its interfaces.
    driver->Seconds(5.5);
    ASSERT_NE(UIRoot::Instance(), nullptr);
    driver->Frames(3);
    EXPECT_EQ(driver->Find("UIRoot/Ambient")->GetComponent<Image>()->Sprite(), copy);
    EXPECT_EQ(Sprites::Get(copy), shown);
    EXPECT_EQ(Sprites::RastersMadeOnDemand(), onDemand);
}

}  // namespace
}  // namespace fog
