/*
 * Draws textured regions, flat quads, fans and rectangles with a hole through an SDL renderer,
 * from local coordinates and a map to pixels that the caller passes. A draw takes the cheapest
 * route open to it: writing straight into the headless surface's pixels, a baked copy, an SDL copy
 * or fill, or triangles when the map is turned. A frame runs from BeginFrame through the draws to
 * EndFrame. The clip is held both here and in SDL, because the direct route and the visibility
 * test do not go through SDL.
 */
#include "platform/render/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/base/Logger.h"
#include "platform/render/BakedCopies.h"
#include "platform/render/TextureTags.h"

namespace fog {

namespace {

// Clamps, then rounds to the nearest step: 0.5 gives 128, and an alpha below about 0.002 gives 0,
// which the picture draws treat as invisible.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// The order is bottom left, top left, top right, bottom right in local terms, with y up. The
// aligned routes rely on 0 and 2 being opposite corners, and the index lists split the quad along
// that diagonal.
void Corners(const Affine2& m, const Rect& r, SDL_FPoint out[4]) {
    const Vector2 bl = m.Apply({r.x, r.y});
    const Vector2 tl = m.Apply({r.x, r.YMax()});
    const Vector2 tr = m.Apply({r.XMax(), r.YMax()});
    const Vector2 br = m.Apply({r.XMax(), r.y});
    out[0] = {bl.x, bl.y};
    out[1] = {tl.x, tl.y};
    out[2] = {tr.x, tr.y};
    out[3] = {br.x, br.y};
}

}  // namespace

// `owns` governs the SDL renderer alone; a surface passed in is always freed by the destructor.
// Blending is the resting draw mode: a fill that switches it off has to switch it on again before
// it returns.
Renderer::Renderer(SDL_Renderer* renderer, SDL_Surface* surface, bool owns)
    : m_renderer(renderer), m_surface(surface), m_owns(owns) {
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    // Baked copies exist for the software renderer only; with any other, m_baked stays null and
    // the draws go straight to SDL.
    if (SDL_GetRendererInfo(m_renderer, &info) == 0 && info.name &&
        std::strcmp(info.name, "software") == 0)
        m_baked = std::make_unique<BakedCopies>(m_renderer);
    UpdateOutputSize();
}

std::unique_ptr<Renderer> Renderer::CreateHeadless(int pixelWidth, int pixelHeight) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Logger::Error("SYSTEM", "Cannot create a {0}x{1} surface: {2}", pixelWidth, pixelHeight,
                      SDL_GetError());
        return nullptr;
    }
    // The software renderer draws into the surface without owning it, so both are handed to the
    // Renderer.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Logger::Error("SYSTEM", "Cannot create the software renderer: {0}", SDL_GetError());
        // No Renderer has taken the surface yet, so it is freed here.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(renderer, surface, true));
}

// Takes over the SDL renderer. With no surface, Direct gives nothing and no draw writes pixels
// itself.
std::unique_ptr<Renderer> Renderer::CreateForWindow(SDL_Renderer* renderer) {
    return std::unique_ptr<Renderer>(new Renderer(renderer, nullptr, true));
}

Renderer::~Renderer() {
    m_baked.reset();  // its textures go before the renderer
    // The renderer goes before the surface it draws into.
    if (m_owns)
        SDL_DestroyRenderer(m_renderer);
    if (m_surface)
        SDL_FreeSurface(m_surface);
}

void Renderer::UpdateOutputSize() {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    // An empty output or a failed query counts as 1 × 1, which keeps the scale above zero.
    m_pixelWidth = std::max(1, w);
    m_pixelHeight = std::max(1, h);
    // The smaller ratio fits the whole canvas into the output; the other direction is left with
    // bars.
    m_pixelsPerUnit = std::min(m_pixelWidth / kCanvasWidth, m_pixelHeight / kCanvasHeight);
    const float ppw = m_pixelsPerUnit * 100.0f;  // pixels per world unit
    // World y points up and pixel y down, hence the minus, and the world's origin is the middle of
    // the output. At 1920 × 1080 and 100 pixels per world unit, (1, 1) lands on (1060, 440).
    m_worldToPixel = {ppw, 0, 0, -ppw, m_pixelWidth * 0.5f, m_pixelHeight * 0.5f};
}

