#pragma once

#include <SDL_ttf.h>

#include <string>

namespace fog {

// The game's font: Noto Sans CJK SC (regular and bold faces, found with fontconfig), unless
// FOGTALK_FONT names a font file or SetFontFile is called. A custom font without a bold file
// draws bold with the font engine's bold style. Metrics for layout are read once at a large
// size without hinting and scaled, so a layout does not depend on the window's scale.
class FontLibrary {
public:
    // Use this font file (regular face; `boldFile` may be empty). Drops every cached metric;
    // layouts made before must be redone and atlases cleared (TextDrawer::ClearCaches).
    static void SetFontFile(const std::string& regularFile, const std::string& boldFile = {});
    // Back to FOGTALK_FONT or the system's Noto Sans CJK SC.
    static void UseDefaultFont();

    // The files in use (resolved on first use); empty when no font could be found.
    static const std::string& RegularFile();
    static const std::string& BoldFile();
    // False (and logged once) when no font could be opened; layouts are then empty.
    static bool IsAvailable();

    // Metrics in canvas units for a font size in canvas units.
    static float Advance(char32_t c, bool bold, float fontSize);
    static float Ascent(bool bold, float fontSize);
    static float Descent(bool bold, float fontSize);  // positive, below the baseline

    // The face for rasterising at a pixel size (hinted, cached; bold without a bold file is
    // the regular face with the bold style). nullptr when no font is available.
    static TTF_Font* RenderFont(bool bold, int pixelSize);

    // Changes with every font switch, so caches keyed by glyphs know when to drop.
    static int Generation();

    // Closes every open face (end of the program, tests).
    static void Shutdown();
};

}  // namespace fog
