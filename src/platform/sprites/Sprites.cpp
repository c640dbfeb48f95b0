#include "platform/sprites/Sprites.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/base/Logger.h"
#include "platform/base/Resources.h"
#include "platform/sprites/SvgGradients.h"

namespace fog {
namespace {

constexpr const char* kTag = "SYSTEM";
constexpr const char* kFolder = "sprites/";
constexpr const char* kAtlasFolder = "sprites/atlases";
// SVG rasters come in sizes 2^(k/6) pixels apart (about 12%), at least 4 and at most 4096.
constexpr float kBucketsPerOctave = 6.0f;
constexpr int kMinPixels = 4;
constexpr int kMaxPixels = 4096;

struct AtlasEntry {
    std::string atlas;
    SDL_Rect rect{0, 0, 0, 0};
    SpriteBorder border;
};

struct SvgSource {
    std::vector<std::uint8_t> bytes;
    Vector2 nativeSize;
    SpriteBorder border;
};

struct State {
    SDL_Renderer* renderer = nullptr;
    float pixelsPerUnit = 1.0f;
    int texturesCreated = 0;
    std::vector<SDL_Texture*> textures;
    std::unordered_map<std::string, SpriteRef> cache;  // name, or name@bucket for SVG
    std::unordered_map<std::string, SvgSource> svgSources;
    std::unordered_map<std::string, SpriteRef> registered;
    bool atlasIndexBuilt = false;
    std::unordered_map<std::string, AtlasEntry> atlasIndex;
    std::unordered_map<std::string, SDL_Texture*> atlasTextures;
    std::set<std::string> reportedMissing;
};

State& S() {
    static State s;
    return s;
}

SDL_Texture* MakeTexture(SDL_Surface* surface) {
    State& s = S();
    if (!s.renderer || !surface)
        return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(s.renderer, surface);
    if (!t) {
        Logger::Error(kTag, "Sprite texture cannot be created: {0}", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    s.textures.push_back(t);
    ++s.texturesCreated;
    return t;
}

// Whether no pixel of `r` is translucent.
bool RectOpaque(const SDL_Surface* surface, SDL_Rect r) {
    const Uint32 amask = surface->format->Amask;
    for (int y = r.y; y < r.y + r.h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = r.x; x < r.x + r.w; ++x) {
            Uint32 pixel = 0;
            std::memcpy(&pixel, row + x * 4, 4);
            if ((pixel & amask) != amask)
                return false;
        }
    }
    return true;
}

// Which parts of a raster are opaque, checked once so that drawing them can skip blending: the
// whole picture, and each of its nine slices split where Image splits them.
void MarkOpacity(Sprite& sprite, SDL_Surface* surface) {
    sprite.opaque = false;
    sprite.opaqueSlices = 0;
    const SDL_PixelFormat* format = surface->format;
    if (format->Amask == 0 && SDL_HasColorKey(surface) == SDL_FALSE && !format->palette) {
        sprite.opaque = true;
        sprite.opaqueSlices = 0x1FF;
        return;
    }
    if (format->BytesPerPixel != 4 || format->Amask == 0 || SDL_MUSTLOCK(surface))
        return;
    const SDL_Rect& s = sprite.sourceRect;
    if (sprite.border.IsZero()) {
        sprite.opaque = RectOpaque(surface, s);
        sprite.opaqueSlices = sprite.opaque ? 0x1FF : 0;
        return;
    }
    const float pxPerUnitX = sprite.nativeSize.x > 0 ? s.w / sprite.nativeSize.x : 1.0f;
    const float pxPerUnitY = sprite.nativeSize.y > 0 ? s.h / sprite.nativeSize.y : 1.0f;
    const int sx[4] = {s.x, s.x + static_cast<int>(std::lround(sprite.border.left * pxPerUnitX)),
                       s.x + s.w - static_cast<int>(std::lround(sprite.border.right * pxPerUnitX)),
                       s.x + s.w};
    const int sy[4] = {s.y, s.y + static_cast<int>(std::lround(sprite.border.top * pxPerUnitY)),
                       s.y + s.h - static_cast<int>(std::lround(sprite.border.bottom * pxPerUnitY)),
                       s.y + s.h};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect slice{sx[col], sy[row], std::max(0, sx[col + 1] - sx[col]),
                                 std::max(0, sy[row + 1] - sy[row])};
            if (RectOpaque(surface, slice))
                sprite.opaqueSlices |= static_cast<std::uint16_t>(1u << (row * 3 + col));
        }
    }
    sprite.opaque = sprite.opaqueSlices == 0x1FF;
}

SDL_Surface* LoadSurface(const std::vector<std::uint8_t>& bytes, int width = 0, int height = 0) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw)
        return nullptr;
    SDL_Surface* surface =
        (width > 0 || height > 0) ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    return surface;
}

