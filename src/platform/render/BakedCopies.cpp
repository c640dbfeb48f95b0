#include "platform/render/BakedCopies.h"

#include <algorithm>
#include <vector>

#include "platform/render/TextureTags.h"

namespace fog {
namespace {

// A picture seen in one of this many frames before is drawn the same way again: copy it.
constexpr std::uint64_t kSeenFrames = 64;
// Larger than a screen: drawing it scaled is rare and its copy costly.
constexpr std::int64_t kMaxPixels = 1024 * 1400;

std::uint32_t Rgba(SDL_Color c) {
    return static_cast<std::uint32_t>(c.r) << 24 | static_cast<std::uint32_t>(c.g) << 16 |
           static_cast<std::uint32_t>(c.b) << 8 | c.a;
}

// What SDL's software blitter does to a source pixel modulated by a colour: c * m / 255.
std::uint32_t Modulate(std::uint32_t argb, SDL_Color m) {
    const std::uint32_t a = (argb >> 24) * m.a / 255;
    const std::uint32_t r = ((argb >> 16) & 0xFF) * m.r / 255;
    const std::uint32_t g = ((argb >> 8) & 0xFF) * m.g / 255;
    const std::uint32_t b = (argb & 0xFF) * m.b / 255;
    return a << 24 | r << 16 | g << 8 | b;
}

}  // namespace

std::size_t BakedCopies::KeyHash::operator()(const Key& k) const {
    std::uint64_t h = k.serial * 0x9E3779B97F4A7C15ull;
    for (std::uint64_t v :
         {static_cast<std::uint64_t>(k.x) << 32 | static_cast<std::uint32_t>(k.y),
          static_cast<std::uint64_t>(k.w) << 32 | static_cast<std::uint32_t>(k.h),
          static_cast<std::uint64_t>(k.width) << 32 | static_cast<std::uint32_t>(k.height),
          static_cast<std::uint64_t>(k.rgba) << 8 | static_cast<std::uint32_t>(k.flip)})
        h = (h ^ v) * 0x100000001B3ull + (h >> 29);
    return static_cast<std::size_t>(h);
}

BakedCopies::BakedCopies(SDL_Renderer* renderer) : m_renderer(renderer) {}

BakedCopies::~BakedCopies() {
    for (auto& [key, copy] : m_copies) {
        if (copy.texture)
            SDL_DestroyTexture(copy.texture);
    }
    if (m_scratch)
        SDL_DestroyTexture(m_scratch);
}

void BakedCopies::BeginFrame() {
    ++m_frame;
    m_pixelsLeft = kPixelsPerFrame;
    if (m_frame % kSeenFrames == 0)
        DropIdle();
}

void BakedCopies::DropIdle() {
    if (m_scratch && m_scratchUse + kIdleFrames < m_frame) {
        SDL_DestroyTexture(m_scratch);
        m_scratch = nullptr;
        m_scratchWidth = m_scratchHeight = 0;
    }
    std::erase_if(m_seen, [this](const auto& e) { return e.second + kSeenFrames < m_frame; });
    for (auto it = m_copies.begin(); it != m_copies.end();) {
        auto next = std::next(it);
        if (it->second.lastUse + kIdleFrames < m_frame)
            Free(it);
        it = next;
    }
}

BakedCopies::Key BakedCopies::KeyOf(const Request& r) {
    return {TextureTags::Serial(r.texture),
            r.source.x,
            r.source.y,
            r.source.w,
            r.source.h,
            r.width,
            r.height,
            Rgba(r.modulation),
            r.flip};
}

void BakedCopies::Free(std::unordered_map<Key, Copy, KeyHash>::iterator it) {
    if (it->second.texture)
        SDL_DestroyTexture(it->second.texture);
    m_bytes -= it->second.bytes;
    m_copies.erase(it);
}

const BakedCopies::Copy* BakedCopies::Find(const Request& r, bool pixelsOnly) {
    const bool scaled = r.width != r.source.w || r.height != r.source.h;
    const bool modulated = Rgba(r.modulation) != 0xFFFFFFFFu;
    // A picture drawn as it is needs no copy for the renderer, and an opaque one is copied by
    // it as fast as by anyone; a translucent one is blended faster straight into memory.
    const bool plain = !scaled && !modulated && r.flip == SDL_FLIP_NONE;
    if (!r.texture || (plain && (!pixelsOnly || r.opaque)))
        return nullptr;
    const std::int64_t pixels = static_cast<std::int64_t>(r.width) * r.height;
    if (r.width <= 0 || r.height <= 0 || pixels > kMaxPixels)
        return nullptr;
    const Key key = KeyOf(r);
    if (auto it = m_copies.find(key); it != m_copies.end()) {
        Copy& copy = it->second;
        copy.lastUse = m_frame;
        if (!pixelsOnly && !copy.texture && !MakeTexture(copy))
            return nullptr;
        return &copy;
    }
    auto [seen, first] = m_seen.try_emplace(key, m_frame);
    // A picture drawn as it is keeps its key however it moves, so it is copied when first seen
    // (its copy costs less than SDL's blend of it); one scaled or faded may be in a tween, and
    // is copied once drawn alike in two frames.
    const bool waits = !plain && (first || seen->second == m_frame);
    // A copy as it is, not scaled, costs a small part of a scaled one (SDL's smooth scaling is
    // its slow step). A picture larger than a frame's allowance is copied in a frame of its own.
    const std::int64_t cost = scaled ? pixels : pixels / kUnscaledShare;
    const bool overAllowance = m_pixelsLeft < cost && m_pixelsLeft < kPixelsPerFrame;
    if (waits || overAllowance) {
        seen->second = m_frame;
        return nullptr;
    }
    int access = 0;
    if (SDL_QueryTexture(r.texture, nullptr, &access, nullptr, nullptr) != 0 ||
        access != SDL_TEXTUREACCESS_STATIC)
        return nullptr;
    m_pixelsLeft -= cost;
    m_seen.erase(seen);
    // A scaled picture whose copy as it is is at hand is scaled from those pixels in memory:
    // SDL's own path converts the picture's pixel order twice and through fresh surfaces.
    const Copy* asItIs = nullptr;
    if (scaled && r.flip == SDL_FLIP_NONE) {
        const auto plainCopy = m_copies.find(KeyOf(r.AsItIs()));
        if (plainCopy != m_copies.end())
            asItIs = &plainCopy->second;
    }
    Copy copy;
    const bool made = asItIs ? Scale(*asItIs, r, copy) : Make(r, copy);
    if (!made || (!pixelsOnly && !MakeTexture(copy)))
        return nullptr;
    while (m_bytes + copy.bytes > kBudgetBytes && !m_copies.empty()) {
        Free(std::min_element(m_copies.begin(), m_copies.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        }));
    }
    copy.lastUse = m_frame;
    m_bytes += copy.bytes;
    ++m_made;
    return &m_copies.emplace(key, std::move(copy)).first->second;
}

