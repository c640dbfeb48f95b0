#pragma once

#include <string>

#include "platform/widgets/Graphic.h"
#include "platform/widgets/LayoutInterfaces.h"

namespace fog {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A picture (a sprite by name) or, without a sprite, a flat colour filling the rectangle.
// Sliced images keep the sprite's 9-slice borders at their size and stretch the middle; their
// sprite is rasterised at its native size so the corners stay sharp.
class Image : public Graphic, public ILayoutElement {
public:
    const std::string& Sprite() const { return m_sprite; }
    void SetSprite(std::string name);

    bool PreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool on);
    // Sizes the rectangle to the sprite's native size.
    void SetNativeSize();
    Vector2 NativeSize() const;

    ImageType Type() const { return m_type; }
    void SetType(ImageType type);
    FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method);
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right,
    // 2 top, 3 left.
    void SetFillOrigin(int origin);
    void SetFillClockwise(bool clockwise);
    float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);

    float PreferredWidth() const override { return NativeSize().x; }
    float PreferredHeight() const override { return NativeSize().y; }

    void Draw(DrawContext& ctx) override;

private:
    fog::Rect DrawRect() const;
    void DrawSliced(Renderer& renderer, const TextureRegion& region, const Affine2& m,
                    const fog::Rect& r, Color color) const;

    std::string m_sprite;
    bool m_preserveAspect = false;
    ImageType m_type = ImageType::Simple;
    FillMethod m_fillMethod = FillMethod::Radial360;
    int m_fillOrigin = 2;
    bool m_fillClockwise = true;
    float m_fillAmount = 1.0f;
    bool m_warned = false;
};

}  // namespace fog
