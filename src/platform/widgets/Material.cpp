/*
 * Keeps floats, vectors and sprite names in separate maps, so one name can exist in each without a
 * clash. Setters ask for a redraw only when the stored state changes, and getters look up without
 * inserting, so reading a property never makes it count as set.
 */
#include "platform/widgets/Material.h"

#include "platform/scene/Invalidation.h"

namespace fog {

// Created on first use and kept until the program ends. All holders share it, so a property set on
// it applies to each of them.
std::shared_ptr<Material> Material::Grey() {
    static const auto grey = std::make_shared<Material>("Grey");
    return grey;
}

std::shared_ptr<Material> Material::Named(const std::string& name) {
    if (name == "Grey")
        return Grey();
    // Each call makes a separate material, so two images using the same name can hold different
    // values.
    return std::make_shared<Material>(name);
}

void Material::SetFloat(const std::string& name, float value) {
    // A missing entry counts as a change even if the value equals the getter's fallback, because
    // HasFloat then starts to return true.
    if (const auto it = m_floats.find(name); it != m_floats.end() && it->second == value)
        return;
    m_floats[name] = value;
    Invalidation::RedrawNeeded();
}

float Material::GetFloat(const std::string& name, float fallback) const {
    const auto it = m_floats.find(name);
    return it == m_floats.end() ? fallback : it->second;
}

void Material::SetVector(const std::string& name, Vec4 value) {
    if (const auto it = m_vectors.find(name); it != m_vectors.end() && it->second == value)
        return;
    m_vectors[name] = value;
    Invalidation::RedrawNeeded();
}

Material::Vec4 Material::GetVector(const std::string& name) const {
    const auto it = m_vectors.find(name);
    return it == m_vectors.end() ? Vec4{0, 0, 0, 0} : it->second;
}

void Material::SetTexture(const std::string& name, std::string sprite) {
    if (const auto it = m_textures.find(name); it != m_textures.end() && it->second == sprite)
        return;
    m_textures[name] = std::move(sprite);
    Invalidation::RedrawNeeded();
}

std::string Material::GetTexture(const std::string& name) const {
    const auto it = m_textures.find(name);
    return it == m_textures.end() ? std::string{} : it->second;
}

void Material::SetColor(Color c) {
    if (c == m_color)
        return;
    m_color = c;
    Invalidation::RedrawNeeded();
}

// Leaves out untouched unless all four are set. Corners become origin and size: 10, 20, 110, 70
// gives x 10, y 20, width 100, height 50.
bool Material::ClipRect(Rect& out) const {
    if (!HasFloat("_MinX") || !HasFloat("_MinY") || !HasFloat("_MaxX") || !HasFloat("_MaxY")) {
        return false;
    }
    const float x0 = GetFloat("_MinX"), y0 = GetFloat("_MinY");
    out = {x0, y0, GetFloat("_MaxX") - x0, GetFloat("_MaxY") - y0};
    return true;
}

}  // namespace fog
