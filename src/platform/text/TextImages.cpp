/*
 * Turns a layout into cached pictures and draws them on one renderer. ImageFor finds or resets a
 * text's image and Split groups its lines into bands; ComposeBand then paints a band from atlas
 * glyphs when it is first needed, and MakeTexture uploads it only if it cannot be blended straight
 * into memory. Both add to image.bytes and m_bytes, which Release subtracts again. Draw also does
 * the housekeeping, dropping idle images and holding the total to a budget.
 */
#include "platform/text/TextImages.h"

#include <algorithm>
#include <cmath>

#include "platform/text/GlyphAtlas.h"

namespace fog {
namespace {

// Larger glyphs would not fit an atlas page anyway.
constexpr int kMaxPixelSize = 1000;
// A picture not drawn in this many draws is let go (checked every so many draws).
constexpr std::uint64_t kIdleDraws = 1u << 16;
constexpr std::uint64_t kIdleCheckEvery = 1024;

// Clamps before scaling, so values outside 0 to 1 cannot wrap in the byte; 0.5 becomes 128.
Uint8 Channel(float v) {
    if (v <= 0.0f)
        return 0;
    if (v >= 1.0f)
        return 255;
    return static_cast<Uint8>(std::lround(v * 255.0f));
}

// A 12-unit font at scale 1.5 is rasterised at 18 pixels; a size that rounds to 0 is raised to 1.
int PixelSize(const TextCharInfo& ch, float scale) {
    return std::clamp(static_cast<int>(std::lround(ch.fontSize * scale)), 1, kMaxPixelSize);
}

// `src` of alpha `a` (0..255) over `dst`, neither premultiplied: the pixel that blending both in
// turn onto a background gives, as one.
std::uint32_t Over(std::uint32_t dst, std::uint32_t rgb, std::uint32_t a) {
    const std::uint32_t da = dst >> 24;
    if (da == 0 || a == 255)
        return a << 24 | rgb;
    // With da and a both 128, rest is 128 * 127 / 255 = 63 and oa is 191. Past the shortcut above
    // da is not 0, so oa is not 0 either and mix can divide by it; adding oa / 2 rounds to
    // nearest.
    const std::uint32_t rest = da * (255 - a) / 255;
    const std::uint32_t oa = a + rest;
    auto mix = [&](int shift) {
        const std::uint32_t s = (rgb >> shift) & 0xFF;
        const std::uint32_t d = (dst >> shift) & 0xFF;
        return ((s * a + d * rest + oa / 2) / oa) << shift;
    };
    return oa << 24 | mix(16) | mix(8) | mix(0);
}

}  // namespace

// Needs the renderer still alive. m_transient can be left out, as Draw releases it before
// returning and Prepare does not use it.
TextImages::~TextImages() {
    for (auto& [id, image] : m_images)
        Release(image);
}

// Frees the pictures but leaves the map entry; the empty band list makes ImageFor split the text
// again on its next use.
void TextImages::Release(Image& image) {
    for (Band& band : image.bands) {
        if (band.texture)
            SDL_DestroyTexture(band.texture);
    }
    image.bands.clear();
    m_bytes -= image.bytes;
    image.bytes = 0;
}

void TextImages::Forget(std::uint64_t id) {
    auto it = m_images.find(id);
    if (it == m_images.end())
        return;
    Release(it->second);
    m_images.erase(it);
}

void TextImages::DropIdle() {
    for (auto it = m_images.begin(); it != m_images.end();) {
        if (it->second.lastUse + kIdleDraws < m_draws) {
            Release(it->second);
            it = m_images.erase(it);
        } else {
            ++it;
        }
    }
}

// Collects consecutive visible lines into a band until the next one would make it taller than
// kBandPixels; a single line taller than that still gets a band of its own. The rects are in
// pixels relative to the layout's origin and deliberately roomy, since Compose later cuts them
// down to the ink.
void TextImages::Split(const TextLayout& layout, float scale, std::vector<Band>& bands) {
    bands.clear();
    Band band;
    bool open = false;
    int top = 0, bottom = 0, left = 0, right = 0;
    auto close = [&] {
        if (open) {
            band.rect = {left, top, std::max(1, right - left), std::max(1, bottom - top)};
            bands.push_back(band);
        }
        open = false;
    };
    for (int i = 0; i < static_cast<int>(layout.lines.size()); ++i) {
        const TextLineInfo& line = layout.lines[i];
        if (!line.visible || line.lastChar < line.firstChar)
            continue;
        // Ink may reach a little past the line's box (accents, tall glyphs, italics).
        const float margin = line.height * 0.5f * scale;
        // A line at top 10, height 20 and scale 2 has margin 20 and spans 0 to 80. Spans of
        // neighbouring lines can therefore overlap, which is harmless because a band paints only
        // its own lines.
        const int lineTop = static_cast<int>(std::floor(line.top * scale - margin));
        const int lineBottom =
            static_cast<int>(std::ceil((line.top + line.height) * scale + margin));
        // The first character may be invisible; starting from it can only widen the band, and the
        // excess is trimmed later.
        float minX = layout.characters[line.firstChar].topLeftX;
        float maxX = minX;
        int glyphs = 0;
        for (int c = line.firstChar; c <= line.lastChar; ++c) {
            const TextCharInfo& ch = layout.characters[c];
            if (!ch.visible)
                continue;
            minX = std::min(minX, ch.topLeftX);
            maxX = std::max(maxX, ch.topRightX);
            ++glyphs;
        }
        if (glyphs == 0)
            continue;
        const int lineLeft = static_cast<int>(std::floor(minX * scale - margin));
        const int lineRight = static_cast<int>(std::ceil(maxX * scale + margin));
        if (open && lineBottom - top > kBandPixels)
            close();
        if (!open) {
            band = Band{i, i, {}, 0, false, {}, nullptr};
            top = lineTop;
            bottom = lineBottom;
            left = lineLeft;
            right = lineRight;
            open = true;
        }
        band.lastLine = i;
        band.glyphs += glyphs;
        bottom = std::max(bottom, lineBottom);
        left = std::min(left, lineLeft);
        right = std::max(right, lineRight);
    }
    close();
}

// Paints the band into the scratch buffer m_pixels, tracking the box the glyphs cover, then copies
// that box into band.pixels and narrows band.rect to it. It expects the roomy rect from Split, so
// a band must not go through here twice.
void TextImages::Compose(GlyphAtlas& atlas, const TextLayout& layout, float scale, Band& band) {
    const int w = band.rect.w;
    const int h = band.rect.h;
    m_pixels.assign(static_cast<std::size_t>(w) * h, 0);
    int inkLeft = w, inkTop = h, inkRight = -1, inkBottom = -1;
    for (int i = band.firstLine; i <= band.lastLine; ++i) {
        const TextLineInfo& line = layout.lines[i];
        if (!line.visible)
            continue;
        for (int c = line.firstChar; c <= line.lastChar; ++c) {
            const TextCharInfo& ch = layout.characters[c];
            if (!ch.visible)
                continue;
            const std::uint32_t a = Channel(ch.color.a);
            if (a == 0)
                continue;
            const GlyphAtlas::Glyph& glyph =
                atlas.Get(ch.character, ch.bold, PixelSize(ch, scale), ch.face);
            if (glyph.page < 0)
                continue;
            const std::uint32_t rgb = static_cast<std::uint32_t>(Channel(ch.color.r)) << 16 |
                                      static_cast<std::uint32_t>(Channel(ch.color.g)) << 8 |
                                      Channel(ch.color.b);
            // The pen is rounded to a whole pixel before the offset is added, so glyph bitmaps are
            // copied without resampling. With topLeftX 10.4, scale 2, offsetX -1 and rect.x -15,
            // x0 is 21 - 1 + 15 = 35.
            const int x0 =
                static_cast<int>(std::lround(ch.topLeftX * scale)) + glyph.offsetX - band.rect.x;
            const int y0 =
                static_cast<int>(std::lround(ch.baseline * scale)) + glyph.offsetY - band.rect.y;
            const std::uint8_t* alpha = atlas.Alpha(glyph.page);
            // Crops the glyph to the band to keep writes inside m_pixels: an x0 of -3 starts
            // reading at glyph column 3.
            const int fromY = std::max(0, -y0);
            const int toY = std::min(glyph.rect.h, h - y0);
            const int fromX = std::max(0, -x0);
            const int toX = std::min(glyph.rect.w, w - x0);
            if (fromX < toX && fromY < toY) {
                inkLeft = std::min(inkLeft, x0 + fromX);
                inkRight = std::max(inkRight, x0 + toX - 1);
                inkTop = std::min(inkTop, y0 + fromY);
                inkBottom = std::max(inkBottom, y0 + toY - 1);
            }
            for (int y = fromY; y < toY; ++y) {
                const std::uint8_t* src =
                    alpha + static_cast<std::size_t>(glyph.rect.y + y) * GlyphAtlas::kPageSize +
                    glyph.rect.x;
                std::uint32_t* dst = m_pixels.data() + static_cast<std::size_t>(y0 + y) * w + x0;
                for (int x = fromX; x < toX; ++x) {
                    // Coverage 200 in a character of alpha 128 gives 200 * 128 / 255 = 100. Going
                    // through Over lets overlapping glyphs mix instead of replacing each other.
                    if (src[x])
                        dst[x] = Over(dst[x], rgb, a == 255 ? src[x] : src[x] * a / 255);
                }
            }
        }
    }
    ++m_composed;
    // The picture keeps only the ink: every pixel given is blended, clear ones too.
    if (inkRight < inkLeft)
        return;
    const SDL_Rect ink{inkLeft, inkTop, inkRight - inkLeft + 1, inkBottom - inkTop + 1};
    band.pixels.resize(static_cast<std::size_t>(ink.w) * ink.h);
    for (int y = 0; y < ink.h; ++y) {
        std::copy_n(m_pixels.data() + static_cast<std::size_t>(ink.y + y) * w + ink.x, ink.w,
                    band.pixels.data() + static_cast<std::size_t>(y) * ink.w);
    }
    band.rect = {band.rect.x + ink.x, band.rect.y + ink.y, ink.w, ink.h};
}

// Needs a composed band with ink. The pixels are kept beside the texture for later direct
// blending, so the band's bytes are counted a second time here. On failure nothing is counted and
// the next draw tries again.
bool TextImages::MakeTexture(Band& band, Image& image) {
    band.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     band.rect.w, band.rect.h);
    if (!band.texture)
        return false;
    SDL_UpdateTexture(band.texture, nullptr, band.pixels.data(), band.rect.w * 4);
    SDL_SetTextureBlendMode(band.texture, SDL_BLENDMODE_BLEND);
    const std::size_t bytes = band.pixels.size() * 4;
    image.bytes += bytes;
    m_bytes += bytes;
    return true;
}

