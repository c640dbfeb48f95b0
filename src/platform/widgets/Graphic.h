#pragma once

#include <memory>

#include "platform/math/Geometry.h"
#include "platform/render/DrawContext.h"
#include "platform/scene/Component.h"
#include "platform/widgets/Material.h"

namespace fog {

// A component that draws into its node's rectangle and, when it is a raycast target, takes
// pointer hits there.
class Graphic : public Component {
public:
    Color GetColor() const { return m_color; }
    void SetColor(Color c);
    float Alpha() const { return m_color.a; }
    void SetAlpha(float a) { SetColor({m_color.r, m_color.g, m_color.b, a}); }

    // A multiplier kept apart from the colour, so that button states do not fight colour
    // tweens.
    Color Tint() const { return m_tint; }
    void SetTint(Color tint);
    // Colour × tint × the canvas groups' alpha.
    Color DrawColor(const DrawContext& ctx) const {
        return {m_color.r * m_tint.r, m_color.g * m_tint.g, m_color.b * m_tint.b,
                m_color.a * m_tint.a * ctx.alpha};
    }

    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool on) { m_raycastTarget = on; }

    // The material, shared with others until written through MaterialForWrite.
    const std::shared_ptr<Material>& GetMaterial() const { return m_material; }
    void SetMaterial(std::shared_ptr<Material> material);
    // This graphic's own material (copied from the shared one on first use).
    Material& MaterialForWrite();

    // Whether a world point hits this graphic (the rectangle by default).
    virtual bool HitTest(Vector2 world) const;
    virtual void Draw(DrawContext& ctx) = 0;

    void OnEnable() override;
    void OnDisable() override;

    // The clip of the context narrowed by the material's clip rectangle, if any (the tree's
    // drawer applies it around Draw).
    std::optional<SDL_Rect> MaterialClip(const DrawContext& ctx) const;
    bool HasMaterialClip() const;

protected:
    Color m_color = Color::White();
    Color m_tint = Color::White();
    bool m_raycastTarget = true;
    std::shared_ptr<Material> m_material;
    bool m_ownMaterial = false;
};

}  // namespace fog
