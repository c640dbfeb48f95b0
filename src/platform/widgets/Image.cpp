/*
 * Draws a node's sprite, or a plain coloured shape when there is no sprite to use, as a whole, in
 * nine slices or partly filled. The setters store state and flag a redraw only on a real change.
 * Draw fits the rectangle, combines the colours, resolves the sprite and then picks one drawing
 * path. Positions are in local space with y pointing up, and the renderer receives them with the
 * transform to pixels.
 */
#include "platform/widgets/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/base/Logger.h"
#include "platform/render/GreyTextures.h"
#include "platform/render/SpriteResolver.h"
#include "platform/scene/Invalidation.h"
#include "platform/scene/Node.h"

namespace fog {

namespace {

constexpr float kPi = 3.14159265358979f;

Color Multiply(Color a, Color b, float alpha) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha};
}

// The point where a ray from the centre at `angle` leaves a rectangle of half size (hw, hh).
Vector2 RimPoint(Vector2 c, float hw, float hh, float angle) {
    const float dx = std::cos(angle);
    const float dy = std::sin(angle);
    // Finds how far the ray travels before meeting a vertical or a horizontal side, and the nearer
    // one wins. For hw = 50 and hh = 20 at 45 degrees, the distances are about 70.7 and 28.3,
    // giving the point (20, 20) from the centre. A ray nearly parallel to a side gets a huge
    // distance instead of a division by zero.
    const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
    const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
    const float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

void Image::SetSprite(std::string name) {
    if (name == m_sprite)
        return;
    m_sprite = std::move(name);
    // The missing-sprite warning is given once per assigned name, so a new name may warn again.
    m_warned = false;
    Invalidation::RedrawNeeded();
    // Unlike the other setters, this one can change what NativeSize reports, so layout is flagged
    // as well.
    Invalidation::LayoutChanged();
}

void Image::SetPreserveAspect(bool on) {
    if (on == m_preserveAspect)
        return;
    m_preserveAspect = on;
    Invalidation::RedrawNeeded();
}

Vector2 Image::NativeSize() const {
    if (m_sprite.empty())
        return {0, 0};
    return SpriteResolver::NativeSize(m_sprite).value_or(Vector2{0, 0});
}

void Image::SetNativeSize() {
    const Vector2 size = NativeSize();
    // An empty or unknown sprite reports zero, and the rectangle then keeps its size rather than
    // collapsing.
    if (size.x <= 0 || size.y <= 0)
        return;
    Rect().SetSize(size);
}

void Image::SetType(ImageType type) {
    if (type == m_type)
        return;
    m_type = type;
    Invalidation::RedrawNeeded();
}

void Image::SetFillMethod(FillMethod method) {
    if (method == m_fillMethod)
        return;
    m_fillMethod = method;
    Invalidation::RedrawNeeded();
}

void Image::SetFillOrigin(int origin) {
    if (origin == m_fillOrigin)
        return;
    m_fillOrigin = origin;
    Invalidation::RedrawNeeded();
}

void Image::SetFillClockwise(bool clockwise) {
    if (clockwise == m_fillClockwise)
        return;
    m_fillClockwise = clockwise;
    Invalidation::RedrawNeeded();
}

void Image::SetFillAmount(float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount == m_fillAmount)
        return;
    m_fillAmount = amount;
    Invalidation::RedrawNeeded();
}