TextImages::Image& TextImages::ImageFor(const TextLayout& layout, TextImageKey key, float scale) {
    Image* image = &m_transient;
    if (key.id != 0) {
        image = &m_images[key.id];
        image->lastUse = m_draws;
    }
    // Scale is compared exactly because glyphs are rasterised for it. Empty bands mean a new
    // image, one released for the budget, or a text with nothing visible.
    if (key.id == 0 || image->version != key.version || image->scale != scale ||
        image->bands.empty()) {
        Release(*image);
        image->version = key.version;
        image->scale = scale;
        Split(layout, scale, image->bands);
    }
    return *image;
}

void TextImages::ComposeBand(GlyphAtlas& atlas, const TextLayout& layout, Image& image,
                             Band& band) {
    // Set even if no ink results, so a blank band is not composed again on each draw.
    band.composed = true;
    Compose(atlas, layout, image.scale, band);
    const std::size_t bytes = band.pixels.size() * 4;
    image.bytes += bytes;
    m_bytes += bytes;
}

// Composes every band, whether or not it would be inside a clip, but makes no textures. Id 0 is
// refused because nothing would keep its pictures until the draw.
void TextImages::Prepare(GlyphAtlas& atlas, const TextLayout& layout, TextImageKey key,
                         float scale) {
    if (key.id == 0 || layout.characters.empty() || scale <= 0.0f)
        return;
    Image& image = ImageFor(layout, key, scale);
    for (Band& band : image.bands) {
        if (!band.composed)
            ComposeBand(atlas, layout, image, band);
    }
}

