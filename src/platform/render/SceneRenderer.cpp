/*
 * Walks the node tree depth first and has each enabled graphic draw itself, passing alpha and clip
 * down by value in a DrawContext. While a post effect is live, a window's frame is drawn into a
 * texture cached per SDL renderer and then handed to the effect; a headless surface is changed in
 * place after the walk. Release has to run while the SDL renderer still exists, because the cached
 * texture belongs to it.
 */
#include "platform/render/SceneRenderer.h"

#include <map>

#include "platform/render/DrawContext.h"
#include "platform/render/PixelRects.h"
#include "platform/render/PostEffect.h"
#include "platform/scene/Node.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/RectMask.h"

namespace fog {

namespace {

// The context is a copy, so changes to it reach this node's graphics and descendants but not its
// siblings. The renderer's own clip is shared and has to be put back by hand.
void DrawNode(Node& node, DrawContext ctx) {
    if (!node.ActiveSelf())
        return;
    const auto& components = node.Components();
    const std::optional<SDL_Rect> parentClip = ctx.clip;
    bool clipChanged = false;
    // Groups and masks are gathered before anything is drawn, so they affect the node's graphics
    // whatever the component order. Alphas multiply: a group at 0.5 inside another at 0.5 draws at
    // 0.25.
    for (const auto& c : components) {
        if (!c->Enabled())
            continue;
        if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get())) {
            ctx.alpha *= group->Alpha();
        } else if (dynamic_cast<const RectMask*>(c.get())) {
            const SDL_Rect bounds =
                PixelBounds(ctx.LocalToPixel(node.Rect()), node.Rect().LocalRect());
            ctx.clip = IntersectClip(ctx.clip, bounds);
            clipChanged = true;
        }
    }
    if (ctx.alpha <= 0.0f)
        return;
    if (clipChanged) {
        // An empty clip hides the whole subtree. The renderer's clip has not been touched yet, so
        // there is nothing to restore.
        if (ctx.clip->w <= 0 || ctx.clip->h <= 0)
            return;
        ctx.renderer.SetClip(ctx.clip);
    }
    for (const auto& c : components) {
        if (!c->Enabled())
            continue;
        auto* graphic = dynamic_cast<Graphic*>(c.get());
        if (!graphic)
            continue;
        if (!graphic->HasMaterialClip()) {
            graphic->Draw(ctx);
            continue;
        }
        // A material's clip rectangle narrows this graphic alone.
        DrawContext clipped = ctx;
        clipped.clip = graphic->MaterialClip(ctx);
        ctx.renderer.SetClip(clipped.clip);
        graphic->Draw(clipped);
        ctx.renderer.SetClip(ctx.clip);
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        DrawNode(*node.Child(i), ctx);
    if (clipChanged)
        ctx.renderer.SetClip(parentClip);
}

struct FrameTarget {
    SDL_Texture* texture = nullptr;
    int w = 0;
    int h = 0;
};

std::map<SDL_Renderer*, FrameTarget>& Targets() {
    static std::map<SDL_Renderer*, FrameTarget> targets;
    return targets;
}

}  // namespace

void SceneRenderer::Release(SDL_Renderer* renderer) {
    auto it = Targets().find(renderer);
    if (it == Targets().end())
        return;
    if (it->second.texture)
        SDL_DestroyTexture(it->second.texture);
    Targets().erase(it);
}

void SceneRenderer::Draw(Renderer& renderer, Node& root, Color clear) {
    PostEffect* effect = PostEffect::Live();
    // The headless surface takes the pass in place; only a window needs the frame texture.
    const bool inPlace = effect && renderer.Direct().has_value();
    SDL_Texture* frame = nullptr;
    if (effect && !inPlace) {
        FrameTarget& t = Targets()[renderer.Sdl()];
        // If creation fails the texture stays null: this frame goes straight to the output without
        // the effect, and the next one tries again.
        if (!t.texture || t.w != renderer.PixelWidth() || t.h != renderer.PixelHeight()) {
            if (t.texture)
                SDL_DestroyTexture(t.texture);
            t.w = renderer.PixelWidth();
            t.h = renderer.PixelHeight();
            t.texture = SDL_CreateTexture(renderer.Sdl(), SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, t.w, t.h);
        }
        frame = t.texture;
        if (frame)
            SDL_SetRenderTarget(renderer.Sdl(), frame);
    }
    renderer.BeginFrame(clear);
    // Nothing is drawn in the bars beside a letterboxed canvas (parked views live out there).
    const SDL_Rect canvas = renderer.CanvasPixels();
    std::optional<SDL_Rect> clip;
    // An 800×1280 output leaves the canvas at x = 40 and needs the clip; at 720×1280 both offsets
    // are 0 and it does not.
    if (canvas.x > 0 || canvas.y > 0)
        clip = canvas;
    renderer.SetClip(clip);
    DrawContext ctx{renderer, 1.0f, clip};
    DrawNode(root, ctx);
    renderer.SetClip(std::nullopt);
    if (inPlace) {
        // Direct is asked again because the drawing queued since the first call must land before
        // the effect touches the pixels.
        if (const std::optional<PixelTarget> pixels = renderer.Direct())
            effect->ApplyInPlace(*pixels, renderer.PixelWidth(), renderer.PixelHeight(),
                                 renderer.PixelsPerUnit());
    } else if (frame) {
        SDL_SetRenderTarget(renderer.Sdl(), nullptr);
        effect->Apply(renderer, frame);
    }
}

}  // namespace fog