SDL_Rect Renderer::CanvasPixels() const {
    const int w = static_cast<int>(std::lround(kCanvasWidth * m_pixelsPerUnit));
    const int h = static_cast<int>(std::lround(kCanvasHeight * m_pixelsPerUnit));
    // An odd pixel left over goes to the right or the bottom: an output 5 pixels wider than the
    // canvas has 2 on the left and 3 on the right.
    return {(m_pixelWidth - w) / 2, (m_pixelHeight - h) / 2, w, h};
}

void Renderer::BeginFrame(Color clear) {
    m_drawCalls = 0;
    if (m_baked)
        m_baked->BeginFrame();
    // A clip left over from the last frame would cut the fill of the canvas below.
    SetClip(std::nullopt);
    const SDL_Color c = ToSdl(clear);
    const SDL_Rect canvas = CanvasPixels();
    // Bars around the canvas only when the output's shape differs from the canvas's; each
    // full-screen fill costs the software renderer a pass over every pixel.
    if (canvas.x > 0 || canvas.y > 0) {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        // Unblended, so that a clear colour with some transparency replaces the black under it, as
        // SDL_RenderClear does in the other branch.
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(m_renderer, &canvas);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
        SDL_RenderClear(m_renderer);
    }
}

void Renderer::EndFrame() {
    SetClip(std::nullopt);
    SDL_RenderPresent(m_renderer);
}

// The one place to change the clip: set on SDL alone, it would be missed by QuadVisible and
// Direct, which read m_clip.
void Renderer::SetClip(const std::optional<SDL_Rect>& clip) {
    m_clip = clip;
    SDL_RenderSetClipRect(m_renderer, clip ? &*clip : nullptr);
}

void Renderer::MarkOpaque(SDL_Texture* texture) {
    TextureTags::MarkOpaque(texture);
}

bool Renderer::IsOpaque(SDL_Texture* texture) {
    return TextureTags::IsOpaque(texture);
}

// Tests the bounding box of the four points against the output and the clip. A turned quad may
// pass although only its box overlaps, which costs a draw and changes no pixel. Touching an edge
// is not enough, and a quad 0.01 pixels or less across is dropped.
bool Renderer::QuadVisible(const SDL_FPoint* p) const {
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, p[i].x);
        maxX = std::max(maxX, p[i].x);
        minY = std::min(minY, p[i].y);
        maxY = std::max(maxY, p[i].y);
    }
    float cx0 = 0, cy0 = 0, cx1 = static_cast<float>(m_pixelWidth),
          cy1 = static_cast<float>(m_pixelHeight);
    if (m_clip) {
        cx0 = std::max(cx0, static_cast<float>(m_clip->x));
        cy0 = std::max(cy0, static_cast<float>(m_clip->y));
        cx1 = std::min(cx1, static_cast<float>(m_clip->x + m_clip->w));
        cy1 = std::min(cy1, static_cast<float>(m_clip->y + m_clip->h));
    }
    return maxX > cx0 && minX < cx1 && maxY > cy0 && minY < cy1 && maxX - minX > 0.01f &&
           maxY - minY > 0.01f;
}

