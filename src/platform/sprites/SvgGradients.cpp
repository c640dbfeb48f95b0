/*
 * Walks the SVG text from one gradient tag to the next and copies what lies between unchanged.
 * RewriteTag passes user-space gradients through as they are and, in the others, turns plain
 * coordinate numbers into percentages. The work is textual, with no XML parse, so a tag ends at
 * the first '>' after its start.
 */
#include "platform/sprites/SvgGradients.h"

#include <cstdlib>
#include <regex>

namespace fog {
namespace {

std::string Percent(const std::string& number) {
    double value = std::strtod(number.c_str(), nullptr) * 100.0;
    std::string text = std::to_string(value);
    // The six decimals of to_string are trimmed from the right: 0.5 goes "50.000000", "50.",
    // "50%". The point stops the trim, so 1 gives "100%" and not "1%".
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text + "%";
}

std::string RewriteTag(const std::string& tag) {
    static const std::regex userSpace(R"(gradientUnits\s*=\s*["']\s*userSpaceOnUse)");
    if (std::regex_search(tag, userSpace))
        return tag;
    // The closing quote must follow the number, so a value with a percent sign or a unit does not
    // match and stays as written.
    static const std::regex coordinate(
        R"((\s(?:x1|y1|x2|y2|cx|cy|r|fx|fy|fr)\s*=\s*)(["'])\s*([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)\s*(["']))");
    std::string out;
    auto last = tag.cbegin();
    for (std::sregex_iterator it(tag.begin(), tag.end(), coordinate), end; it != end; ++it) {
        const std::smatch& m = *it;
        out.append(last, m[0].first);
        out += m[1].str() + m[2].str() + Percent(m[3].str()) + m[4].str();
        last = m[0].second;
    }
    out.append(last, tag.cend());
    return out;
}

}  // namespace

std::string SvgGradients::BoxUnitsAsPercentages(const std::string& svg) {
    std::string out;
    out.reserve(svg.size() + 64);
    std::size_t pos = 0;
    while (pos < svg.size()) {
        std::size_t linear = svg.find("<linearGradient", pos);
        std::size_t radial = svg.find("<radialGradient", pos);
        std::size_t start = std::min(linear, radial);
        if (start == std::string::npos)
            break;
        std::size_t end = svg.find('>', start);
        if (end == std::string::npos)
            break;
        out.append(svg, pos, start - pos);
        out += RewriteTag(svg.substr(start, end - start));
        pos = end;
    }
    out.append(svg, pos, std::string::npos);
    return out;
}

}  // namespace fog
