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

int Byte(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

void FlatBackdrop::Update() {
    App* app = App::Instance();
    if (!app || !Sprites::IsInitialised())
        return;
    if (!m_image) {
        m_image = GetNode().GetComponent<Image>();
        if (!m_image)
            return;
        m_picture = m_image->Sprite();
    }
    if (m_picture.empty())
        return;
    // The size the image draws at, as the image measures it, so that the copy is not scaled.
    const fog::Rect r = Rect().LocalRect();
    const Affine2 m = app->GetRenderer().WorldToPixel() * Rect().LocalToWorld();
    const Vector2 size{std::hypot(m.a, m.b) * r.width, std::hypot(m.c, m.d) * r.height};
    const int w = static_cast<int>(std::lround(size.x));
    const int h = static_cast<int>(std::lround(size.y));
    if (w <= 0 || h <= 0 || (w == m_pixelWidth && h == m_pixelHeight)) {
        m_settling = 0;
        return;
    }
    if (w != m_nextWidth || h != m_nextHeight) {
        m_nextWidth = w;
        m_nextHeight = h;
        m_settling = 0;
    }
    if (m_pixelWidth > 0 && ++m_settling < kSettleFrames)
        return;
    m_settling = 0;
    m_pixelWidth = w;
    m_pixelHeight = h;
    Flatten(size, w, h);
}

void FlatBackdrop::Flatten(Vector2 pixelSize, int w, int h) {
    SDL_Renderer* renderer = App::Instance()->GetRenderer().Sdl();
    const std::string name =
        fmt::format("{0}@on{1:02X}{2:02X}{3:02X}@{4}x{5}", m_picture, Byte(m_liesOn.r),
                    Byte(m_liesOn.g), Byte(m_liesOn.b), w, h);
    if (!Sprites::Exists(name)) {
        const auto picture = SpriteResolver::Resolve(renderer, m_picture, pixelSize);
        SDL_Surface* flat =
            picture ? FlatPicture::Compose(renderer, *picture, m_liesOn, w, h) : nullptr;
        const fog::Rect r = Rect().LocalRect();
        SpriteRef sprite = flat ? Sprites::Register(name, flat, {r.width, r.height}) : nullptr;
        if (flat)
            SDL_FreeSurface(flat);
        if (!sprite) {
            // The image keeps drawing the translucent picture: the same look, blended.
            Logger::Warning("SYSTEM", "The backdrop {0} cannot be flattened", GetNode().Path());
            return;
        }
        Renderer::MarkOpaque(sprite->texture);
    }
    m_image->SetSprite(name);
}

}  // namespace fog
