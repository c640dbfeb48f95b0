#include <gtest/gtest.h>

#include "AppFixture.h"
#include "platform/sprites/Sprites.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"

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

}  // namespace
}  // namespace fog
