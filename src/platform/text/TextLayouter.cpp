/*
 * Turns a string with tags into placed characters and lines, in three passes over one TextLayout.
 * ReadCharacters takes the tags out and stamps each character with the style in force, BreakLines
 * measures the characters and cuts them into lines, and PlaceLines stacks the lines, pages, hides
 * and aligns them. The order is fixed: the second pass leaves x positions relative to their line
 * and the advances in the scratch, and the third needs both. The scratch buffers are static and
 * reused by an outermost layout, while a layout started from a tag handler gets buffers of its
 * own, told apart by a depth counter.
 */
#include "platform/text/TextLayouter.h"

#include <linebreak.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/base/Hex.h"
#include "platform/base/Utf8.h"
#include "platform/text/FontLibrary.h"

namespace fog {
namespace {

// Tolerance in canvas units for summed floats, so a line that adds up to 100.0005 still fits a
// width of 100.
constexpr float kEpsilon = 0.001f;
// Cap on what a size tag can ask for, whether given as a number, relative to the base or in
// percent.
constexpr float kMaxFontSize = 400.0f;
// A '<' further than this from its '>' is text: keeps a text full of '<' linear.
constexpr std::size_t kMaxTagLength = 256;

// Spaces, and control characters, which take no room and draw nothing.
bool IsControl(char32_t c) {
    // The line feed counts as control here, so it has no advance. The tab is left out because
    // AdvanceOf gives it a width.
    return (c < 0x20 && c != '\t') || c == 0x7F;
}

// White characters are never visible, never cause a wrap and do not extend a line's width, so
// trailing spaces may hang past the edge without shifting centred or right-aligned text.
bool IsWhite(char32_t c) {
    return c == ' ' || c == '\t' || IsControl(c) || c == 0x3000 || c == 0xA0 ||
           (c >= 0x2000 && c <= 0x200B) || c == 0xFEFF;
}

// The cast matters: bytes of multi-byte characters can be negative as char, and std::isalnum is
// undefined for such values.
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

// Counts the UTF-16 length of a stretch of source. Code points from 0x10000 up need a surrogate
// pair, hence 2.
int Utf16Units(std::string_view s, std::size_t from, std::size_t to) {
    int units = 0;
    std::size_t pos = from;
    while (pos < to)
        units += utf8::Next(s, pos) >= 0x10000 ? 2 : 1;
    return units;
}

// Reads `=value` or `="value"`; pos is on the character after '='.
bool ReadValue(std::string_view s, std::size_t& pos, std::size_t limit, std::string& out) {
    out.clear();
    if (pos >= limit)
        return false;
    char q = s[pos];
    if (q == '"' || q == '\'') {
        // A quoted value may hold spaces and '>' and may be empty. The closing quote has to lie
        // before the limit, or the whole tag is rejected.
        std::size_t close = s.find(q, pos + 1);
        if (close == std::string_view::npos || close >= limit)
            return false;
        out.assign(s.substr(pos + 1, close - pos - 1));
        pos = close + 1;
        return true;
    }
    std::size_t start = pos;
    while (pos < limit && s[pos] != ' ' && s[pos] != '>')
        ++pos;
    out.assign(s.substr(start, pos - start));
    // Unlike `=""`, an unquoted value with nothing in it is an error.
    return !out.empty();
}

// Lower-cases while reading, which lets ApplyBuiltIn and the registry compare names exactly.
// Leaves `out` empty and pos unmoved when no name starts here.
void ReadName(std::string_view s, std::size_t& pos, std::size_t limit, std::string& out) {
    out.clear();
    while (pos < limit && IsNameChar(s[pos])) {
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(s[pos])));
        ++pos;
    }
}