SpriteBorder ReadBorder(const nlohmann::json& j) {
    SpriteBorder b;
    if (j.is_array() && j.size() == 4) {
        b.left = j[0].get<float>();
        b.top = j[1].get<float>();
        b.right = j[2].get<float>();
        b.bottom = j[3].get<float>();
    }
    return b;
}

SpriteBorder SidecarBorder(const std::string& name) {
    std::string path = kFolder + name + ".json";
    if (!Resources::Exists(path))
        return {};
    auto text = Resources::ReadText(path);
    nlohmann::json j = nlohmann::json::parse(text ? *text : std::string(), nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) {
        Logger::Error(kTag, "Sprite settings {0} cannot be read", path);
        return {};
    }
    return ReadBorder(j.value("border", nlohmann::json()));
}

void BuildAtlasIndex() {
    State& s = S();
    if (s.atlasIndexBuilt)
        return;
    s.atlasIndexBuilt = true;
    if (!Resources::Exists(kAtlasFolder))
        return;
    for (const std::string& file : Resources::List(kAtlasFolder)) {
        if (file.size() < 6 || file.substr(file.size() - 5) != ".json")
            continue;
        std::string atlas = file.substr(0, file.size() - 5);
        std::string path = std::string(kAtlasFolder) + "/" + file;
        auto text = Resources::ReadText(path);
        nlohmann::json j =
            nlohmann::json::parse(text ? *text : std::string(), nullptr, false, true);
        if (j.is_discarded() || !j.contains("sprites") || !j["sprites"].is_object()) {
            Logger::Error(kTag, "Sprite atlas {0} cannot be read", path);
            continue;
        }
        for (const auto& [name, e] : j["sprites"].items()) {
            if (!e.is_object())
                continue;
            AtlasEntry entry;
            entry.atlas = atlas;
            entry.rect = {e.value("x", 0), e.value("y", 0), e.value("w", 0), e.value("h", 0)};
            entry.border = ReadBorder(e.value("border", nlohmann::json()));
            if (s.atlasIndex.count(name)) {
                Logger::Warning(kTag, "Sprite {0} is in more than one atlas; {1} is ignored", name,
                                atlas);
                continue;
            }
            s.atlasIndex.emplace(name, entry);
        }
    }
}

int Bucket(float pixels) {
    pixels = std::clamp(pixels, static_cast<float>(kMinPixels), static_cast<float>(kMaxPixels));
    float k = std::ceil(std::log2(pixels) * kBucketsPerOctave - 1e-4f);
    return std::min(kMaxPixels,
                    static_cast<int>(std::ceil(std::exp2(k / kBucketsPerOctave) - 1e-3f)));
}

SvgSource* Svg(const std::string& name) {
    State& s = S();
    auto it = s.svgSources.find(name);
    if (it != s.svgSources.end())
        return &it->second;
    std::string path = kFolder + name + ".svg";
    if (!Resources::Exists(path))
        return nullptr;
    auto bytes = Resources::ReadBytes(path);
    if (!bytes)
        return nullptr;
    SDL_Surface* native = LoadSurface(*bytes);
    if (!native) {
        Logger::Error(kTag, "Sprite {0} cannot be read: {1}", path, IMG_GetError());
        return nullptr;
    }
    SvgSource src;
    std::string text =
        SvgGradients::BoxUnitsAsPercentages(std::string(bytes->begin(), bytes->end()));
    src.bytes.assign(text.begin(), text.end());
    src.nativeSize = {static_cast<float>(native->w), static_cast<float>(native->h)};
    src.border = SidecarBorder(name);
    SDL_FreeSurface(native);
    return &s.svgSources.emplace(name, std::move(src)).first->second;
}

