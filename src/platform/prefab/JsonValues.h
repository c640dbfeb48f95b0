#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "platform/math/Geometry.h"

namespace fog {

class RectTransform;

// Small readers for template values: [x, y] pairs, colours ("#RRGGBB", "#RRGGBBAA", a name
// such as "white", or [r, g, b, a] in 0..1), and rects.
class JsonValues {
public:
    static std::optional<Vector2> Vec2(const nlohmann::json& v);
    static std::optional<Color> ColorOf(const nlohmann::json& v);
    static float Number(const nlohmann::json& desc, const char* key, float fallback);
    static bool Flag(const nlohmann::json& desc, const char* key, bool fallback);
    static std::string Str(const nlohmann::json& desc, const char* key,
                           const std::string& fallback = {});
    // Applies a "rect" object: "anchor" (a preset: "center", "stretch", "top", "bottom", "left",
    // "right", "top-left", "top-right", "bottom-left", "bottom-right", "top-stretch",
    // "bottom-stretch", "left-stretch", "right-stretch"), "anchorMin", "anchorMax", "pivot",
    // "pos" (anchored position), "size" (size delta), "z", "rotation" (degrees), "scale"
    // (a number or [x, y]). Returns an error text or empty.
    static std::string ApplyRect(RectTransform& rect, const nlohmann::json& desc);
};

}  // namespace fog
