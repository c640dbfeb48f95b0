#pragma once

#include <string>
#include <vector>

#include "platform/math/Geometry.h"
#include "platform/text/TextSettings.h"

namespace fog {

// Layout space: origin at the rect's top-left corner, x to the right, y downwards, canvas units.
// The drawer maps it to pixels with one origin and one scale, so these numbers are exactly where
// the glyphs land.

// One laid-out character: every codepoint of the text once the tags are taken out, including
// spaces and line feeds (which are never visible).
struct TextCharInfo {
    char32_t character = 0;
    int utf8Index = 0;   // byte offset of the character in the source text (tags included)
    int utf16Index = 0;  // the same offset counted in UTF-16 code units
    int lineNumber = 0;
    int pageNumber = 0;  // from 0
    // The character's box: its advance horizontally, the line's ascender to its descender at
    // the character's size vertically. Upright text, so the corners pair up (topLeftX ==
    // bottomLeftX, topRightX == bottomRightX); all four are kept for the hit tests.
    float topLeftX = 0.0f;
    float topRightX = 0.0f;
    float bottomLeftX = 0.0f;
    float bottomRightX = 0.0f;
    float ascender = 0.0f;   // y of the top of the box: baseline - the font's ascent at this size
    float descender = 0.0f;  // y of the bottom of the box: baseline + the font's descent
    float baseline = 0.0f;   // y of the line's baseline
    float fontSize = 0.0f;
    bool bold = false;
    FontFace face = FontFace::Sans;
    Color color = Color::White();
    // Drawn: not white space, within the line limit, not truncated, on the page shown.
    bool visible = false;
};

struct TextLineInfo {
    float top = 0.0f;
    float baseline = 0.0f;
    float height = 0.0f;  // ascent + descent of the line's largest characters (no spacing)
    float width = 0.0f;   // from the first character's left to the last visible one's right
    float x = 0.0f;       // left of the line's first character after alignment
    int firstChar = 0;
    int lastChar = -1;  // inclusive; lastChar < firstChar for a line without characters
    int pageNumber = 0;
    bool visible = true;  // within the line limit, not truncated, on the page shown
};

struct TextLayout {
    std::vector<TextCharInfo> characters;
    std::vector<TextLineInfo> lines;
    Vector2 rectSize;  // the rect the text was laid out in
    // The widest line's width (the preferred single-line width when nothing wraps) and the
    // height of the visible lines (counted from the first line's top, spacing included).
    float preferredWidth = 0.0f;
    float preferredHeight = 0.0f;
    int pageCount = 1;

    void Clear() {
        characters.clear();
        lines.clear();
        preferredWidth = preferredHeight = 0.0f;
        pageCount = 1;
    }
    // The laid-out characters from `first` to `last` (inclusive) as UTF-8.
    std::string Text(int first, int last) const;
};

}  // namespace fog