bool BakedCopies::MakeTexture(Copy& copy) {
    copy.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     copy.width, copy.height);
    if (!copy.texture)
        return false;
    SDL_UpdateTexture(copy.texture, nullptr, copy.pixels.data(), copy.width * 4);
    SDL_SetTextureBlendMode(copy.texture, copy.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (copy.opaque)
        TextureTags::MarkOpaque(copy.texture);
    const std::size_t bytes = copy.pixels.size() * 4;
    copy.bytes += bytes;
    m_bytes += bytes;
    return true;
}

SDL_Texture* BakedCopies::Scratch(int width, int height) {
    m_scratchUse = m_frame;
    if (m_scratch && width <= m_scratchWidth && height <= m_scratchHeight)
        return m_scratch;
    if (m_scratch)
        SDL_DestroyTexture(m_scratch);
    m_scratchWidth = std::max(width, m_scratchWidth);
    m_scratchHeight = std::max(height, m_scratchHeight);
    m_scratch = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  m_scratchWidth, m_scratchHeight);
    if (!m_scratch)
        m_scratchWidth = m_scratchHeight = 0;
    return m_scratch;
}

bool BakedCopies::Make(const Request& r, Copy& copy) {
    // Drawn into the corner of one target kept for all copies: a fresh target's memory costs
    // as much again as the copy itself.
    SDL_Texture* target = Scratch(r.width, r.height);
    if (!target)
        return false;
    // The picture is copied as it is (no blending, no modulation) and scaled smoothly; the
    // texture's own settings are put back afterwards. Unscaled, the nearest pixel is the same
    // pixel, and SDL's smooth path costs several times more for it.
    Uint8 cr, cg, cb, ca;
    SDL_BlendMode blend;
    SDL_ScaleMode scale;
    SDL_GetTextureColorMod(r.texture, &cr, &cg, &cb);
    SDL_GetTextureAlphaMod(r.texture, &ca);
    SDL_GetTextureBlendMode(r.texture, &blend);
    SDL_GetTextureScaleMode(r.texture, &scale);
    SDL_SetTextureColorMod(r.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(r.texture, 255);
    SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_NONE);
    const bool scaled = r.width != r.source.w || r.height != r.source.h;
    SDL_SetTextureScaleMode(r.texture, scaled ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);

    SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(r.width) * r.height);
    bool ok = SDL_SetRenderTarget(m_renderer, target) == 0;
    if (ok) {
        // Cleared first, as a fresh target is, for whatever the copy leaves uncovered.
        const SDL_Rect whole{0, 0, r.width, r.height};
        Uint8 dr, dg, db, da;
        SDL_BlendMode drawBlend;
        SDL_GetRenderDrawColor(m_renderer, &dr, &dg, &db, &da);
        SDL_GetRenderDrawBlendMode(m_renderer, &drawBlend);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
        ok = SDL_RenderFillRect(m_renderer, &whole) == 0 &&
             SDL_RenderCopyEx(m_renderer, r.texture, &r.source, &whole, 0.0, nullptr,
                              static_cast<SDL_RendererFlip>(r.flip)) == 0 &&
             SDL_RenderReadPixels(m_renderer, &whole, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                  r.width * 4) == 0;
        SDL_SetRenderDrawColor(m_renderer, dr, dg, db, da);
        SDL_SetRenderDrawBlendMode(m_renderer, drawBlend);
    }
    SDL_SetRenderTarget(m_renderer, previous);
    SDL_SetTextureColorMod(r.texture, cr, cg, cb);
    SDL_SetTextureAlphaMod(r.texture, ca);
    SDL_SetTextureBlendMode(r.texture, blend);
    SDL_SetTextureScaleMode(r.texture, scale);
    if (!ok)
        return false;

    Finish(r, std::move(pixels), copy);
    return true;
}

