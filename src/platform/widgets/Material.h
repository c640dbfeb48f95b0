#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "platform/math/Geometry.h"

namespace fog {

// Named properties that change how an image is drawn. The renderer understands: "Grey"
// (drawn in greys), "Hole" (a flat colour over the rectangle except a circle of radius
// "_Radius", default 80, around the vector "_Center" in the image's local units: a guide's mask),
// the floats "_MinX", "_MinY", "_MaxX", "_MaxY" (a world rectangle the picture is clipped to),
// "_Color" (multiplied in). Other properties are kept for the screens that read them back (a guide
// mask's "_Center").
class Material {
public:
    using Vec4 = std::array<float, 4>;

    explicit Material(std::string name = "Default") : m_name(std::move(name)) {}

    // The shared grey material; a dead character's head uses it.
    static std::shared_ptr<Material> Grey();
    // A material by the name a template gives: "Grey" is the shared one, others are new.
    static std::shared_ptr<Material> Named(const std::string& name);

    const std::string& Name() const { return m_name; }
    bool IsGrey() const { return m_name == "Grey"; }
    bool IsHole() const { return m_name == "Hole"; }

    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name, float fallback = 0.0f) const;
    bool HasFloat(const std::string& name) const { return m_floats.count(name) != 0; }
    void SetVector(const std::string& name, Vec4 value);
    Vec4 GetVector(const std::string& name) const;
    void SetTexture(const std::string& name, std::string sprite);
    std::string GetTexture(const std::string& name) const;
    void SetColor(Color c);
    Color GetColor() const { return m_color; }

    // The world rectangle from the four clip floats, when all four are set.
    bool ClipRect(Rect& out) const;

private:
    std::string m_name;
    std::map<std::string, float> m_floats;
    std::map<std::string, Vec4> m_vectors;
    std::map<std::string, std::string> m_textures;
    Color m_color = Color::White();
};

}  // namespace fog
