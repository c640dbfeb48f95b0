#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Affine2.h"
#include "platform/math/Geometry.h"
#include "platform/text/PixelBlend.h"
#include "platform/render/TextureRegion.h"

namespace fog {

class BakedCopies;

// Draws the canvas into pixels with an SDL renderer: a window's renderer, or the software
// renderer on a surface when there is no display (byte-stable, for reference images). The
// 720×1280 canvas is scaled to fit the output and centred.
class Renderer {
public:
    static constexpr float kCanvasWidth = 720.0f;
    static constexpr float kCanvasHeight = 1280.0f;

    // A software renderer drawing onto its own surface of that many pixels.
    static std::unique_ptr<Renderer> CreateHeadless(int pixelWidth, int pixelHeight);
    // Takes over an SDL renderer of a window; it is destroyed with this (before the window).
    static std::unique_ptr<Renderer> CreateForWindow(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* Sdl() const { return m_renderer; }
    bool IsHeadless() const { return m_surface != nullptr; }
    SDL_Surface* Surface() const { return m_surface; }

    // Re-reads the output size (after a resize) and recomputes the canvas fit.
    void UpdateOutputSize();
    int PixelWidth() const { return m_pixelWidth; }
    int PixelHeight() const { return m_pixelHeight; }
    // Pixels per canvas unit.
    float PixelsPerUnit() const { return m_pixelsPerUnit; }
    // World (canvas ÷ 100, y up, origin at the canvas centre) → output pixels (y down).
    const Affine2& WorldToPixel() const { return m_worldToPixel; }
    Affine2 PixelToWorld() const { return m_worldToPixel.Inverse(); }
    // The pixel rectangle the canvas covers.
    SDL_Rect CanvasPixels() const;

    void BeginFrame(Color clear);
    void EndFrame();

    // --- drawing (pixel maps come from the caller: world map · local rect)
    // Sets or clears the clip rectangle in pixels.
    void SetClip(const std::optional<SDL_Rect>& clip);
    // A texture region over the quad that `localToPixel` makes of `local`. A picture marked
    // opaque is copied, not blended, while its colour's alpha is 1.
    void DrawRegion(const TextureRegion& region, const Affine2& localToPixel, const Rect& local,
                    Color color);
    // Like DrawRegion with explicit texture coordinates per corner (0..1 of the region), for
    // filled images: corners bl, tl, tr, br.
    void DrawRegionUv(const TextureRegion& region, const Affine2& localToPixel, const Rect& local,
                      const Vector2 uv[4], Color color);
    void FillQuad(const Affine2& localToPixel, const Rect& local, Color color);
    // A triangle fan from `center` through `rim` (local units), textured by the region when
    // given, for radial fills.
    void DrawFan(const TextureRegion* region, const Affine2& localToPixel, const Rect& local,
                 Vector2 center, const Vector2* rim, int rimCount, Color color);

    // A flat colour over the local rectangle except a circle (a mask with a hole at a spot).
    void FillRectWithHole(const Affine2& localToPixel, const Rect& local, Vector2 center,
                          float radius, Color color);

    // Marks a texture whose every pixel is opaque (a picture flattened onto its background).
    static void MarkOpaque(SDL_Texture* texture);

    // The current output as a surface (a copy for a window renderer); caller frees it.
    SDL_Surface* CaptureSurface() const;
    bool SavePng(const std::string& path) const;

    // The headless surface as rows to blend into straight, inside the clip, once what SDL has
    // queued has landed; nullopt for a window or while drawing into a texture.
    std::optional<PixelTarget> Direct();

    // Number of draw calls in the last frame (benchmarks check idle frames draw nothing).
    int DrawCalls() const { return m_drawCalls; }
    // The copies made of scaled, faded or flipped pictures (software renderers; else null).
    const BakedCopies* Baked() const { return m_baked.get(); }

private:
    Renderer(SDL_Renderer* renderer, SDL_Surface* surface, bool owns);
    bool QuadVisible(const SDL_FPoint* p) const;
    void FillAlignedRectWithHole(const Affine2& localToPixel, const Rect& local, Vector2 center,
                                 float radius, Color color);
    static bool IsOpaque(SDL_Texture* texture);
    // Blends a colour over rectangles of the headless surface itself, to the same pixels as
    // SDL's blended fill and about four times faster; false where SDL must draw (a window, a
    // target texture, another pixel format).
    bool BlendFillDirect(const SDL_Rect* rects, int count, SDL_Color color);

    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_surface = nullptr;
    bool m_owns = false;
    int m_pixelWidth = 0;
    int m_pixelHeight = 0;
    float m_pixelsPerUnit = 1.0f;
    Affine2 m_worldToPixel{};
    std::optional<SDL_Rect> m_clip;
    int m_drawCalls = 0;
    std::vector<SDL_Rect> m_rects;         // scratch for the spans of a hole's mask
    std::unique_ptr<BakedCopies> m_baked;  // software renderers only
};

}  // namespace fog
