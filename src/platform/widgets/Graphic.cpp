/*
 * Holds the colour, tint and material that drawable components share, and asks for a redraw when
 * one is replaced by a different value. A material may be shared between graphics, and
 * m_ownMaterial records whether this one already has a private copy.
 */
#include "platform/widgets/Graphic.h"

#include "platform/render/PixelRects.h"
#include "platform/scene/Invalidation.h"
#include "platform/scene/Node.h"

namespace fog {

void Graphic::SetColor(Color c) {
    if (c == m_color)
        return;
    m_color = c;
    Invalidation::RedrawNeeded();
}

void Graphic::SetTint(Color tint) {
    if (tint == m_tint)
        return;
    m_tint = tint;
    Invalidation::RedrawNeeded();
}

void Graphic::SetMaterial(std::shared_ptr<Material> material) {
    if (material == m_material)
        return;
    m_material = std::move(material);
    // A material handed in counts as shared, so the next MaterialForWrite copies it before any
    // change.
    m_ownMaterial = false;
    Invalidation::RedrawNeeded();
}

Material& Graphic::MaterialForWrite() {
    if (!m_material) {
        m_material = std::make_shared<Material>();
        m_ownMaterial = true;
    } else if (!m_ownMaterial) {
        // Copying here keeps a change to this graphic from showing on others that hold the same
        // material.
        m_material = std::make_shared<Material>(*m_material);
        m_ownMaterial = true;
    }
    return *m_material;
}

bool Graphic::HitTest(Vector2 world) const {
    return Rect().ContainsWorldPoint(world);
}

void Graphic::OnEnable() {
    Invalidation::RedrawNeeded();
}
void Graphic::OnDisable() {
    Invalidation::RedrawNeeded();
}

bool Graphic::HasMaterialClip() const {
    fog::Rect unused;
    return m_material && m_material->ClipRect(unused);
}

std::optional<SDL_Rect> Graphic::MaterialClip(const DrawContext& ctx) const {
    fog::Rect world;
    if (!m_material || !m_material->ClipRect(world))
        return ctx.clip;
    // The material's world rectangle is converted to pixels and intersected, so it can narrow the
    // context's clip but never widen it.
    return IntersectClip(ctx.clip, PixelBounds(ctx.renderer.WorldToPixel(), world));
}

}  // namespace fog
