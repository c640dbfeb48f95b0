/*
 * Reads JSON values into vectors, colours, plain values and rect settings. Vec2 and ColorOf return
 * nullopt for a value of the wrong shape, while Number, Flag and Str give the caller's fallback
 * for a missing key and a wrong type alike. ApplyRect builds on Vec2 and reports problems through
 * the string it returns, empty when it has none to report.
 */
#include "platform/prefab/JsonValues.h"

#include <map>

#include "platform/base/Hex.h"
#include "platform/scene/RectTransform.h"

namespace fog {

std::optional<Vector2> JsonValues::Vec2(const nlohmann::json& v) {
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        return Vector2{v[0].get<float>(), v[1].get<float>()};
    }
    // A single number fills both axes, so 2 gives (2, 2).
    if (v.is_number())
        return Vector2{v.get<float>(), v.get<float>()};
    return std::nullopt;
}

std::optional<Color> JsonValues::ColorOf(const nlohmann::json& v) {
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        for (const auto& x : v) {
            if (!x.is_number())
                return std::nullopt;
        }
        // Array channels are taken as they stand, on the 0..1 scale and without clamping; three of
        // them mean opaque.
        return Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                     v.size() == 4 ? v[3].get<float>() : 1.0f};
    }
    if (!v.is_string())
        return std::nullopt;
    const std::string s = v.get<std::string>();
    static const std::map<std::string, Color> names = {
        {"white", Color::White()},         {"black", Color::Black()},
        {"clear", Color::Clear()},         {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},           {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    // Names match exactly, in lower case; other strings go on to the hex checks.
    if (const auto it = names.find(s); it != names.end())
        return it->second;
    // The lengths are those of #RRGGBB and #RRGGBBAA. Both are odd, which keeps s[i + 2] in range
    // in the loop below.
    if (s.size() != 7 && s.size() != 9)
        return std::nullopt;
    if (s[0] != '#')
        return std::nullopt;
    float channel[4] = {1, 1, 1, 1};
    // For "#FF8000", i runs 0, 2, 4 and the channels become 255/255 = 1, 128/255 = 0.502 and 0;
    // alpha keeps its preset 1. Nine characters add a round at i = 6, which fills alpha.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = HexDigitValue(s[i + 1]), lo = HexDigitValue(s[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        channel[i / 2] = (hi * 16 + lo) / 255.0f;
    }
    return Color{channel[0], channel[1], channel[2], channel[3]};
}

float JsonValues::Number(const nlohmann::json& desc, const char* key, float fallback) {
    // find gives end() when `desc` is not an object, so that case returns the fallback too.
    const auto it = desc.find(key);
    return it != desc.end() && it->is_number() ? it->get<float>() : fallback;
}

bool JsonValues::Flag(const nlohmann::json& desc, const char* key, bool fallback) {
    const auto it = desc.find(key);
    // The numbers 0 and 1 are not booleans in JSON, so they give the fallback.
    return it != desc.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::string JsonValues::Str(const nlohmann::json& desc, const char* key,
                            const std::string& fallback) {
    const auto it = desc.find(key);
    return it != desc.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// A non-object or an unknown preset returns at once; a bad vector key is noted and the remaining
// keys are still applied, so the rect may have changed even when an error comes back.
std::string JsonValues::ApplyRect(RectTransform& rect, const nlohmann::json& desc) {
    if (!desc.is_object())
        return "rect is not an object";
    // The preset goes first, so that anchorMin or anchorMax can then override one of its corners.
    if (const auto it = desc.find("anchor"); it != desc.end()) {
        static const std::map<std::string, std::pair<Vector2, Vector2>> presets = {
            {"center", {{0.5f, 0.5f}, {0.5f, 0.5f}}}, {"stretch", {{0, 0}, {1, 1}}},
            {"top", {{0.5f, 1}, {0.5f, 1}}},          {"bottom", {{0.5f, 0}, {0.5f, 0}}},
            {"left", {{0, 0.5f}, {0, 0.5f}}},         {"right", {{1, 0.5f}, {1, 0.5f}}},
            {"top-left", {{0, 1}, {0, 1}}},           {"top-right", {{1, 1}, {1, 1}}},
            {"bottom-left", {{0, 0}, {0, 0}}},        {"bottom-right", {{1, 0}, {1, 0}}},
            {"top-stretch", {{0, 1}, {1, 1}}},        {"bottom-stretch", {{0, 0}, {1, 0}}},
            {"left-stretch", {{0, 0}, {0, 1}}},       {"right-stretch", {{1, 0}, {1, 1}}},
        };
        const auto p = it->is_string() ? presets.find(it->get<std::string>()) : presets.end();
        if (p == presets.end())
            return "unknown anchor preset " + it->dump();
        rect.SetAnchors(p->second.first, p->second.second);
    }
    std::string error;
    // A missing key leaves the rect's value alone. A later error overwrites an earlier one: with
    // both `pos` and `size` malformed, `size` is reported.
    auto vec = [&](const char* key, auto apply) {
        const auto it = desc.find(key);
        if (it == desc.end())
            return;
        const auto v = Vec2(*it);
        if (!v) {
            error = std::string("rect.") + key + " is not [x, y]";
            return;
        }
        apply(*v);
    };
    vec("anchorMin", [&](Vector2 v) { rect.SetAnchorMin(v); });
    vec("anchorMax", [&](Vector2 v) { rect.SetAnchorMax(v); });
    vec("pivot", [&](Vector2 v) { rect.SetPivot(v); });
    vec("pos", [&](Vector2 v) { rect.SetAnchoredPosition(v); });
    vec("size", [&](Vector2 v) { rect.SetSizeDelta(v); });
    vec("scale", [&](Vector2 v) { rect.SetLocalScale({v.x, v.y, 1}); });
    // Unlike the vector keys, a rotation or z that is not a number is skipped without an error.
    if (const auto it = desc.find("rotation"); it != desc.end() && it->is_number()) {
        rect.SetLocalRotationZ(it->get<float>());
    }
    if (const auto it = desc.find("z"); it != desc.end() && it->is_number()) {
        // Read after `pos` and the other keys are applied, so that writing x and y back keeps the
        // new place and changes just z.
        const Vector3 p = rect.LocalPosition();
        rect.SetLocalPosition({p.x, p.y, it->get<float>()});
    }
    return error;
}

}  // namespace fog
