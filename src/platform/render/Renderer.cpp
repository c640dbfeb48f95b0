#include "platform/render/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/base/Logger.h"

namespace fog {

namespace {

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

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

Renderer::Renderer(SDL_Renderer* renderer, SDL_Surface* surface, bool owns)
    : m_renderer(renderer), m_surface(surface), m_owns(owns) {
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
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
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Logger::Error("SYSTEM", "Cannot create the software renderer: {0}", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(renderer, surface, true));
}

std::unique_ptr<Renderer> Renderer::CreateForWindow(SDL_Renderer* renderer) {
    return std::unique_ptr<Renderer>(new Renderer(renderer, nullptr, true));
}

Renderer::~Renderer() {
    if (m_owns)
        SDL_DestroyRenderer(m_renderer);
    if (m_surface)
        SDL_FreeSurface(m_surface);
}

void Renderer::UpdateOutputSize() {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    m_pixelWidth = std::max(1, w);
    m_pixelHeight = std::max(1, h);
    m_pixelsPerUnit = std::min(m_pixelWidth / kCanvasWidth, m_pixelHeight / kCanvasHeight);
    const float ppw = m_pixelsPerUnit * 100.0f;  // pixels per world unit
    m_worldToPixel = {ppw, 0, 0, -ppw, m_pixelWidth * 0.5f, m_pixelHeight * 0.5f};
}

SDL_Rect Renderer::CanvasPixels() const {
    const int w = static_cast<int>(std::lround(kCanvasWidth * m_pixelsPerUnit));
    const int h = static_cast<int>(std::lround(kCanvasHeight * m_pixelsPerUnit));
    return {(m_pixelWidth - w) / 2, (m_pixelHeight - h) / 2, w, h};
}

void Renderer::BeginFrame(Color clear) {
    m_drawCalls = 0;
    SetClip(std::nullopt);
    const SDL_Color c = ToSdl(clear);
    const SDL_Rect canvas = CanvasPixels();
    // Bars around the canvas only when the output's shape differs from the canvas's; each
    // full-screen fill costs the software renderer a pass over every pixel.
    if (canvas.x > 0 || canvas.y > 0) {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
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

void Renderer::SetClip(const std::optional<SDL_Rect>& clip) {
    m_clip = clip;
    SDL_RenderSetClipRect(m_renderer, clip ? &*clip : nullptr);
}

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
    if (!region || color.a <= 0.0f)
        return;
    SDL_FPoint p[4];
    Corners(m, local, p);
    if (!QuadVisible(p))
        return;
    const SDL_Color c = ToSdl(color);
    SDL_SetTextureColorMod(region.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(region.texture, c.a);
    SDL_SetTextureBlendMode(region.texture, SDL_BLENDMODE_BLEND);
    ++m_drawCalls;
    if (m.IsAxisAligned()) {
        const SDL_FRect dst{std::min(p[0].x, p[2].x), std::min(p[0].y, p[2].y),
                            std::fabs(p[2].x - p[0].x), std::fabs(p[2].y - p[0].y)};
        int flip = SDL_FLIP_NONE;
        if (p[0].x > p[2].x)
            flip |= SDL_FLIP_HORIZONTAL;
        if (p[0].y < p[2].y)
            flip |= SDL_FLIP_VERTICAL;
        if (flip == SDL_FLIP_NONE) {
            SDL_RenderCopyF(m_renderer, region.texture, &region.source, &dst);
        } else {
            SDL_RenderCopyExF(m_renderer, region.texture, &region.source, &dst, 0.0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        }
        return;
    }
    const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    --m_drawCalls;
    DrawRegionUv(region, m, local, uv, color);
}

void Renderer::DrawRegionUv(const TextureRegion& region, const Affine2& m, const Rect& local,
                            const Vector2 uv[4], Color color) {
    if (!region || color.a <= 0.0f)
        return;
    SDL_FPoint p[4];
    Corners(m, local, p);
    if (!QuadVisible(p))
        return;
    int tw = 1, th = 1;
    SDL_QueryTexture(region.texture, nullptr, nullptr, &tw, &th);
    const SDL_Color c = ToSdl(color);
    SDL_SetTextureColorMod(region.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(region.texture, 255);
    SDL_SetTextureBlendMode(region.texture, SDL_BLENDMODE_BLEND);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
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
        // An opaque fill needs no blending, which the software renderer does per pixel.
        SDL_SetRenderDrawBlendMode(m_renderer,
                                   c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
        const SDL_FRect dst{std::min(p[0].x, p[2].x), std::min(p[0].y, p[2].y),
                            std::fabs(p[2].x - p[0].x), std::fabs(p[2].y - p[0].y)};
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
    for (int i = 1; i + 1 <= rimCount; ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    SDL_Texture* tex = region && *region ? region->texture : nullptr;
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    ++m_drawCalls;
    SDL_RenderGeometry(m_renderer, tex, verts.data(), static_cast<int>(verts.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

void Renderer::FillRectWithHole(const Affine2& m, const Rect& local, Vector2 center, float radius,
                                Color color) {
    if (color.a <= 0.0f)
        return;
    // Around the circle's bounding square: four rectangles; inside it: each quarter between the
    // arc and the square's corner, as a fan from that corner.
    const float x0 = center.x - radius, x1 = center.x + radius;
    const float y0 = center.y - radius, y1 = center.y + radius;
    auto fill = [&](float ax, float ay, float bx, float by) {
        ax = std::max(ax, local.x);
        ay = std::max(ay, local.y);
        bx = std::min(bx, local.XMax());
        by = std::min(by, local.YMax());
        if (bx > ax && by > ay)
            FillQuad(m, {ax, ay, bx - ax, by - ay}, color);
    };
    fill(local.x, y1, local.XMax(), local.YMax());
    fill(local.x, local.y, local.XMax(), y0);
    fill(local.x, y0, x0, y1);
    fill(x1, y0, local.XMax(), y1);
    const SDL_Color c = ToSdl(color);
    const int steps = 24;
    const float corners[4][2] = {{x1, y1}, {x0, y1}, {x0, y0}, {x1, y0}};
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    for (int q = 0; q < 4; ++q) {
        const int base = static_cast<int>(verts.size());
        const Vector2 corner = m.Apply({corners[q][0], corners[q][1]});
        verts.push_back({{corner.x, corner.y}, c, {0, 0}});
        for (int i = 0; i <= steps; ++i) {
            const float a = 1.5707963f * (q + static_cast<float>(i) / steps);
            const Vector2 p =
                m.Apply({center.x + std::cos(a) * radius, center.y + std::sin(a) * radius});
            verts.push_back({{p.x, p.y}, c, {0, 0}});
            if (i > 0)
                indices.insert(indices.end(), {base, base + i, base + i + 1});
        }
    }
    ++m_drawCalls;
    SDL_RenderGeometry(m_renderer, nullptr, verts.data(), static_cast<int>(verts.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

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
    if (!ok)
        Logger::Error("SYSTEM", "Cannot write {0}: {1}", path, IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace fog