bool BakedCopies::Scale(const Copy& asItIs, const Request& r, Copy& copy) {
    // The smooth scaling SDL does for the renderer, without its round trip through a target.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(r.width) * r.height);
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(asItIs.pixels.data()), asItIs.width, asItIs.height, 32,
        asItIs.width * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), r.width, r.height, 32,
                                                         r.width * 4, SDL_PIXELFORMAT_ARGB8888);
    const SDL_Rect whole{0, 0, asItIs.width, asItIs.height};
    const SDL_Rect shown{0, 0, r.width, r.height};
    const bool ok = from && to && SDL_SoftStretchLinear(from, &whole, to, &shown) == 0;
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    if (!ok)
        return false;
    Finish(r, std::move(pixels), copy);
    return true;
}

void BakedCopies::Finish(const Request& r, std::vector<std::uint32_t> pixels, Copy& copy) {
    if (Rgba(r.modulation) != 0xFFFFFFFFu) {
        for (std::uint32_t& p : pixels)
            p = Modulate(p, r.modulation);
    }
    copy.pixels = std::move(pixels);
    copy.width = r.width;
    copy.height = r.height;
    copy.opaque = r.opaque && r.modulation.a == 255;
    copy.bytes = copy.pixels.size() * 4;
}

}  // namespace fog
