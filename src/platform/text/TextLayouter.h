#pragma once

#include <string_view>

#include "platform/math/Geometry.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextSettings.h"
#include "platform/text/TextTagRegistry.h"

namespace fog {

// Lays out rich text: tags `<color=red>`, `<color=#RRGGBB>`, `<color=#RRGGBBAA>`, `<b>`,
// `<size=N>` (canvas units, or `N%` of the base size) with their closing tags, plus the custom
// tags of a registry. Lines wrap at the rect's width where Unicode line breaking allows (between
// Chinese characters, never before closing punctuation, not inside Latin words unless a word is
// wider than the line); a line feed always breaks. Uses the fonts of FontLibrary.
// Tags that are not built in and not in the registry, and tags whose value cannot be read
// (`<color=nocolour>`), stay in the text as plain characters. A closing tag without its opening
// one is dropped. Main thread only; a tag handler may lay out other texts.
class TextLayouter {
public:
    // Lays `text` out in a rect of `rectSize` (canvas units) into `out`, reusing its storage.
    static void Layout(std::string_view text, const TextSettings& settings, Vector2 rectSize,
                       TextLayout& out, const TextTagRegistry* tags = nullptr);

    // The width of the widest line when nothing wraps (explicit line feeds still break).
    static float PreferredWidth(std::string_view text, const TextSettings& settings,
                                const TextTagRegistry* tags = nullptr);
    // The height of the visible lines when wrapped at `width`.
    static float PreferredHeight(std::string_view text, const TextSettings& settings, float width,
                                 const TextTagRegistry* tags = nullptr);
};

}  // namespace fog
