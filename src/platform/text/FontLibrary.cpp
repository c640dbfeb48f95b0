/*
 * Finds the font files behind each face, keeps one open font per face and style, and serves both
 * layout metrics and glyph drawing from it. All of it lives in one static State. Metric and
 * drawing calls go through Use, which resolves a face the first time it is needed and swaps in the
 * sans face where that one falls back. A font switch closes every face, so the next use resolves
 * it afresh, and raises the generation to tell outside caches. Since layout and drawing share a
 * font, Prepare must set size and hinting before each use.
 */
#include "platform/text/FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/Logger.h"
#include "platform/text/FontFile.h"

namespace fog {
namespace {

constexpr const char* kTag = "SYSTEM";
constexpr int kFaces = 3;
// Metrics are read at this pixel size without hinting and scaled linearly to any size.
constexpr int kMetricSize = 256;

struct Family {
    const char* name;
    const char* regularPattern;
    const char* boldPattern;
};

// Indexed by the FontFace value; entry 0 is the face the others fall back to. The name must equal
// a family name that fontconfig reports, because Match compares them exactly.
constexpr Family kFamilies[kFaces] = {
    {"Noto Sans CJK SC", "Noto Sans CJK SC:style=Regular", "Noto Sans CJK SC:style=Bold"},
    {"Noto Serif CJK SC", "Noto Serif CJK SC:style=Regular", "Noto Serif CJK SC:style=Bold"},
    {"LXGW WenKai", "LXGW WenKai:style=Regular", "LXGW WenKai:style=Bold"},
};

// A font file and the face's place within it, which matters for collections holding several faces.
struct FaceFile {
    std::string path;
    int index = 0;
};

struct MetricFace {
    TTF_Font* font = nullptr;
    float ascent = 0.0f;     // per pixel of font size
    float descent = 0.0f;    // positive
    std::vector<float> bmp;  // advance per pixel of font size; < 0 = not read yet
    // Advances of characters from 0x10000 up, which bmp does not cover.
    std::unordered_map<char32_t, float> other;
    int size = 0;         // the pixel size the font is set to
    bool hinted = false;  // metrics are read unhinted, glyphs drawn hinted
};

// Sets the style's one font to a size and hinting; nullptr when the size cannot be set.
TTF_Font* Prepare(MetricFace& m, int size, bool hinted) {
    if (m.size != size) {
        if (TTF_SetFontSize(m.font, size) != 0)
            return nullptr;
        // Recorded only after the font took the size, so a failed change is tried again by the
        // next call.
        m.size = size;
    }
    if (m.hinted != hinted) {
        TTF_SetFontHinting(m.font, hinted ? TTF_HINTING_NORMAL : TTF_HINTING_NONE);
        m.hinted = hinted;
    }
    return m.font;
}

// What is known of one face. `resolved` means the search has run, even if it failed; `available`
// means both styles are open. Face 0 never sets `useSans`, so a fallback is a single step and
// cannot loop.
struct Face {
    bool resolved = false;
    bool available = false;
    // Draws with the sans face (its family is missing, or one file is behind every face).
    bool useSans = false;
    // Paths given through SetFaceFile. CloseFace leaves them alone, so they still apply when the
    // face is resolved again.
    std::string explicitRegular;
    std::string explicitBold;
    FaceFile regular;
    FaceFile bold;
    // No bold file: the regular file is opened a second time with the bold style.
    bool syntheticBold = false;
    // One font per style serves layout and drawing alike, set to the size and hinting asked
    // for last: a CJK face holds megabytes of tables, so a face per pixel size (or a second
    // one for drawing) would cost that much again.
    MetricFace metrics[2];
};

struct State {
    bool explicitFont = false;
    std::string explicitRegular;
    std::string explicitBold;
    Face faces[kFaces];
    int generation = 1;