int TextImages::Draw(GlyphAtlas& atlas, const TextLayout& layout, TextImageKey key,
                     Vector2 originPx, float scale, Color tint, const SDL_Rect& clip,
                     const PixelTarget* direct) {
    // Runs before ImageFor, so the image about to be drawn cannot be erased while it is
    // referenced.
    if (++m_draws % kIdleCheckEvery == 0)
        DropIdle();
    Image* image = &ImageFor(layout, key, scale);
    // A whole-pixel origin lets the bands be copied one to one.
    const int ox = static_cast<int>(std::lround(originPx.x));
    const int oy = static_cast<int>(std::lround(originPx.y));
    const Uint8 r = Channel(tint.r), g = Channel(tint.g), b = Channel(tint.b), a = Channel(tint.a);
    int drawn = 0;
    // Colour other than white is left to SDL's modulation.
    const bool blendHere = direct && r == 255 && g == 255 && b == 255;
    for (Band& band : image->bands) {
        SDL_Rect at{ox + band.rect.x, oy + band.rect.y, band.rect.w, band.rect.h};
        // A band outside the clip is skipped before composing, so the hidden part of a long text
        // costs no pixels until it scrolls into view. Empty pixels on a composed band mark it as
        // blank.
        if (!SDL_HasIntersection(&at, &clip) || (band.composed && band.pixels.empty()))
            continue;
        if (!band.composed) {
            ComposeBand(atlas, layout, *image, band);
            if (band.pixels.empty())
                continue;
            // Composing has shrunk band.rect to the ink, so the position is worked out again.
            at = {ox + band.rect.x, oy + band.rect.y, band.rect.w, band.rect.h};
        }
        if (blendHere) {
            BlendPixels(*direct, band.pixels.data(), band.rect.w, band.rect.w, band.rect.h, at.x,
                        at.y, a);
        } else {
            if (!band.texture && !MakeTexture(band, *image))
                continue;
            SDL_SetTextureColorMod(band.texture, r, g, b);
            SDL_SetTextureAlphaMod(band.texture, a);
            SDL_RenderCopy(m_renderer, band.texture, nullptr, &at);
        }
        // Counts the whole band, even when the clip cuts off some of its glyphs.
        drawn += band.glyphs;
    }
    if (key.id == 0) {
        Release(*image);
    } else if (m_bytes > kBudgetBytes) {
        // The least recently drawn go first; the text just drawn stays.
        while (m_bytes > kBudgetBytes) {
            auto oldest = m_images.end();
            for (auto it = m_images.begin(); it != m_images.end(); ++it) {
                // Skipping images without bytes keeps released entries, which stay in the map,
                // from being picked again. Each pass thus frees something or finds no candidate
                // and stops, even if the text just drawn exceeds the budget alone.
                if (it->first != key.id && it->second.bytes > 0 &&
                    (oldest == m_images.end() || it->second.lastUse < oldest->second.lastUse))
                    oldest = it;
            }
            if (oldest == m_images.end())
                break;
            Release(oldest->second);
        }
    }
    return drawn;
}

}  // namespace fog