void Image::DrawSliced(Renderer& renderer, const TextureRegion& region, const Affine2& m,
                       const fog::Rect& r, Color color) const {
    // Borders are stored in the order left, top, right, bottom.
    float bl = region.border[0], bt = region.border[1], br = region.border[2],
          bb = region.border[3];
    if (bl + br <= 0 && bt + bb <= 0) {
        renderer.DrawRegion(region, m, r, color);
        return;
    }
    // A rectangle smaller than its borders shrinks them in proportion.
    if (bl + br > r.width && bl + br > 0) {
        // Borders of 30 and 30 in a width of 40 are scaled by 40 / 60 to 20 each, which leaves the
        // middle column no width.
        const float k = r.width / (bl + br);
        bl *= k;
        br *= k;
    }
    if (bt + bb > r.height && bt + bb > 0) {
        const float k = r.height / (bt + bb);
        bt *= k;
        bb *= k;
    }
    const SDL_Rect& s = region.source;
    // Borders are in native units while the source is in texture pixels. A sprite 100 units wide
    // stored 200 pixels wide has 2 pixels per unit, so a border of 10 covers 20 pixels.
    const float pxPerUnitX = region.nativeSize.x > 0 ? s.w / region.nativeSize.x : 1.0f;
    const float pxPerUnitY = region.nativeSize.y > 0 ? s.h / region.nativeSize.y : 1.0f;
    const float lx[4] = {r.x, r.x + bl, r.XMax() - br, r.XMax()};
    const float ly[4] = {r.y, r.y + bb, r.YMax() - bt, r.YMax()};
    // The texture cuts use the original borders, not the shrunken ones, so a squeezed corner shows
    // its whole picture at a smaller scale.
    const int sx[4] = {s.x, s.x + static_cast<int>(std::lround(region.border[0] * pxPerUnitX)),
                       s.x + s.w - static_cast<int>(std::lround(region.border[2] * pxPerUnitX)),
                       s.x + s.w};
    const int sy[4] = {s.y, s.y + static_cast<int>(std::lround(region.border[1] * pxPerUnitY)),
                       s.y + s.h - static_cast<int>(std::lround(region.border[3] * pxPerUnitY)),
                       s.y + s.h};
    for (int j = 0; j < 3; ++j) {
        const int row = 2 - j;  // local rows count from the bottom, texture rows from the top
        for (int i = 0; i < 3; ++i) {
            const fog::Rect piece{lx[i], ly[j], lx[i + 1] - lx[i], ly[j + 1] - ly[j]};
            const int sw = sx[i + 1] - sx[i], sh = sy[row + 1] - sy[row];
            // Pieces with no area are skipped, such as the middle of a squeezed rectangle or the
            // side of a missing border.
            if (piece.width <= 0 || piece.height <= 0 || sw <= 0 || sh <= 0)
                continue;
            TextureRegion part = region;
            part.source = {sx[i], sy[row], sw, sh};
            // Each slice has its own opacity bit, counted from the top left: the bottom-left slice
            // has row 2 and i 0, so bit 6.
            part.opaque = (region.opaqueSlices >> (row * 3 + i)) & 1u;
            renderer.DrawRegion(part, m, piece, color);
        }
    }
}

fog::Rect Image::DrawRect() const {
    fog::Rect r = Rect().LocalRect();
    if (!m_preserveAspect)
        return r;
    const Vector2 native = NativeSize();
    if (native.x <= 0 || native.y <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    const float aspect = native.x / native.y;
    // A rectangle wider than the picture loses width, otherwise height. A 200 by 100 sprite in a
    // 300 by 100 rectangle is drawn 200 wide, and a pivot of 0.5 puts half of the spare 100 on
    // each side.
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        r.x += (r.width - w) * Rect().Pivot().x;
        r.width = w;
    } else {
        const float h = r.width / aspect;
        r.y += (r.height - h) * Rect().Pivot().y;
        r.height = h;
    }
    return r;
}

