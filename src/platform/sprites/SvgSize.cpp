#include "platform/sprites/SvgSize.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace fog {

namespace {

// The element's attribute value (quoted either way); nullopt when absent. `tag` holds the
// element's attributes only, so that "stroke-width" is not taken for "width".
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos;
         at = tag.find(name, at + 1)) {
        const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        std::size_t i = at + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i])))
            ++i;
        if (!starts || i >= tag.size() || tag[i] != '=')
            continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i])))
            ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\''))
            return std::nullopt;
        const std::size_t end = tag.find(tag[i], i + 1);
        if (end == std::string_view::npos)
            return std::nullopt;
        return tag.substr(i + 1, end - i - 1);
    }
    return std::nullopt;
}

// A plain positive length in pixels ("720", "12.5", "48px").
std::optional<float> Pixels(std::optional<std::string_view> value) {
    if (!value || value->empty())
        return std::nullopt;
    std::string text(*value);
    if (text.size() > 2 && text.compare(text.size() - 2, 2, "px") == 0)
        text.resize(text.size() - 2);
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.')
            return std::nullopt;
    }
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !(v > 0.0f))
        return std::nullopt;
    return v;
}

}  // namespace

std::optional<Vector2> SvgSize::Declared(std::string_view svg) {
    // Only a file that opens with its root element (after an XML declaration) is read here:
    // before it, a comment or a doctype could hide what the rasteriser takes for the root.
    auto skipSpace = [&svg](std::size_t i) {
        while (i < svg.size() && std::isspace(static_cast<unsigned char>(svg[i])))
            ++i;
        return i;
    };
    std::size_t at = skipSpace(0);
    if (svg.compare(at, 5, "<?xml") == 0) {
        const std::size_t end = svg.find("?>", at);
        if (end == std::string_view::npos)
            return std::nullopt;
        at = skipSpace(end + 2);
    }
    if (svg.compare(at, 4, "<svg") != 0 || at + 4 >= svg.size() ||
        !std::isspace(static_cast<unsigned char>(svg[at + 4]))) {
        return std::nullopt;
    }
    const std::size_t close = svg.find('>', at);
    if (close == std::string_view::npos)
        return std::nullopt;
    const std::string_view tag = svg.substr(at + 4, close - at - 4);
    const auto w = Pixels(Attribute(tag, "width"));
    const auto h = Pixels(Attribute(tag, "height"));
    if (!w || !h)
        return std::nullopt;
    return Vector2{std::ceil(*w), std::ceil(*h)};
}

}  // namespace fog