void Renderer::DrawRegion(const TextureRegion& region, const Affine2& m, const Rect& local,
                          Color color) {
    // An alpha too small for a byte draws nothing, however large the picture.
    if (!region || ToByte(color.a) == 0)
        return;
    SDL_FPoint p[4];
    Corners(m, local, p);
    if (!QuadVisible(p))
        return;
    const SDL_Color c = ToSdl(color);
    // The software renderer blends a copy pixel by pixel (and scales it through its slowest
    // path); an opaque picture at full alpha looks the same copied.
    const bool opaque = region.opaque || IsOpaque(region.texture);
    const bool copy = c.a == 255 && opaque;
    ++m_drawCalls;
    if (m.IsAxisAligned()) {
        // Corners 0 and 2 are opposite, so the smaller coordinates and the absolute differences
        // give the rectangle even when the map mirrors it.
        const SDL_FRect dst{std::min(p[0].x, p[2].x), std::min(p[0].y, p[2].y),
                            std::fabs(p[2].x - p[0].x), std::fabs(p[2].y - p[0].y)};
        int flip = SDL_FLIP_NONE;
        // Corner 0 is the local bottom left. It normally lies left of corner 2 and, with pixel y
        // pointing down, below it; where either is reversed, the picture is mirrored that way.
        if (p[0].x > p[2].x)
            flip |= SDL_FLIP_HORIZONTAL;
        if (p[0].y < p[2].y)
            flip |= SDL_FLIP_VERTICAL;
        // The pixels SDL covers for that rectangle: its size truncated.
        const int width = static_cast<int>(dst.w);
        const int height = static_cast<int>(dst.h);
        if (m_baked) {
            // Direct flushes SDL's queue, so it is asked once and the answer serves both routes
            // below.
            const std::optional<PixelTarget> direct = Direct();
            const BakedCopies::Request request{region.texture, region.source, width, height, c,
                                               flip,           opaque};
            // The request holds the size, tint, alpha and flip, so a copy found for it is drawn
            // one to one, with none of them applied again.
            if (const BakedCopies::Copy* baked = m_baked->Find(request, direct.has_value())) {
                if (direct) {
                    BlendPixels(*direct, baked->pixels.data(), baked->width, baked->width,
                                baked->height, static_cast<int>(dst.x), static_cast<int>(dst.y),
                                255);
                } else {
                    // Uses the whole-pixel size the copy was requested at: a width of 40.7 is
                    // drawn as 40, so the copy is not scaled a second time.
                    const SDL_FRect at{dst.x, dst.y, static_cast<float>(width),
                                       static_cast<float>(height)};
                    SDL_RenderCopyF(m_renderer, baked->texture, nullptr, &at);
                }
                return;
            }
            // Until it has a copy of its own (the first frame it shows, every step of a fade or
            // a size tween), a picture shown unflipped and untinted is blended from its copy as
            // it is, faded and scaled to the nearest pixel on the way: SDL's own blend of it,
            // scaled or faded, is several times slower, and SDL scales an opaque one through
            // fresh surfaces.
            const bool scaled = width != region.source.w || height != region.source.h;
            // A picture at its own size and full alpha does not qualify and goes on to SDL below.
            if (direct && flip == SDL_FLIP_NONE && c.r == 255 && c.g == 255 && c.b == 255 &&
                (scaled || c.a < 255)) {
                if (const BakedCopies::Copy* plain = m_baked->Find(request.AsItIs(), true)) {
                    BlendScaledPixels(*direct, plain->pixels.data(), plain->width, plain->height,
                                      static_cast<int>(dst.x), static_cast<int>(dst.y), width,
                                      height, c.a);
                    return;
                }
            }
        }
        // Tint, alpha and blend mode stay on the texture after a draw, so all three are set before
        // each copy; otherwise another region of the same texture would show with the last one's.
        SDL_SetTextureColorMod(region.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(region.texture, c.a);
        SDL_SetTextureBlendMode(region.texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (flip == SDL_FLIP_NONE) {
            SDL_RenderCopyF(m_renderer, region.texture, &region.source, &dst);
        } else {
            SDL_RenderCopyExF(m_renderer, region.texture, &region.source, &dst, 0.0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        }
        return;
    }
    // The whole region, in the corner order of Corners, with v pointing up.
    const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // DrawRegionUv counts its own draw, so the one counted above is taken back.
    --m_drawCalls;
    DrawRegionUv(region, m, local, uv, color);
}

// Draws the region as two triangles under any map. The `uv` values run from 0 to 1 within the
// region, one per corner in the order of Corners, and v points up.
void Renderer::DrawRegionUv(const TextureRegion& region, const Affine2& m, const Rect& local,
                            const Vector2 uv[4], Color color) {
    if (!region || ToByte(color.a) == 0)
        return;
    SDL_FPoint p[4];
    Corners(m, local, p);
    if (!QuadVisible(p))
        return;
    int tw = 1, th = 1;
    SDL_QueryTexture(region.texture, nullptr, nullptr, &tw, &th);
    const SDL_Color c = ToSdl(color);
    // The tint and alpha travel in the vertices, so the texture's own are left neutral.
    SDL_SetTextureColorMod(region.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(region.texture, 255);
    SDL_SetTextureBlendMode(region.texture, SDL_BLENDMODE_BLEND);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        // From a place in the region to a fraction of the whole texture, turning v over. For a
        // region 20 high starting at row 10 of a texture 100 high, v = 1 gives 0.1 and v = 0 gives
        // 0.3.
        const float u = (region.source.x + uv[i].x * region.source.w) / static_cast<float>(tw);
        const float t =
            (region.source.y + (1.0f - uv[i].y) * region.source.h) / static_cast<float>(th);
        v[i] = {p[i], c, {u, t}};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    ++m_drawCalls;
    SDL_RenderGeometry(m_renderer, region.texture, v, 4, indices, 6);
}

void Renderer::FillQuad(const Affine2& m, const Rect& local, Color color) {
    if (color.a <= 0.0f)
        return;
    SDL_FPoint p[4];
    Corners(m, local, p);
    if (!QuadVisible(p))
        return;
    const SDL_Color c = ToSdl(color);
    ++m_drawCalls;
    if (m.IsAxisAligned()) {
        const SDL_FRect dst{std::min(p[0].x, p[2].x), std::min(p[0].y, p[2].y),
                            std::fabs(p[2].x - p[0].x), std::fabs(p[2].y - p[0].y)};
        // The pixels SDL fills for that rectangle: its corner and size each truncated.
        const SDL_Rect pixels{static_cast<int>(dst.x), static_cast<int>(dst.y),
                              std::max(static_cast<int>(dst.w), 1),
                              std::max(static_cast<int>(dst.h), 1)};
        // Only translucent fills are blended here; when there are no pixels to write to directly,
        // SDL draws the fill below.
        if (c.a < 255 && BlendFillDirect(&pixels, 1, c))
            return;
        // An opaque fill needs no blending, which the software renderer does per pixel.
        SDL_SetRenderDrawBlendMode(m_renderer,
                                   c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(m_renderer, &dst);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        return;
    }
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = {p[i], c, {0, 0}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(m_renderer, nullptr, v, 4, indices, 6);
}

// Draws triangles from `center` to each pair of neighbouring rim points. The fan is not closed: 5
// rim points give 4 triangles, and a full outline has to repeat its first point at the end.
// Without a region it is filled with the flat colour.
void Renderer::DrawFan(const TextureRegion* region, const Affine2& m, const Rect& local,
                       Vector2 center, const Vector2* rim, int rimCount, Color color) {
    if (rimCount < 2 || color.a <= 0.0f)
        return;
    int tw = 1, th = 1;
    if (region && *region)
        SDL_QueryTexture(region->texture, nullptr, nullptr, &tw, &th);
    const SDL_Color c = ToSdl(color);
    auto vertex = [&](Vector2 lp) {
        const Vector2 px = m.Apply(lp);
        SDL_Vertex v{{px.x, px.y}, c, {0, 0}};
        if (region && *region && local.width > 0 && local.height > 0) {
            // The texture coordinate follows from where the point lies in `local`, so a partial
            // fan uncovers its part of the picture without shifting or stretching it.
            const float fu = (lp.x - local.x) / local.width;
            const float fv = (lp.y - local.y) / local.height;
            v.tex_coord = {(region->source.x + fu * region->source.w) / tw,
                           (region->source.y + (1.0f - fv) * region->source.h) / th};
        }
        return v;
    };
    std::vector<SDL_Vertex> verts;
    verts.reserve(rimCount + 1);
    verts.push_back(vertex(center));
    for (int i = 0; i < rimCount; ++i)
        verts.push_back(vertex(rim[i]));
    std::vector<int> indices;
    // The centre is vertex 0 and the rim starts at 1, so 4 rim points give (0, 1, 2), (0, 2, 3)
    // and (0, 3, 4).
    for (int i = 1; i + 1 <= rimCount; ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    SDL_Texture* tex = region && *region ? region->texture : nullptr;
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    ++m_drawCalls;
    SDL_RenderGeometry(m_renderer, tex, verts.data(), static_cast<int>(verts.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

// Fills the rectangle except for a circle given in local units. A circle that misses the rectangle
// leaves a plain quad, an aligned map goes to whole-pixel rows, and only a turned one builds the
// mesh below. The miss is judged by the circle's bounding square, so a circle just off a corner
// may still take the longer way.
void Renderer::FillRectWithHole(const Affine2& m, const Rect& local, Vector2 center, float radius,
                                Color color) {
    if (color.a <= 0.0f || local.width <= 0.0f || local.height <= 0.0f)
        return;
    const float xMin = local.x, xMax = local.XMax(), yMin = local.y, yMax = local.YMax();
    if (radius <= 0.0f || center.x + radius <= xMin || center.x - radius >= xMax ||
        center.y + radius <= yMin || center.y - radius >= yMax) {
        FillQuad(m, local, color);
        return;
    }
    if (m.IsAxisAligned()) {
        FillAlignedRectWithHole(m, local, center, radius, color);
        return;
    }
    // A turned rectangle: one mesh of quads between the circle and the rectangle, each on a ray
    // from the centre, with the rectangle's corners among the rays. Neighbouring triangles share
    // their vertices, so no pixel is blended twice and no seam shows (separate rectangles and fans
    // left a faint square around the circle with a translucent colour).
    const Vector2 pixelCenter = m.Apply(center);
    // The radius as it appears in pixels, measured along the mapped x axis; it only sets how many
    // rays are used.
    const Vector2 pixelEdge = m.Apply({center.x + radius, center.y});
    const float pixelRadius = std::hypot(pixelEdge.x - pixelCenter.x, pixelEdge.y - pixelCenter.y);
    // A radius of 100 pixels gives 75 rays; small circles get 32, and from about 342 pixels on the
    // count stays at 256.
    const int steps = std::clamp(static_cast<int>(pixelRadius * 0.75f), 32, 256);
    constexpr float kTau = 6.2831853f;
    std::vector<float> angles;
    // Room for the even steps plus 4 corners and at most 8 crossings, two for each side.
    angles.reserve(steps + 12);
    for (int i = 0; i < steps; ++i)
        angles.push_back(kTau * static_cast<float>(i) / steps);
    const bool inside = center.x > xMin && center.x < xMax && center.y > yMin && center.y < yMax;
    // Without a ray through each corner, the straight line between the rays on either side would
    // cut the corner off.
    const Vector2 cornerPoints[4] = {{xMax, yMax}, {xMin, yMax}, {xMin, yMin}, {xMax, yMin}};
    for (const Vector2& corner : cornerPoints) {
        // The rectangle's corners, or (a spot on or past the edge) the circle's bounding square's.
        const Vector2 d = inside ? Vector2{corner.x - center.x, corner.y - center.y}
                                 : Vector2{corner.x > center.x ? 1.0f : -1.0f,
                                           corner.y > center.y ? 1.0f : -1.0f};
        const float a = std::atan2(d.y, d.x);
        // atan2 gives -pi to pi, while the steps run from 0 to a full turn, so negative angles are
        // moved up to sort among them: -0.785 becomes 5.498.
        angles.push_back(a < 0.0f ? a + kTau : a);
    }
    // Where the circle crosses an edge, so that the cut follows the circle up to the edge.
    auto crossing = [&](float dx, float dy) {
        const float a = std::atan2(dy, dx);
        angles.push_back(a < 0.0f ? a + kTau : a);
    };
    for (const float x : {xMin, xMax}) {
        const float dx = x - center.x;
        if (std::fabs(dx) < radius) {
            // With a radius of 5 and an edge 3 away, the crossings lie 4 to either side. One that
            // falls past the end of the edge merely adds a ray.
            const float dy = std::sqrt(radius * radius - dx * dx);
            crossing(dx, dy);
            crossing(dx, -dy);
        }
    }
    for (const float y : {yMin, yMax}) {
        const float dy = y - center.y;
        if (std::fabs(dy) < radius) {
            const float dx = std::sqrt(radius * radius - dy * dy);
            crossing(dx, dy);
            crossing(-dx, dy);
        }
    }
    // Neighbours in the list become neighbours around the circle, which the quads below depend on.
    // Two equal angles give a quad without area.
    std::sort(angles.begin(), angles.end());
    const SDL_Color c = ToSdl(color);
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    verts.reserve(angles.size() * 2);
    indices.reserve(angles.size() * 6);
    // The distance from the centre along a unit direction to the nearest side, for a centre inside
    // the rectangle. A component close to zero is skipped, since a ray running along a side would
    // divide by almost nothing; the other component is then large enough to set the distance.
    auto rayToEdge = [&](float dx, float dy) {
        float t = std::numeric_limits<float>::max();
        if (dx > 1e-6f)
            t = std::min(t, (xMax - center.x) / dx);
        if (dx < -1e-6f)
            t = std::min(t, (xMin - center.x) / dx);
        if (dy > 1e-6f)
            t = std::min(t, (yMax - center.y) / dy);
        if (dy < -1e-6f)
            t = std::min(t, (yMin - center.y) / dy);
        return t;
    };
    auto clampToRect = [&](Vector2 p) {
        return Vector2{std::clamp(p.x, xMin, xMax), std::clamp(p.y, yMin, yMax)};
    };
    for (float a : angles) {
        const float dx = std::cos(a), dy = std::sin(a);
        Vector2 rim{center.x + dx * radius, center.y + dy * radius};
        Vector2 outer;
        if (inside) {
            const float t = rayToEdge(dx, dy);
            outer = {center.x + dx * t, center.y + dy * t};
            // Here the side is nearer than the circle, as with a side 3 away and a radius of 5.
            // Both points fall together, so the quad has no area and nothing is drawn in the hole.
            if (t < radius)
                rim = outer;
        } else {
            // From outside, the ring runs out to the circle's bounding square (clamped into the
            // rectangle); the rest of the rectangle is filled around it below.
            const float t = std::max(std::fabs(dx), std::fabs(dy));
            // Dividing by the larger component stretches the ray to the square: at 45 degrees both
            // are 0.707, and the point is a full radius away on each axis, the square's corner.
            outer = clampToRect({center.x + dx * radius / t, center.y + dy * radius / t});
            rim = clampToRect(rim);
        }
        const Vector2 pr = m.Apply(rim), po = m.Apply(outer);
        verts.push_back({{pr.x, pr.y}, c, {0, 0}});
        verts.push_back({{po.x, po.y}, c, {0, 0}});
    }
    const int n = static_cast<int>(angles.size());
    for (int i = 0; i < n; ++i) {
        // Ray i has its rim point at 2i and its outer point at 2i + 1. The remainder joins the
        // last ray to the first: with 40 rays, the last quad uses 78 and 0.
        const int a = 2 * i, b = 2 * ((i + 1) % n);
        indices.insert(indices.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
    if (!inside) {
        // The parts of the rectangle beyond the circle's bounding square.
        const float x0 = center.x - radius, x1 = center.x + radius;
        const float y0 = center.y - radius, y1 = center.y + radius;
        // Trims a part to the rectangle and adds it to the same mesh as two triangles; a part that
        // is empty after trimming is dropped.
        auto fill = [&](float ax, float ay, float bx, float by) {
            ax = std::max(ax, xMin);
            ay = std::max(ay, yMin);
            bx = std::min(bx, xMax);
            by = std::min(by, yMax);
            if (bx <= ax || by <= ay)
                return;
            const int base = static_cast<int>(verts.size());
            for (const Vector2& q :
                 {Vector2{ax, ay}, Vector2{bx, ay}, Vector2{bx, by}, Vector2{ax, by}}) {
                const Vector2 p = m.Apply(q);
                verts.push_back({{p.x, p.y}, c, {0, 0}});
            }
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        };
        // Two bands span the full width beyond the square, and the side ones keep to its height,
        // so no corner is covered twice.
        fill(xMin, y1, xMax, yMax);
        fill(xMin, yMin, xMax, y0);
        fill(xMin, y0, x0, y1);
        fill(x1, y0, xMax, y1);
    }
    ++m_drawCalls;
    SDL_RenderGeometry(m_renderer, nullptr, verts.data(), static_cast<int>(verts.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

void Renderer::FillAlignedRectWithHole(const Affine2& m, const Rect& local, Vector2 center,
                                       float radius, Color color) {
    // Plain rectangles only, in whole pixels: the software renderer blends a triangle through
    // a buffer the size of its bounding box (a mesh over a whole screen, with its long thin
    // triangles, took a guide's mask 25 ms), and with its own rounding, which would differ from
    // the rectangles' by a shade. The rectangle's pixels are those whose centres it covers; the
    // circle's, those whose centres lie inside it. Outside the circle's square come four bands,
    // inside it the spans of each row left and right of the circle.
    SDL_FPoint p[4];
    Corners(m, local, p);
    // The first pixel whose centre is at or past v: 10.5 gives 10 and 10.6 gives 11. Used as an
    // included start and an excluded end, it lets two areas meet at an edge without a gap or a
    // shared pixel.
    auto edge = [](float v) { return static_cast<int>(std::ceil(v - 0.5f)); };
    const int x0 = edge(std::min(p[0].x, p[2].x)), x1 = edge(std::max(p[0].x, p[2].x));
    const int y0 = edge(std::min(p[0].y, p[2].y)), y1 = edge(std::max(p[0].y, p[2].y));
    const Vector2 c = m.Apply(center);
    // The map may scale the axes differently, so in pixels the hole can be an ellipse.
    const float rx = std::fabs(m.a) * radius, ry = std::fabs(m.d) * radius;
    // The square is clamped into the rectangle, so the bands around it cannot reach outside. The
    // extra pixel at the far end is harmless, since the rows decide which pixels belong to the
    // hole.
    const int qx0 = std::clamp(edge(c.x - rx), x0, x1),
              qx1 = std::clamp(edge(c.x + rx) + 1, x0, x1);
    const int qy0 = std::clamp(edge(c.y - ry), y0, y1),
              qy1 = std::clamp(edge(c.y + ry) + 1, y0, y1);
    // The list is a member so that its storage is kept from one call to the next.
    std::vector<SDL_Rect>& rects = m_rects;
    rects.clear();
    auto add = [&rects](int ax, int ay, int bx, int by) {
        if (bx > ax && by > ay)
            rects.push_back({ax, ay, bx - ax, by - ay});
    };
    // Above and below at full width, then left and right beside the square. No pixel is in two
    // rectangles, which a translucent colour would show as a darker or denser spot.
    add(x0, y0, x1, qy0);
    add(x0, qy1, x1, y1);
    add(x0, qy0, qx0, qy1);
    add(qx1, qy0, x1, qy1);
    for (int y = qy0; y < qy1; ++y) {
        // The height of the row's centre above or below the hole's, as a share of the vertical
        // radius. From 1 on, the row misses the hole and is filled across the square.
        const float dy = (y + 0.5f - c.y) / ry;
        if (dy * dy >= 1.0f) {
            add(qx0, y, qx1, y + 1);
            continue;
        }
        // Half the hole's width in this row: with rx = 10 and dy = 0.6, it is 8.
        const float half = rx * std::sqrt(1.0f - dy * dy);
        // Pixels whose centres are strictly inside: x + 0.5 in (c.x - half, c.x + half).
        const int holeFrom =
            std::clamp(static_cast<int>(std::floor(c.x - half - 0.5f)) + 1, qx0, qx1);
        const int holeTo =
            std::clamp(static_cast<int>(std::ceil(c.x + half - 0.5f)), holeFrom, qx1);
        add(qx0, y, holeFrom, y + 1);
        add(holeTo, y, qx1, y + 1);
    }
    if (rects.empty())
        return;
    const SDL_Color sc = ToSdl(color);
    // The whole batch counts as one draw, whichever route it takes.
    ++m_drawCalls;
    if (sc.a < 255 && BlendFillDirect(rects.data(), static_cast<int>(rects.size()), sc))
        return;
    SDL_SetRenderDrawBlendMode(m_renderer, sc.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, sc.r, sc.g, sc.b, sc.a);
    SDL_RenderFillRects(m_renderer, rects.data(), static_cast<int>(rects.size()));
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

// Gives access to the headless surface's pixels, or nullopt when there is no surface, its format
// differs or SDL is drawing into a texture; the caller then has to draw through SDL. It is asked
// anew for each draw, since the clip and the target may have changed.
std::optional<PixelTarget> Renderer::Direct() {
    if (!m_surface || m_surface->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        SDL_GetRenderTarget(m_renderer)) {
        return std::nullopt;
    }
    // What SDL has queued lands first.
    SDL_RenderFlush(m_renderer);
    // SDL's clip does not apply to pixels written directly, so the bounds carry it. A clip outside
    // the surface leaves them empty.
    SDL_Rect bounds{0, 0, m_surface->w, m_surface->h};
    if (m_clip && !SDL_IntersectRect(&bounds, &*m_clip, &bounds))
        bounds = {0, 0, 0, 0};
    return PixelTarget{static_cast<std::uint32_t*>(m_surface->pixels),
                       m_surface->pitch / 4,
                       bounds.x,
                       bounds.y,
                       bounds.w,
                       bounds.h};
}

// Returns false when nothing was drawn, and the caller has to fill through SDL. Direct is called
// once for all the rectangles, so a hole with hundreds of rows flushes SDL's queue once.
bool Renderer::BlendFillDirect(const SDL_Rect* rects, int count, SDL_Color c) {
    const std::optional<PixelTarget> direct = Direct();
    if (!direct)
        return false;
    // Packed in the surface's ARGB order: red at alpha 128 is 0x80FF0000.
    const std::uint32_t colour = static_cast<std::uint32_t>(c.a) << 24 |
                                 static_cast<std::uint32_t>(c.r) << 16 |
                                 static_cast<std::uint32_t>(c.g) << 8 | c.b;
    for (int i = 0; i < count; ++i)
        FillPixels(*direct, rects[i].x, rects[i].y, rects[i].w, rects[i].h, colour);
    return true;
}

// The caller frees the result, which is null when it cannot be allocated. On the headless surface
// the pixels are copied from memory. On a window they are read back from the renderer, which has
// to happen before EndFrame, since SDL does not keep the picture after presenting it.
SDL_Surface* Renderer::CaptureSurface() const {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, m_pixelWidth, m_pixelHeight, 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    if (!out)
        return nullptr;
    if (m_surface) {
        SDL_BlitSurface(m_surface, nullptr, out, nullptr);
    } else {
        SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels,
                             out->pitch);
    }
    return out;
}

bool Renderer::SavePng(const std::string& path) const {
    SDL_Surface* s = CaptureSurface();
    if (!s)
        return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    // A failed write is logged and returned as false; the captured surface is freed either way.
    if (!ok)
        Logger::Error("SYSTEM", "Cannot write {0}: {1}", path, IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace fog