SpriteRef FromSvg(const std::string& name, SvgSource& src, Vector2 drawSize) {
    State& s = S();
    // A sliced sprite is stretched by its slices, not by the raster: it rasterises at its own size.
    if (drawSize.x <= 0.0f || drawSize.y <= 0.0f || !src.border.IsZero())
        drawSize = src.nativeSize;
    float w = drawSize.x * s.pixelsPerUnit, h = drawSize.y * s.pixelsPerUnit;
    float longest = std::max(w, h);
    if (longest <= 0.0f)
        return nullptr;
    // The longer side takes the bucket's size, the other keeps the aspect.
    int bucket = Bucket(longest);
    float factor = static_cast<float>(bucket) / longest;
    int pw = w >= h ? bucket : std::max(1, static_cast<int>(std::lround(w * factor)));
    int ph = h > w ? bucket : std::max(1, static_cast<int>(std::lround(h * factor)));
    std::string key = name + "@" + std::to_string(pw) + "x" + std::to_string(ph);
    if (auto it = s.cache.find(key); it != s.cache.end())
        return it->second;
    SDL_Surface* surface = LoadSurface(src.bytes, pw, ph);
    if (!surface) {
        Logger::Error(kTag, "Sprite {0} cannot be rasterised: {1}", name, IMG_GetError());
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->texture = MakeTexture(surface);
    sprite->sourceRect = {0, 0, surface->w, surface->h};
    sprite->nativeSize = src.nativeSize;
    sprite->border = src.border;
    sprite->pixelsPerUnit = static_cast<float>(surface->w) / drawSize.x;
    sprite->fromSvg = true;
    MarkOpacity(*sprite, surface);
    SDL_FreeSurface(surface);
    if (!sprite->texture)
        return nullptr;
    s.cache.emplace(key, sprite);
    return sprite;
}

SpriteRef FromPng(const std::string& name) {
    State& s = S();
    if (auto it = s.cache.find(name); it != s.cache.end())
        return it->second;
    std::string path = kFolder + name + ".png";
    if (!Resources::Exists(path))
        return nullptr;
    auto bytes = Resources::ReadBytes(path);
    SDL_Surface* surface = bytes ? LoadSurface(*bytes) : nullptr;
    if (!surface) {
        Logger::Error(kTag, "Sprite {0} cannot be read: {1}", path, IMG_GetError());
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->texture = MakeTexture(surface);
    sprite->sourceRect = {0, 0, surface->w, surface->h};
    sprite->nativeSize = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
    sprite->border = SidecarBorder(name);
    MarkOpacity(*sprite, surface);
    SDL_FreeSurface(surface);
    if (!sprite->texture)
        return nullptr;
    s.cache.emplace(name, sprite);
    return sprite;
}

SpriteRef FromAtlas(const std::string& name) {
    State& s = S();
    BuildAtlasIndex();
    auto it = s.atlasIndex.find(name);
    if (it == s.atlasIndex.end())
        return nullptr;
    std::string key = "atlas:" + name;
    if (auto c = s.cache.find(key); c != s.cache.end())
        return c->second;
    const AtlasEntry& entry = it->second;
    SDL_Texture*& texture = s.atlasTextures[entry.atlas];
    if (!texture) {
        std::string path = std::string(kAtlasFolder) + "/" + entry.atlas + ".png";
        auto bytes = Resources::ReadBytes(path);
        SDL_Surface* surface = bytes ? LoadSurface(*bytes) : nullptr;
        if (!surface) {
            Logger::Error(kTag, "Sprite atlas {0} cannot be read", path);
            return nullptr;
        }
        texture = MakeTexture(surface);
        SDL_FreeSurface(surface);
        if (!texture)
            return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->texture = texture;
    sprite->sourceRect = entry.rect;
    sprite->nativeSize = {static_cast<float>(entry.rect.w), static_cast<float>(entry.rect.h)};
    sprite->border = entry.border;
    s.cache.emplace(key, sprite);
    return sprite;
}

}  // namespace

void Sprites::Init(SDL_Renderer* renderer, float pixelsPerUnit) {
    State& s = S();
    if (s.renderer && s.renderer != renderer)
        Shutdown();
    s.renderer = renderer;
    s.pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
}

void Sprites::SetPixelsPerUnit(float pixelsPerUnit) {
    if (pixelsPerUnit > 0.0f)
        S().pixelsPerUnit = pixelsPerUnit;
}

float Sprites::PixelsPerUnit() {
    return S().pixelsPerUnit;
}

bool Sprites::IsInitialised() {
    return S().renderer != nullptr;
}

SpriteRef Sprites::Get(std::string_view nameView, Vector2 drawSize) {
    State& s = S();
    std::string name(nameView);
    if (!s.renderer || name.empty())
        return nullptr;
    if (auto it = s.registered.find(name); it != s.registered.end())
        return it->second;
    if (!Resources::IsSafePath(kFolder + name)) {
        Resources::Exists(kFolder + name);  // logs the refusal
        return nullptr;
    }
    SpriteRef sprite;
    if (SvgSource* svg = Svg(name)) {
        sprite = FromSvg(name, *svg, drawSize);
    } else if (!(sprite = FromPng(name))) {
        sprite = FromAtlas(name);
    }
    if (!sprite && s.reportedMissing.insert(name).second) {
        Logger::Error(kTag, "Sprite {0} not found", name);
    }
    return sprite;
}

std::optional<Vector2> Sprites::NativeSize(std::string_view nameView) {
    State& s = S();
    std::string name(nameView);
    if (name.empty() || !s.renderer)
        return std::nullopt;
    if (auto it = s.registered.find(name); it != s.registered.end())
        return it->second->nativeSize;
    if (!Resources::IsSafePath(kFolder + name))
        return std::nullopt;
    if (SvgSource* svg = Svg(name))
        return svg->nativeSize;
    BuildAtlasIndex();
    if (auto it = s.atlasIndex.find(name); it != s.atlasIndex.end()) {
        if (!Resources::Exists(kFolder + name + ".png")) {
            return Vector2{static_cast<float>(it->second.rect.w),
                           static_cast<float>(it->second.rect.h)};
        }
    }
    SpriteRef sprite = Get(name);
    if (!sprite)
        return std::nullopt;
    return sprite->nativeSize;
}

bool Sprites::Exists(std::string_view nameView) {
    State& s = S();
    std::string name(nameView);
    if (name.empty())
        return false;
    if (s.registered.count(name))
        return true;
    if (!Resources::IsSafePath(kFolder + name))
        return false;
    if (Resources::Exists(kFolder + name + ".svg") || Resources::Exists(kFolder + name + ".png")) {
        return true;
    }
    BuildAtlasIndex();
    return s.atlasIndex.count(name) > 0;
}

SpriteRef Sprites::Register(std::string_view name, SDL_Surface* surface, Vector2 nativeSize) {
    State& s = S();
    if (!surface || !s.renderer)
        return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::string(name);
    sprite->texture = MakeTexture(surface);
    if (!sprite->texture)
        return nullptr;
    sprite->sourceRect = {0, 0, surface->w, surface->h};
    sprite->nativeSize =
        nativeSize.x > 0.0f && nativeSize.y > 0.0f
            ? nativeSize
            : Vector2{static_cast<float>(surface->w), static_cast<float>(surface->h)};
    sprite->pixelsPerUnit = static_cast<float>(surface->w) / sprite->nativeSize.x;
    MarkOpacity(*sprite, surface);
    s.registered[sprite->name] = sprite;
    return sprite;
}

int Sprites::TexturesCreated() {
    return S().texturesCreated;
}

void Sprites::Shutdown() {
    State& s = S();
    for (SDL_Texture* t : s.textures)
        SDL_DestroyTexture(t);
    float ppu = s.pixelsPerUnit;
    s = State{};
    s.pixelsPerUnit = ppu;
}

}  // namespace fog
