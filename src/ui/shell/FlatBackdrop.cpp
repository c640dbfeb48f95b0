/*
 * Replaces a translucent picture with an opaque copy composed onto one colour at the exact pixel
 * size. Update measures the size each frame and, once it has settled, calls Flatten, which gets
 * the copy through StartCopy or composes it on the spot, then gives it to the image. Prepare runs
 * only the StartCopy part ahead of time. The two meet through CopyName: the same picture, colour
 * and size give the same sprite name, so a prepared copy is found again.
 */
#include "ui/shell/FlatBackdrop.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/base/Logger.h"
#include "platform/render/FlatPicture.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteResolver.h"
#include "platform/runtime/App.h"
#include "platform/scene/Node.h"
#include "platform/sprites/Sprites.h"
#include "platform/widgets/Image.h"

namespace fog {

namespace {

// The clamp keeps each channel within two hex digits: 0.5 gives 127.5, rounded to 128, which
// CopyName prints as 80.
int Byte(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// False means not yet or nothing to do; Update asks again on the next frame.
bool FlatBackdrop::Bind() {
    if (!App::Instance() || !Sprites::IsInitialised())
        return false;
    if (!m_image) {
        m_image = GetNode().GetComponent<Image>();
        if (!m_image)
            return false;
        // Read once, before Flatten puts the copy's name on the image. Read later, it would name
        // the copy, and the next size would be made from that.
        m_picture = m_image->Sprite();
    }
    return !m_picture.empty();
}

Vector2 FlatBackdrop::PixelSize(int& w, int& h) const {
    // So that the copy is not scaled.
    const fog::Rect r = Rect().LocalRect();
    // (a, b) and (c, d) are the transformed unit axes, so their lengths are the pixel scales even
    // when the node is rotated. A scale of 1.5 on a width of 1000 gives 1500 pixels.
    const Affine2 m = App::Instance()->GetRenderer().WorldToPixel() * Rect().LocalToWorld();
    const Vector2 size{std::hypot(m.a, m.b) * r.width, std::hypot(m.c, m.d) * r.height};
    w = static_cast<int>(std::lround(size.x));
    h = static_cast<int>(std::lround(size.y));
    return size;
}

// Picture "bg" on colour (1, 0.5, 0) at 1280 by 720 gives "bg@onFF8000@1280x720".
std::string FlatBackdrop::CopyName(int w, int h) const {
    return fmt::format("{0}@on{1:02X}{2:02X}{3:02X}@{4}x{5}", m_picture, Byte(m_liesOn.r),
                       Byte(m_liesOn.g), Byte(m_liesOn.b), w, h);
}

// Leaves m_pixelWidth and m_pixelHeight alone, so that Update still sees a new size and puts the
// copy on the image.
void FlatBackdrop::Prepare() {
    if (!Bind())
        return;
    int w = 0, h = 0;
    const Vector2 size = PixelSize(w, h);
    if (w > 0 && h > 0)
        StartCopy(size, w, h);
}

void FlatBackdrop::Update() {
    if (!Bind())
        return;
    int w = 0, h = 0;
    const Vector2 size = PixelSize(w, h);
    // An empty size, or a return to the size of the copy shown, also drops any count in progress.
    if (w <= 0 || h <= 0 || (w == m_pixelWidth && h == m_pixelHeight)) {
        m_settling = 0;
        return;
    }
    if (w != m_nextWidth || h != m_nextHeight) {
        m_nextWidth = w;
        m_nextHeight = h;
        m_settling = 0;
    }
    // The first copy is made at once, as m_pixelWidth is still 0. Later ones are made on the 15th
    // frame in a row with the same new size.
    if (m_pixelWidth > 0 && ++m_settling < kSettleFrames)
        return;
    m_settling = 0;
    // Stored before Flatten, so a picture that cannot be flattened is not tried again every frame
    // at this size.
    m_pixelWidth = w;
    m_pixelHeight = h;
    Flatten(size, w, h);
}

bool FlatBackdrop::StartCopy(Vector2 pixelSize, int w, int h) {
    const std::string name = CopyName(w, h);
    if (Sprites::Exists(name))
        return true;
    // The raster the image would draw blended at this size, which the copy is scaled from.
    const float ppu = Sprites::PixelsPerUnit();
    // SvgRaster takes units, not pixels: at 100 pixels per unit, 1280 pixels are 12.8. An empty
    // maker sends Flatten down its other path.
    Sprites::SurfaceMaker raster =
        Sprites::SvgRaster(m_picture, {pixelSize.x / ppu, pixelSize.y / ppu});
    if (!raster)
        return false;
    SDL_Renderer* renderer = App::Instance()->GetRenderer().Sdl();
    // Copied to locals so that the lambdas do not capture `this`; they may run after the backdrop
    // is gone.
    const Color colour = m_liesOn;
    const fog::Rect r = Rect().LocalRect();
    if (FlatPicture::SameOffscreen(renderer)) {
        Sprites::Prepare(name, {r.width, r.height}, [raster, colour, w, h]() -> SDL_Surface* {
            SDL_Surface* picture = raster();
            // A failed raster gives a null result, and SDL_FreeSurface ignores null. The lambda
            // frees the raster and hands the flat surface over.
            SDL_Surface* flat =
                picture ? FlatPicture::ComposeOffscreen(picture, colour, w, h) : nullptr;
            SDL_FreeSurface(picture);
            return flat;
        });
    } else {
        // Only this renderer draws the blend as the screen shows it: it composes when the
        // copy is taken.
        Sprites::Prepare(
            name, {r.width, r.height}, raster, [renderer, colour, w, h](SDL_Surface* picture) {
                SDL_Surface* flat = FlatPicture::ComposeSurface(renderer, picture, colour, w, h);
                SDL_FreeSurface(picture);
                return flat;
            });
    }
    return true;
}

void FlatBackdrop::Flatten(Vector2 pixelSize, int w, int h) {
    const std::string name = CopyName(w, h);
    SpriteRef sprite;
    if (StartCopy(pixelSize, w, h)) {
        sprite = Sprites::Get(name);
    } else {
        // Not an SVG: the picture as the image would draw it.
        SDL_Renderer* renderer = App::Instance()->GetRenderer().Sdl();
        const auto picture = SpriteResolver::Resolve(renderer, m_picture, pixelSize);
        // Unlike the surfaces returned to Prepare, this one stays with this method, which frees it
        // after Register.
        SDL_Surface* flat =
            picture ? FlatPicture::Compose(renderer, *picture, m_liesOn, w, h) : nullptr;
        const fog::Rect r = Rect().LocalRect();
        sprite = flat ? Sprites::Register(name, flat, {r.width, r.height}) : nullptr;
        if (flat)
            SDL_FreeSurface(flat);
    }
    if (!sprite) {
        // The image keeps drawing the translucent picture: the same look, blended.
        Logger::Warning("SYSTEM", "The backdrop {0} cannot be flattened", GetNode().Path());
        return;
    }
    Renderer::MarkOpaque(sprite->texture);
    m_image->SetSprite(name);
}

}  // namespace fog
