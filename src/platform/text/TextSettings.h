#pragma once

#include "platform/math/Geometry.h"

namespace fog {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

// The typeface of a text: a plain sans for the interface, a serif for long reading and a
// handwriting face. Each is a font family found with fontconfig (FontLibrary).
enum class FontFace { Sans, Serif, Hand };

// What happens to lines that do not fit the rect's height.
enum class TextOverflow {
    Overflow,  // every line is shown, below the rect if need be
    Truncate,  // lines whose bottom passes the rect's bottom are not visible
    Page,      // lines are split into pages of the rect's height; one page is shown
};

// How one text is laid out. Sizes and distances are canvas units.
struct TextSettings {
    float fontSize = 28.0f;
    Color color = Color::White();
    bool bold = false;
    FontFace face = FontFace::Sans;
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    // Extra space between two lines (may be negative); the line's own height comes from the font.
    float lineSpacing = 0.0f;
    // Further space after a line that a line feed ends (between paragraphs).
    float paragraphSpacing = 0.0f;
    // Wrap at the rect's width (a width of 0 or less never wraps).
    bool wrap = true;
    // At most this many lines are visible; 0 = no limit. Characters beyond are laid out but
    // not visible, and do not count in the preferred height.
    int maxVisibleLines = 0;
    TextOverflow overflow = TextOverflow::Overflow;
    // The page shown in TextOverflow::Page, counting from 1.
    int pageToDisplay = 1;
    // Tags are read only when this is on; otherwise every character is text.
    bool richText = true;

    friend bool operator==(const TextSettings&, const TextSettings&) = default;
};

}  // namespace fog