    ~State() {
        // After TTF_Quit the faces are gone with the font engine.
        if (TTF_WasInit() <= 0)
            return;
        for (Face& face : faces) {
            for (auto& m : face.metrics) {
                if (m.font)
                    TTF_CloseFont(m.font);
            }
        }
    }
};

State& S() {
    static State s;
    return s;
}

bool EnsureTtf() {
    // TTF_Init counts its calls, so it is made only when the engine is not already running,
    // whoever started it.
    if (TTF_WasInit() > 0)
        return true;
    if (TTF_Init() != 0) {
        Logger::Error(kTag, "Font engine failed to start: {0}", TTF_GetError());
        return false;
    }
    return true;
}

// The face of a collection whose family is `family`, else the first.
int FaceIndexInFile(const std::string& path, const char* family) {
    // Opened only to learn how many faces the file holds. Any failure ends in index 0, which is
    // also right for a file with a single face.
    TTF_Font* probe = FontFile::Open(path, 16, 0);
    if (!probe)
        return 0;
    long faces = TTF_FontFaces(probe);
    TTF_CloseFont(probe);
    for (long i = 0; i < faces; ++i) {
        TTF_Font* f = FontFile::Open(path, 16, i);
        if (!f)
            continue;
        const char* name = TTF_FontFaceFamilyName(f);
        bool match = name && std::strcmp(name, family) == 0;
        TTF_CloseFont(f);
        if (match)
            return static_cast<int>(i);
    }
    return 0;
}

// Asks fontconfig for a family in a style; empty when the match is another family.
FaceFile Match(const char* pattern, const char* familyName, bool wantBold, bool requireFamily) {
    FaceFile result;
    if (!FcInit())
        return result;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat)
        return result;
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    // Fontconfig offers the nearest font it has when the family is missing, so an answer alone
    // proves nothing. The checks below compare the family names, of which a font may list several,
    // and for bold the weight. A family with no bold file thus yields an empty path, and
    // ResolveFace turns to synthetic bold.
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    if (!match)
        return result;
    bool familyOk = !requireFamily;
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        if (std::strcmp(reinterpret_cast<const char*>(family), familyName) == 0)
            familyOk = true;
    }
    int weight = 0;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcChar8* file = nullptr;
    int index = 0;
    if (familyOk && (!wantBold || weight >= FC_WEIGHT_BOLD) &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The string belongs to `match`, so it is copied before the pattern is destroyed.
        result.path = reinterpret_cast<const char*>(file);
        result.index = index;
    }
    FcPatternDestroy(match);
    return result;
}

void CloseFace(Face& face) {
    for (auto& m : face.metrics) {
        if (m.font)
            TTF_CloseFont(m.font);
        // Drops the cached advances with the font, as they hold for that file only.
        m = MetricFace{};
    }
    face.resolved = false;
    face.available = false;
    face.useSans = false;
}

void CloseAll() {
    for (Face& face : S().faces)
        CloseFace(face);
}

TTF_Font* OpenFace(const FaceFile& face, int size, bool boldStyle) {
    TTF_Font* f = FontFile::Open(face.path, size, face.index);
    if (f && boldStyle)
        TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    return f;
}

bool OpenMetrics(Face& s) {
    for (int b = 0; b < 2; ++b) {
        // Slot 0 is regular and slot 1 bold. If the second fails to open, the first stays open
        // here and ResolveFace closes it through CloseFace.
        const FaceFile& face = (b == 1 && !s.syntheticBold) ? s.bold : s.regular;
        TTF_Font* f = OpenFace(face, kMetricSize, b == 1 && s.syntheticBold);
        if (!f) {
            Logger::Error(kTag, "Font {0} cannot be opened: {1}", face.path, TTF_GetError());
            return false;
        }
        TTF_SetFontHinting(f, TTF_HINTING_NONE);
        s.metrics[b].font = f;
        s.metrics[b].size = kMetricSize;
        s.metrics[b].hinted = false;
        s.metrics[b].ascent = static_cast<float>(TTF_FontAscent(f)) / kMetricSize;
        // SDL_ttf gives the descent as a negative number: -64 at size 256 is stored as 0.25.
        s.metrics[b].descent = static_cast<float>(-TTF_FontDescent(f)) / kMetricSize;
        // One slot per character below 0x10000, 256 KB a style, so that Advance can index by the
        // character itself.
        s.metrics[b].bmp.assign(0x10000, -1.0f);
    }
    return true;
}