void Image::Draw(DrawContext& ctx) {
    const fog::Rect r = DrawRect();
    if (r.width <= 0 || r.height <= 0)
        return;
    // Leaving here on an empty fill also keeps the radial code below from dividing by a zero
    // sweep.
    if (m_type == ImageType::Filled && m_fillAmount <= 0.0f)
        return;
    const Affine2 m = ctx.LocalToPixel(Rect());
    const Color materialColor = m_material ? m_material->GetColor() : Color::White();
    const Color color = Multiply(DrawColor(ctx), materialColor, 1.0f);
    // A fully transparent image stops before its sprite is looked up, so a missing sprite is not
    // reported while it is invisible.
    if (color.a <= 0.0f)
        return;

    Renderer& renderer = ctx.renderer;

    // A hole material takes over the drawing completely: sprite, image type and fill amount play
    // no part.
    if (m_material && m_material->IsHole()) {
        const Material::Vec4 c = m_material->GetVector("_Center");
        renderer.FillRectWithHole(m, r, {c[0], c[1]}, m_material->GetFloat("_Radius", 80.0f),
                                  color);
        return;
    }
    std::optional<TextureRegion> region;
    if (!m_sprite.empty()) {
        // The length of each transformed axis gives the drawn size in pixels, even when the node
        // is rotated.
        const float pw = std::hypot(m.a, m.b) * r.width;
        const float ph = std::hypot(m.c, m.d) * r.height;
        const bool sliced = m_type == ImageType::Sliced;
        region = SpriteResolver::Resolve(renderer.Sdl(), m_sprite,
                                         sliced ? Vector2{0, 0} : Vector2{pw, ph});
        if (!region && !m_warned) {
            m_warned = true;
            Logger::Warning("SYSTEM", "No sprite {0} for image {1}", m_sprite, GetNode().Path());
        }
        if (region && m_material && m_material->IsGrey()) {
            region = GreyTextures::Get(renderer.Sdl(), *region);
        }
    }
    // A null tex, from an empty name or a failed lookup, makes the paths below draw plain colour.
    const TextureRegion* tex = region ? &*region : nullptr;

    // A full fill skips this branch and is drawn like a simple image.
    if (m_type == ImageType::Filled && m_fillAmount < 1.0f) {
        if (m_fillMethod == FillMethod::Radial360) {
            const Vector2 c = r.Center();
            const float hw = r.width * 0.5f, hh = r.height * 0.5f;
            // Origin 0 starts at the bottom, 1 at the right, 3 at the left and other values at the
            // top, as multiples of pi.
            const float start = (m_fillOrigin == 0   ? -0.5f
                                 : m_fillOrigin == 1 ? 0.0f
                                 : m_fillOrigin == 3 ? 1.0f
                                                     : 0.5f) *
                                kPi;
            // Angles grow anticlockwise, so clockwise is negative. A quarter fill clockwise from
            // the top runs from 90 degrees down to 0, covering the top-right quarter.
            const float sweep = m_fillAmount * 2.0f * kPi * (m_fillClockwise ? -1.0f : 1.0f);
            std::vector<float> angles;
            const int steps = 48;
            for (int i = 0; i <= steps; ++i)
                angles.push_back(start + sweep * i / steps);
            // The even steps rarely land exactly on a corner, and without these angles the fan
            // would cut straight across it.
            const float cornerAngles[4] = {std::atan2(hh, hw), std::atan2(hh, -hw),
                                           std::atan2(-hh, -hw), std::atan2(-hh, hw)};
            for (float ca : cornerAngles) {
                // atan2 returns angles within half a turn of zero, but the sweep can run well
                // beyond that, so each corner is also tried whole turns away.
                for (int k = -2; k <= 2; ++k) {
                    const float a = ca + k * 2.0f * kPi;
                    const float t = (a - start) / sweep;
                    // Keeps only corners strictly inside the sweep. Starting at 90 degrees with a
                    // sweep of -180, a corner at 45 gives t = 0.25 and is added, while -135 gives
                    // 1.25 and is not.
                    if (t > 0.0f && t < 1.0f)
                        angles.push_back(a);
                }
            }
            // Sorting by progress along the sweep, not by raw angle, keeps the rim in order for
            // clockwise fills too, where angles fall.
            std::sort(angles.begin(), angles.end(),
                      [&](float x, float y) { return (x - start) / sweep < (y - start) / sweep; });
            std::vector<Vector2> rim;
            for (float a : angles)
                rim.push_back(RimPoint(c, hw, hh, a));
            renderer.DrawFan(tex, m, r, c, rim.data(), static_cast<int>(rim.size()), color);
        } else {
            fog::Rect part = r;
            // Corners 0 and 1 share the left edge and corners 0 and 3 the bottom one, which is why
            // the crops below change them in pairs.
            Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            const float f = m_fillAmount;
            if (m_fillMethod == FillMethod::Horizontal) {
                part.width = r.width * f;
                if (m_fillOrigin == 1)
                    part.x = r.XMax() - part.width;
                // The texture is cropped by the same share as the rectangle, so the picture is
                // revealed rather than squeezed. A fill of 0.25 from origin 1 draws the right
                // quarter with u from 0.75 to 1.
                const float u0 = m_fillOrigin == 1 ? 1.0f - f : 0.0f;
                const float u1 = m_fillOrigin == 1 ? 1.0f : f;
                uv[0].x = uv[1].x = u0;
                uv[2].x = uv[3].x = u1;
            } else {
                // Every remaining fill method is treated as vertical, growing from the bottom, or
                // from the top with origin 1.
                part.height = r.height * f;
                if (m_fillOrigin == 1)
                    part.y = r.YMax() - part.height;
                const float v0 = m_fillOrigin == 1 ? 1.0f - f : 0.0f;
                const float v1 = m_fillOrigin == 1 ? 1.0f : f;
                uv[0].y = uv[3].y = v0;
                uv[1].y = uv[2].y = v1;
            }
            if (tex) {
                renderer.DrawRegionUv(*tex, m, part, uv, color);
            } else {
                renderer.FillQuad(m, part, color);
            }
        }
    } else if (tex && m_type == ImageType::Sliced) {
        DrawSliced(renderer, *tex, m, r, color);
    } else if (tex) {
        renderer.DrawRegion(*tex, m, r, color);
    } else {
        renderer.FillQuad(m, r, color);
    }
}

}  // namespace fog