// Reads the tag that starts at s[pos] == '<'; false when it is not well formed.
bool ParseTag(std::string_view s, std::size_t pos, TextTag& tag, std::size_t& end) {
    // The closing '>' must lie within this limit, which bounds the work done for each '<'.
    std::size_t limit = std::min(s.size(), pos + kMaxTagLength);
    std::size_t i = pos + 1;
    tag.closing = false;
    tag.value.clear();
    tag.attributes.clear();
    if (i < limit && s[i] == '/') {
        tag.closing = true;
        ++i;
    }
    // A letter must follow directly, so "a < b" and "<3" stay text.
    if (i >= limit || !std::isalpha(static_cast<unsigned char>(s[i])))
        return false;
    ReadName(s, i, limit, tag.name);
    if (i < limit && s[i] == '=') {
        ++i;
        if (!ReadValue(s, i, limit, tag.value))
            return false;
    }
    // Each round either returns or consumes at least one character, so the loop ends. `<size=30
    // a="x y">` arrives here with the value 30 already read, then stores the attribute a with the
    // value x y. An attribute without '=' gets an empty value.
    while (i < limit) {
        while (i < limit && s[i] == ' ')
            ++i;
        if (i >= limit)
            return false;
        if (s[i] == '>') {
            end = i + 1;
            return true;
        }
        // A self-closed tag is reported like an opening one; `closing` stays false.
        if (s[i] == '/' && i + 1 < limit && s[i + 1] == '>') {
            end = i + 2;
            return true;
        }
        std::string key;
        ReadName(s, i, limit, key);
        if (key.empty())
            return false;
        std::string val;
        if (i < limit && s[i] == '=') {
            ++i;
            if (!ReadValue(s, i, limit, val))
                return false;
        }
        tag.attributes.emplace_back(std::move(key), std::move(val));
    }
    return false;
}