// Finds the files of one face and opens its metric fonts.
void ResolveFace(int index) {
    State& st = S();
    Face& s = st.faces[index];
    if (s.resolved)
        return;
    // Set before the search, so a failure is remembered and neither searched for nor logged again
    // until CloseFace clears it.
    s.resolved = true;
    s.available = false;
    s.useSans = false;
    if (!EnsureTtf())
        return;
    const Family& family = kFamilies[index];
    s.regular = {};
    s.bold = {};
    s.syntheticBold = false;
    // Order of choice: the face's own file, then the file for every face, then the environment
    // variable, then fontconfig. An empty path given to SetFontFile skips the environment variable
    // and ends at fontconfig.
    std::string regular = s.explicitRegular;
    std::string bold = s.explicitBold;
    if (regular.empty()) {
        if (st.explicitFont) {
            regular = st.explicitRegular;
            bold = st.explicitBold;
        } else if (const char* env = std::getenv("FOGTALK_FONT"); env && *env) {
            regular = env;
        }
        // One file behind every face: the other faces share the sans face's fonts.
        if (!regular.empty() && index != 0) {
            s.useSans = true;
            return;
        }
    }
    if (!regular.empty()) {
        s.regular = {regular, FaceIndexInFile(regular, family.name)};
        if (!bold.empty()) {
            s.bold = {bold, FaceIndexInFile(bold, family.name)};
        } else {
            s.syntheticBold = true;
        }
    } else {
        s.regular = Match(family.regularPattern, family.name, false, true);
        s.bold = Match(family.boldPattern, family.name, true, true);
        // Only the sans face goes on to look for a substitute; the others take whatever sans
        // resolves to.
        if (s.regular.path.empty() && index != 0) {
            Logger::Warning(kTag, "Font {0} not found; its texts use {1}", family.name,
                            kFamilies[0].name);
            s.useSans = true;
            return;
        }
        if (s.regular.path.empty()) {
            // Accepts any family, since some font for Chinese text is better than none.
            s.regular = Match("sans-serif:lang=zh-cn", family.name, false, false);
            if (!s.regular.path.empty())
                Logger::Warning(kTag, "Font {0} not found; using {1}", family.name, s.regular.path);
        }
        if (s.bold.path.empty())
            s.syntheticBold = true;
    }
    if (s.regular.path.empty()) {
        if (index == 0)
            Logger::Error(kTag, "No font found for the text");
        else
            s.useSans = true;
        return;
    }
    if (!OpenMetrics(s)) {
        CloseFace(s);
        // CloseFace has just cleared both flags. Without setting them again, each use of the face
        // would retry the files that failed.
        s.resolved = true;
        s.useSans = index != 0;
        return;
    }
    s.available = true;
}

// The resolved face that draws `face`: itself, or the sans face it falls back to.
Face& Use(FontFace face) {
    const int index = static_cast<int>(face);
    // A value outside the table counts as face 0.
    const int i = index >= 0 && index < kFaces ? index : 0;
    ResolveFace(i);
    Face& f = S().faces[i];
    if (f.useSans) {
        ResolveFace(0);
        return S().faces[0];
    }
    return f;
}

float ReadAdvance(MetricFace& m, char32_t c) {
    int minx, maxx, miny, maxy, advance = 0;
    // RenderFont may have left the font hinted and at a drawing size, so it is set back before
    // measuring.
    TTF_Font* font = Prepare(m, kMetricSize, false);
    if (!font || TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy,
                                    &advance) != 0) {
        // A glyph that cannot be measured gets width 0. Advance caches that like any other result,
        // so it is not asked for again.
        advance = 0;
    }
    return static_cast<float>(advance) / kMetricSize;
}

}  // namespace

