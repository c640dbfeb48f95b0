#pragma once

#include <SDL_ttf.h>

#include <string>

#include "platform/text/TextSettings.h"

namespace fog {

// The text's fonts, one family per face, each with regular and bold files found with
// fontconfig: Sans = Noto Sans CJK SC, Serif = Noto Serif CJK SC, Hand = LXGW WenKai. A face
// whose family is not installed falls back to the sans face (logged once). FOGTALK_FONT or
// SetFontFile puts one font file behind every face; SetFaceFile behind one. A font without a
// bold file draws bold with the font engine's bold style. Metrics for layout are read once at
// a large size without hinting and scaled, so a layout does not depend on the window's scale.
class FontLibrary {
public:
    // Use this font file for every face (regular; `boldFile` may be empty). Drops every cached
    // metric; layouts made before must be redone and atlases cleared (TextDrawer::ClearCaches).
    static void SetFontFile(const std::string& regularFile, const std::string& boldFile = {});
    // This font file for one face only (after SetFontFile or the defaults).
    static void SetFaceFile(FontFace face, const std::string& regularFile,
                            const std::string& boldFile = {});
    // Back to FOGTALK_FONT or the system's families.
    static void UseDefaultFont();

    // The files in use for a face (resolved on first use); empty when no font could be found.
    static const std::string& RegularFile(FontFace face = FontFace::Sans);
    static const std::string& BoldFile(FontFace face = FontFace::Sans);
    // False (and logged once) when no font could be opened; layouts are then empty.
    static bool IsAvailable();
    // Finds and opens a face's fonts now rather than in the frame that first lays it out.
    static void Open(FontFace face);

    // Metrics in canvas units for a font size in canvas units.
    static float Advance(char32_t c, bool bold, float fontSize, FontFace face = FontFace::Sans);
    static float Ascent(bool bold, float fontSize, FontFace face = FontFace::Sans);
    // Positive, below the baseline.
    static float Descent(bool bold, float fontSize, FontFace face = FontFace::Sans);

    // The face for rasterising at a pixel size (hinted; bold without a bold file is the
    // regular face with the bold style). One font per face and style serves layout and drawing
    // and is set to the size asked for, so the pointer serves until the next FontLibrary call.
    // nullptr when no font is available.
    static TTF_Font* RenderFont(bool bold, int pixelSize, FontFace face = FontFace::Sans);

    // Changes with every font switch, so caches keyed by glyphs know when to drop.
    static int Generation();

    // Closes every open face (end of the program, tests).
    static void Shutdown();
};

}  // namespace fog