// Accepts a colour name in any case, or '#' with 3, 4, 6 or 8 hex digits. `out` is written only on
// success.
bool ParseColor(const std::string& v, Color& out) {
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNames[] = {
        {"black", {0, 0, 0, 1}},         {"white", {1, 1, 1, 1}},
        {"red", {1, 0, 0, 1}},           {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}},     {"purple", {0.63f, 0.125f, 0.94f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    if (v.empty())
        return false;
    if (v[0] != '#') {
        for (const auto& n : kNames) {
            if (strcasecmp(n.name, v.c_str()) == 0) {
                out = n.color;
                return true;
            }
        }
        return false;
    }
    std::size_t digits = v.size() - 1;
    int d[8];
    // Checked before the loop below, since d has room for 8 digits only.
    if (digits != 3 && digits != 4 && digits != 6 && digits != 8)
        return false;
    for (std::size_t i = 0; i < digits; ++i) {
        d[i] = HexDigitValue(v[i + 1]);
        if (d[i] < 0)
            return false;
    }
    // Alpha stays 1 when the value has only 3 or 6 digits.
    float ch[4] = {1, 1, 1, 1};
    // A single digit stands for itself doubled: 8 gives 8 * 17 = 136, the same as 88 in the long
    // form, and F gives 255.
    if (digits <= 4) {
        for (std::size_t i = 0; i < digits; ++i)
            ch[i] = (d[i] * 17) / 255.0f;
    } else {
        for (std::size_t i = 0; i < digits / 2; ++i)
            ch[i] = (d[2 * i] * 16 + d[2 * i + 1]) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

// With a base of 28, "40" gives 40, "+4" gives 32, "-4" gives 24 and "150%" gives 42. A percentage
// is always of the base, so its sign does not make it relative. Other suffixes fail, and so does a
// result of 0 or less.
bool ParseSize(const std::string& v, float base, float& out) {
    if (v.empty())
        return false;
    char* endp = nullptr;
    float n = std::strtof(v.c_str(), &endp);
    if (endp == v.c_str())
        return false;
    std::string rest(endp);
    if (rest == "%") {
        out = base * n / 100.0f;
    } else if (rest.empty() || rest == "px") {
        out = (v[0] == '+' || v[0] == '-') ? base + n : n;
    } else {
        return false;
    }
    // A typo such as <size=30000> must not ask the font engine for giant glyphs.
    out = std::min(out, kMaxFontSize);
    return out > 0.0f;
}

// Working buffers of one layout, kept between calls to save allocations. `advances`, `codepoints`
// and `breaks` run parallel to the layout's characters; the line vectors run parallel to its
// lines.
struct Scratch {
    std::vector<float> advances;
    std::vector<utf32_t> codepoints;
    std::vector<char> breaks;
    std::vector<float> lineAscent;
    std::vector<float> lineDescent;
    std::vector<float> naturalTop;
    TextTag tag;
    TextLayout measure;
};

Scratch& Tmp() {
    static Scratch s;
    return s;
}

// A tag handler may lay out another text (to measure it); nested layouts use their own scratch.
int s_depth = 0;

// Counts a running layout for as long as it is in scope, so that an early return also restores the
// depth.
struct DepthGuard {
    DepthGuard() { ++s_depth; }
    ~DepthGuard() { --s_depth; }
};

// The style in force while the text is read, changed by tags.
class LayoutContext final : public TextTagContext {
public:
    LayoutContext(const TextSettings& settings, const TextLayout& layout)
        : m_settings(settings), m_layout(layout) {
        // The settings' own style sits at the bottom of both stacks and is never popped, so back()
        // is valid even after surplus closing tags.
        m_sizes.push_back(settings.fontSize);
        m_colors.push_back(settings.color);
    }

    int CharacterCount() const override { return static_cast<int>(m_layout.characters.size()); }
    // Switching off clears every level at once, including those opened by `<b>`. Text whose
    // settings are bold stays bold regardless.
    void SetBold(bool on) override { m_boldDepth = on ? m_boldDepth + 1 : 0; }
    bool IsBold() const override { return m_settings.bold || m_boldDepth > 0; }
    void SetColor(Color color) override {
        m_colors.push_back(color);
        ++m_handlerColors;
    }
    void ResetColor() override {
        // Without an earlier SetColor still counted, a reset does nothing.
        if (m_handlerColors > 0 && m_colors.size() > 1) {
            m_colors.pop_back();
            --m_handlerColors;
        }
    }

    // False when the tag is not one of the built-in ones or its value cannot be read.
    bool ApplyBuiltIn(const TextTag& tag) {
        if (tag.name == "b") {
            if (tag.closing) {
                m_boldDepth = std::max(0, m_boldDepth - 1);
            } else {
                ++m_boldDepth;
            }
            return true;
        }
        if (tag.name == "color") {
            if (tag.closing) {
                if (m_colors.size() > 1)
                    m_colors.pop_back();
                return true;
            }
            Color c;
            if (!ParseColor(tag.value, c))
                return false;
            m_colors.push_back(c);
            return true;
        }
        if (tag.name == "size") {
            if (tag.closing) {
                if (m_sizes.size() > 1)
                    m_sizes.pop_back();
                return true;
            }
            float size = 0.0f;
            // The base is the settings' size and not the current one, so a `<size=50%>` nested in
            // another does not compound.
            if (!ParseSize(tag.value, m_settings.fontSize, size))
                return false;
            m_sizes.push_back(size);
            return true;
        }
        return false;
    }

    float Size() const { return m_sizes.back(); }
    Color CurrentColor() const { return m_colors.back(); }

private:
    const TextSettings& m_settings;
    const TextLayout& m_layout;
    std::vector<float> m_sizes;
    std::vector<Color> m_colors;
    int m_boldDepth = 0;
    int m_handlerColors = 0;
};

void ReadCharacters(std::string_view text, const TextSettings& settings, TextLayout& out,
                    const TextTagRegistry* tags, Scratch& tmp) {
    LayoutContext ctx(settings, out);
    std::size_t pos = 0;
    int u16 = 0;
    while (pos < text.size()) {
        if (settings.richText && text[pos] == '<') {
            std::size_t end = 0;
            TextTag& tag = tmp.tag;
            if (ParseTag(text, pos, tag, end)) {
                // Built-in tags go first; the registry sees one of their names only when its value
                // could not be read. If neither takes the tag, its '<' becomes an ordinary
                // character and reading goes on right behind it.
                bool handled = ctx.ApplyBuiltIn(tag) || (tags && tags->Handle(tag, ctx));
                if (handled) {
                    // A tag yields no character but still counts in the source offsets: in `<b>A`
                    // the A has index 3 in both encodings.
                    u16 += Utf16Units(text, pos, end);
                    pos = end;
                    continue;
                }
            }
        }
        std::size_t start = pos;
        char32_t cp = utf8::Next(text, pos);
        int u16Here = u16;
        u16 += cp >= 0x10000 ? 2 : 1;
        // Dropped after its offset is counted, so CR LF becomes one line feed and later indices
        // still match the source.
        if (cp == '\r')
            continue;
        TextCharInfo& ch = out.characters.emplace_back();
        ch.character = cp;
        ch.utf8Index = static_cast<int>(start);
        ch.utf16Index = u16Here;
        ch.fontSize = ctx.Size();
        ch.bold = ctx.IsBold();
        ch.face = settings.face;
        ch.color = ctx.CurrentColor();
    }
}

// Horizontal room of a character at its own size and weight; a tab is as wide as four spaces, with
// no tab stops.
float AdvanceOf(const TextCharInfo& ch) {
    if (IsControl(ch.character))
        return 0.0f;
    if (ch.character == '\t')
        return 4.0f * FontLibrary::Advance(' ', ch.bold, ch.fontSize, ch.face);
    return FontLibrary::Advance(ch.character, ch.bold, ch.fontSize, ch.face);
}

// Fills `lines` with character ranges and gives each character an x relative to its line's start.
// Empty text produces no lines at all.
void BreakLines(const TextSettings& settings, Vector2 rectSize, TextLayout& out, Scratch& tmp) {
    // The line breaking library needs its tables set up before first use; the static runs this
    // once.
    static const bool initialised = [] {
        init_linebreak();
        return true;
    }();
    (void)initialised;
    auto& chars = out.characters;
    const int n = static_cast<int>(chars.size());
    tmp.advances.resize(n);
    tmp.codepoints.resize(n);
    tmp.breaks.resize(n);
    for (int i = 0; i < n; ++i) {
        tmp.advances[i] = AdvanceOf(chars[i]);
        tmp.codepoints[i] = static_cast<utf32_t>(chars[i].character);
    }
    if (n > 0)
        set_linebreaks_utf32(tmp.codepoints.data(), n, "zh", tmp.breaks.data());

    const bool wrap = settings.wrap && rectSize.x > 0.0f;
    const float maxWidth = rectSize.x;
    auto endLine = [&](int first, int last) {
        TextLineInfo& line = out.lines.emplace_back();
        line.firstChar = first;
        line.lastChar = last;
    };
    // `x` is the pen position in the current line, and `lastBreak` the last character of it after
    // which a break is allowed, or -1.
    int lineStart = 0;
    float x = 0.0f;
    int lastBreak = -1;
    for (int i = 0; i < n; ++i) {
        TextCharInfo& ch = chars[i];
        if (ch.character == '\n') {
            ch.topLeftX = x;
            endLine(lineStart, i);
            lineStart = i + 1;
            x = 0.0f;
            lastBreak = -1;
            continue;
        }
        float advance = tmp.advances[i];
        // The test against lineStart keeps at least one character on each line, however narrow the
        // rect.
        if (wrap && i > lineStart && !IsWhite(ch.character) && x + advance > maxWidth + kEpsilon) {
            // With no allowed break in this line the word itself is split, just before the current
            // character.
            int breakAfter = lastBreak >= lineStart ? lastBreak : i - 1;
            endLine(lineStart, breakAfter);
            lineStart = breakAfter + 1;
            x = 0.0f;
            lastBreak = -1;
            // Characters after the break were placed on the old line and are placed again. With
            // advances of 30 and a width of 100, "a bcd" overflows at c (90 + 30): the line ends
            // after the space, b moves from 60 to 0 and c lands at 30.
            for (int j = lineStart; j < i; ++j) {
                chars[j].topLeftX = x;
                x += tmp.advances[j];
                if (tmp.breaks[j] == LINEBREAK_ALLOWBREAK)
                    lastBreak = j;
            }
        }
        ch.topLeftX = x;
        x += advance;
        if (tmp.breaks[i] == LINEBREAK_ALLOWBREAK)
            lastBreak = i;
    }
    if (lineStart < n)
        endLine(lineStart, n - 1);
    // A final line feed opens one more line without characters, marked by lastChar being less than
    // firstChar.
    if (n > 0 && chars[n - 1].character == '\n')
        endLine(n, n - 1);
}

// Works in two sweeps: the first finds heights, pages and preferred sizes, the second aligns each
// page, which needs the widest line and the page's bottom known.
void PlaceLines(const TextSettings& settings, Vector2 rectSize, TextLayout& out, Scratch& tmp) {
    auto& chars = out.characters;
    auto& lines = out.lines;
    const int lineCount = static_cast<int>(lines.size());
    const float height = rectSize.y;
    const bool paged = settings.overflow == TextOverflow::Page && height > 0.0f;
    const int limit = settings.maxVisibleLines > 0 ? settings.maxVisibleLines : lineCount;

    tmp.lineAscent.assign(lineCount, 0.0f);
    tmp.lineDescent.assign(lineCount, 0.0f);
    tmp.naturalTop.assign(lineCount, 0.0f);
    float y = 0.0f;
    float pageTop = 0.0f;
    int page = 0;
    out.preferredWidth = 0.0f;
    out.preferredHeight = 0.0f;
    for (int li = 0; li < lineCount; ++li) {
        TextLineInfo& line = lines[li];
        float ascent = 0.0f, descent = 0.0f, width = 0.0f;
        for (int i = line.firstChar; i <= line.lastChar; ++i) {
            const TextCharInfo& ch = chars[i];
            ascent = std::max(ascent, FontLibrary::Ascent(ch.bold, ch.fontSize, ch.face));
            descent = std::max(descent, FontLibrary::Descent(ch.bold, ch.fontSize, ch.face));
            // The last non-white character sets the width, so a line of spaces has width 0.
            if (!IsWhite(ch.character))
                width = ch.topLeftX + tmp.advances[i];
        }
        if (line.lastChar < line.firstChar) {
            // An empty last line takes the style of the line feed before it.
            bool bold = settings.bold;
            float size = settings.fontSize;
            if (line.firstChar > 0) {
                bold = chars[line.firstChar - 1].bold;
                size = chars[line.firstChar - 1].fontSize;
            }
            ascent = FontLibrary::Ascent(bold, size, settings.face);
            descent = FontLibrary::Descent(bold, size, settings.face);
        }
        tmp.lineAscent[li] = ascent;
        tmp.lineDescent[li] = descent;
        line.height = ascent + descent;
        line.width = width;
        out.preferredWidth = std::max(out.preferredWidth, width);
        tmp.naturalTop[li] = y;
        // The first condition keeps a line taller than the page from leaving an empty page before
        // it. With a height of 100 and lines of 40, the third line would end at 120, so it starts
        // the next page at top 0.
        if (paged && li > 0 && y - pageTop > kEpsilon &&
            y - pageTop + line.height > height + kEpsilon) {
            ++page;
            pageTop = y;
        }
        line.pageNumber = page;
        line.top = y - (paged ? pageTop : 0.0f);
        // The last line within the limit decides. The height runs on across pages, and spacing
        // after that line is not included.
        if (li < limit)
            out.preferredHeight = y + line.height;
        y += line.height + settings.lineSpacing;
        if (line.lastChar >= line.firstChar && chars[line.lastChar].character == '\n')
            y += settings.paragraphSpacing;
    }
    out.pageCount = page + 1;
    // Out-of-range pages are clamped: page 9 of 3 shows the third, index 2.
    const int shownPage = std::clamp(settings.pageToDisplay, 1, out.pageCount) - 1;

    bool truncated = false;
    for (int li = 0; li < lineCount; ++li) {
        TextLineInfo& line = lines[li];
        bool visible = li < limit;
        if (settings.overflow == TextOverflow::Truncate && height > 0.0f &&
            line.top + line.height > height + kEpsilon) {
            // Stays set, so once a line fails to fit, every later one is hidden too, even a
            // smaller one that might fit.
            truncated = true;
        }
        if (truncated)
            visible = false;
        if (paged && line.pageNumber != shownPage)
            visible = false;
        line.visible = visible;
    }

    // Vertical alignment: each page (or the whole text) is placed by the bottom of its last
    // line that can show.
    float vFactor = settings.alignV == TextAlignV::Top      ? 0.0f
                    : settings.alignV == TextAlignV::Middle ? 0.5f
                                                            : 1.0f;
    float hFactor = settings.alignH == TextAlignH::Left     ? 0.0f
                    : settings.alignH == TextAlignH::Center ? 0.5f
                                                            : 1.0f;
    // Without a rect width, lines are aligned within the widest line.
    float rectWidth = rectSize.x > 0.0f ? rectSize.x : out.preferredWidth;
    int li = 0;
    while (li < lineCount) {
        int pageEnd = li;
        float blockBottom = 0.0f;
        // Page numbers never decrease from line to line, so each page is one consecutive run.
        while (pageEnd < lineCount && lines[pageEnd].pageNumber == lines[li].pageNumber) {
            const TextLineInfo& l = lines[pageEnd];
            bool counts = pageEnd < limit &&
                          (settings.overflow != TextOverflow::Truncate || l.visible || paged);
            if (counts)
                blockBottom = l.top + l.height;
            ++pageEnd;
        }
        // A block of 60 in a height of 100 moves down 20 for Middle and 40 for Bottom. A block
        // taller than the rect gets a negative offset and starts above it.
        float offset = vFactor == 0.0f ? 0.0f : (height - blockBottom) * vFactor;
        for (int k = li; k < pageEnd; ++k) {
            TextLineInfo& line = lines[k];
            line.top += offset;
            line.baseline = line.top + tmp.lineAscent[k];
            line.x = (rectWidth - line.width) * hFactor;
            for (int i = line.firstChar; i <= line.lastChar; ++i) {
                TextCharInfo& ch = chars[i];
                // Turns the line-relative x into layout space. This may happen only once per
                // character, which holds because each belongs to exactly one line.
                ch.topLeftX += line.x;
                ch.bottomLeftX = ch.topLeftX;
                ch.topRightX = ch.bottomRightX = ch.topLeftX + tmp.advances[i];
                ch.baseline = line.baseline;
                // Characters of different sizes share the baseline, but each box uses its own
                // ascent and descent.
                ch.ascender = line.baseline - FontLibrary::Ascent(ch.bold, ch.fontSize, ch.face);
                ch.descender = line.baseline + FontLibrary::Descent(ch.bold, ch.fontSize, ch.face);
                ch.lineNumber = k;
                ch.pageNumber = line.pageNumber;
                ch.visible = line.visible && !IsWhite(ch.character);
            }
        }
        li = pageEnd;
    }
}

}  // namespace

void TextLayouter::Layout(std::string_view text, const TextSettings& settings, Vector2 rectSize,
                          TextLayout& out, const TextTagRegistry* tags) {
    Scratch nested;
    // The buffers must be picked before the guard raises the depth, or an outermost layout would
    // count as nested.
    Scratch& tmp = s_depth == 0 ? Tmp() : nested;
    DepthGuard guard;
    out.Clear();
    out.rectSize = rectSize;
    // Runs before any tag is handled, so handlers can start each layout from a fresh state.
    if (tags)
        tags->BeginLayout();
    ReadCharacters(text, settings, out, tags, tmp);
    // Without fonts the characters and their source indices are still delivered, but there are no
    // lines and the preferred sizes stay 0.
    if (!FontLibrary::IsAvailable()) {
        for (TextCharInfo& ch : out.characters)
            ch.visible = false;
        return;
    }
    BreakLines(settings, rectSize, out, tmp);
    PlaceLines(settings, rectSize, out, tmp);
}

float TextLayouter::PreferredWidth(std::string_view text, const TextSettings& settings,
                                   const TextTagRegistry* tags) {
    TextSettings unwrapped = settings;
    unwrapped.wrap = false;
    TextLayout nested;
    TextLayout& m = s_depth == 0 ? Tmp().measure : nested;
    // A zero height also switches off paging and truncation. Lines beyond the visible limit still
    // count towards this width.
    Layout(text, unwrapped, {0.0f, 0.0f}, m, tags);
    return m.preferredWidth;
}

// Wraps at `width` in a rect of height 0, so that overflow modes do not interfere; the visible
// line limit still applies.
float TextLayouter::PreferredHeight(std::string_view text, const TextSettings& settings,
                                    float width, const TextTagRegistry* tags) {
    TextLayout nested;
    TextLayout& m = s_depth == 0 ? Tmp().measure : nested;
    Layout(text, settings, {width, 0.0f}, m, tags);
    return m.preferredHeight;
}

}  // namespace fog