void FontLibrary::SetFontFile(const std::string& regularFile, const std::string& boldFile) {
    State& s = S();
    // Closing marks the faces unresolved, which is what makes the next use read the new paths.
    CloseAll();
    s.explicitFont = true;
    s.explicitRegular = regularFile;
    s.explicitBold = boldFile;
    // Files set for single faces would otherwise win over this one, so SetFaceFile has to come
    // after this call.
    for (Face& face : s.faces) {
        face.explicitRegular.clear();
        face.explicitBold.clear();
    }
    ++s.generation;
}

void FontLibrary::SetFaceFile(FontFace face, const std::string& regularFile,
                              const std::string& boldFile) {
    State& s = S();
    // Closes every face, not only the one changed, so font pointers handed out earlier are no
    // longer valid.
    CloseAll();
    Face& f = s.faces[static_cast<int>(face) % kFaces];
    f.explicitRegular = regularFile;
    f.explicitBold = boldFile;
    ++s.generation;
}

void FontLibrary::UseDefaultFont() {
    State& s = S();
    CloseAll();
    s.explicitFont = false;
    s.explicitRegular.clear();
    s.explicitBold.clear();
    for (Face& face : s.faces) {
        face.explicitRegular.clear();
        face.explicitBold.clear();
    }
    ++s.generation;
}

const std::string& FontLibrary::RegularFile(FontFace face) {
    // For a face that fell back, this is the sans face's file.
    return Use(face).regular.path;
}

const std::string& FontLibrary::BoldFile(FontFace face) {
    Face& f = Use(face);
    return f.syntheticBold ? f.regular.path : f.bold.path;
}

bool FontLibrary::IsAvailable() {
    return Use(FontFace::Sans).available;
}

void FontLibrary::Open(FontFace face) {
    Use(face);
}

float FontLibrary::Advance(char32_t c, bool bold, float fontSize, FontFace face) {
    Face& s = Use(face);
    if (!s.available)
        return 0.0f;
    MetricFace& m = s.metrics[bold ? 1 : 0];
    if (c < 0x10000) {
        // A reference into the table, so the first reading is stored in place. A glyph 128 pixels
        // wide at size 256 is kept as 0.5 and gives 15 units at font size 30.
        float& a = m.bmp[c];
        if (a < 0.0f)
            a = ReadAdvance(m, c);
        return a * fontSize;
    }
    auto it = m.other.find(c);
    if (it == m.other.end())
        it = m.other.emplace(c, ReadAdvance(m, c)).first;
    return it->second * fontSize;
}

float FontLibrary::Ascent(bool bold, float fontSize, FontFace face) {
    Face& s = Use(face);
    return s.available ? s.metrics[bold ? 1 : 0].ascent * fontSize : 0.0f;
}

float FontLibrary::Descent(bool bold, float fontSize, FontFace face) {
    Face& s = Use(face);
    return s.available ? s.metrics[bold ? 1 : 0].descent * fontSize : 0.0f;
}

TTF_Font* FontLibrary::RenderFont(bool bold, int pixelSize, FontFace face) {
    Face& s = Use(face);
    if (!s.available || pixelSize <= 0)
        return nullptr;
    // Changes the very font that layout measures with. Layout is unaffected: ascent and descent
    // are already stored, and ReadAdvance sets its own size.
    return Prepare(s.metrics[bold ? 1 : 0], pixelSize, true);
}

int FontLibrary::Generation() {
    return S().generation;
}

void FontLibrary::Shutdown() {
    State& s = S();
    // Has to run while the font engine is still up, as CloseAll does not check for that. The
    // chosen files are kept, so a later call would open the fonts again.
    CloseAll();
    ++s.generation;
}

}  // namespace fog
