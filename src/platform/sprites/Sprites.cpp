/*
 * Turns named picture files and run-time surfaces into cached textures for one renderer. A lookup
 * tries the registered sprites, then the run-time ones still being made, then an SVG, a PNG and
 * finally the atlases. Pictures made ahead are decoded or drawn on a single worker thread that
 * hands back plain surfaces through futures, and the calling thread turns them into textures when
 * it takes them. The shared state has no lock, so lookups, preparation and shutdown belong on the
 * renderer's thread. Init has to come first, because without a renderer lookups give nothing, and
 * Shutdown waits for the worker before it destroys the textures.
 */
#include "platform/sprites/Sprites.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/base/Logger.h"
#include "platform/base/Resources.h"
#include "platform/sprites/SvgGradients.h"
#include "platform/sprites/SvgSize.h"

namespace fog {
namespace {

constexpr const char* kTag = "SYSTEM";
constexpr const char* kFolder = "sprites/";
constexpr const char* kAtlasFolder = "sprites/atlases";
// SVG rasters come in sizes 2^(k/6) pixels apart (about 12%), at least 4 and at most 4096.
constexpr float kBucketsPerOctave = 6.0f;
constexpr int kMinPixels = 4;
constexpr int kMaxPixels = 4096;

// Where a named picture sits in an atlas image. Indexing fills this from the JSON alone, and the
// image itself is loaded on the first lookup of one of its sprites.
struct AtlasEntry {
    std::string atlas;
    SDL_Rect rect{0, 0, 0, 0};
    SpriteBorder border;
};

struct SvgSource {
    // Shared with the rasters being made ahead, which may outlive the cache.
    std::shared_ptr<const std::string> text;
    Vector2 nativeSize;
    SpriteBorder border;
};

// A raster of an SVG at the size its bucket gives for a drawn size.
struct SvgPlan {
    std::string key;  // the cache's: name@WxH
    int width = 0;
    int height = 0;
    Vector2 drawSize;  // canvas units the raster is for
};

// The one thread that makes pictures ahead, in the order asked for: what a page shows first
// is asked for first.
class Worker {
public:
    ~Worker() { Stop(); }

    // The future is taken before the task moves into the queue, since the task is out of reach
    // afterwards. The thread starts with the first job, and a Run after Stop starts a new one,
    // because a joined thread is no longer joinable. Run and Stop have to be called from the same
    // thread, as Stop reads m_thread outside the lock.
    std::future<SDL_Surface*> Run(Sprites::SurfaceMaker make) {
        std::packaged_task<SDL_Surface*()> task(std::move(make));
        std::future<SDL_Surface*> done = task.get_future();
        {
            std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(task));
            if (!m_thread.joinable()) {
                m_stopping = false;
                m_thread = std::thread([this] { Loop(); });
            }
        }
        m_wake.notify_one();
        return done;
    }

    // After the jobs asked for are done.
    void Stop() {
        {
            std::lock_guard lock(m_mutex);
            // The flag alone does not end the loop: Loop returns when the queue is empty as well,
            // so jobs already queued still run and their futures are fulfilled.
            m_stopping = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void Loop() {
        for (;;) {
            std::packaged_task<SDL_Surface*()> task;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
                if (m_jobs.empty())
                    return;
                task = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            // Runs outside the lock, so that Run can queue more work during a long raster. The
            // packaged task stores the result, or an exception, in its future.
            task();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::packaged_task<SDL_Surface*()>> m_jobs;
    std::thread m_thread;
    bool m_stopping = false;
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}

// A picture being made on the worker thread.
struct Pending {
    std::uint64_t order = 0;  // the worker makes them in this order
    std::future<SDL_Surface*> surface;
    Sprites::SurfaceFinisher finish;  // run-time sprites
    Vector2 nativeSize;               // run-time sprites
    std::string name;                 // SVG rasters: the sprite's name
    SvgPlan plan;                     // SVG rasters
};

struct State {
    SDL_Renderer* renderer = nullptr;
    float pixelsPerUnit = 1.0f;
    int texturesCreated = 0;
    // Owns every texture MakeTexture created, including those whose sprite was later replaced by
    // name. Sprites hold plain pointers, so the textures are destroyed from this list and not by
    // the sprites.
    std::vector<SDL_Texture*> textures;
    // Atlas sprites are here too, under "atlas:" and their name. Failed lookups are not stored, so
    // a missing file is looked for again on the next call.
    std::unordered_map<std::string, SpriteRef> cache;  // name, or name@bucket for SVG
    std::unordered_map<std::string, SvgSource> svgSources;
    std::unordered_map<std::string, SpriteRef> registered;
    // Set before the atlas folder is read, so a missing folder or a bad file is not tried again
    // until Shutdown resets the state.
    bool atlasIndexBuilt = false;
    std::unordered_map<std::string, AtlasEntry> atlasIndex;
    std::unordered_map<std::string, SDL_Texture*> atlasTextures;
    // Names already logged as not found, so that a sprite asked for each frame gives one message.
    std::set<std::string> reportedMissing;
    std::unordered_map<std::string, Pending> pendingRegistered;  // by name
    std::unordered_map<std::string, Pending> pendingSvg;         // by cache key
    std::uint64_t pendingOrder = 0;
};

// Atomic because rasters are counted on the worker as well as on the calling thread. The on-demand
// count below changes on the calling thread only. Both lie outside State, so Shutdown does not
// reset them.
std::atomic<int> g_rastersMade{0};
int g_rastersOnDemand = 0;

State& S() {
    static State s;
    return s;
}

// Borrows the surface: the caller still frees it, whether or not a texture comes back. The new
// texture goes on the state's list, which destroys it at Shutdown.
SDL_Texture* MakeTexture(SDL_Surface* surface) {
    State& s = S();
    if (!s.renderer || !surface)
        return nullptr;
    // In the frame's own pixel order, so that drawing it converts nothing (pictures made at run
    // time may come in another).
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? nullptr
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // A failed conversion also leaves argb null, and then the original surface is used as it is.
    // Freeing a null surface does nothing, so the free below needs no check.
    SDL_Texture* t = SDL_CreateTextureFromSurface(s.renderer, argb ? argb : surface);
    SDL_FreeSurface(argb);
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
    // With no alpha mask, colour key or palette no pixel can be translucent, so nothing has to be
    // scanned. A palette rules this out because its colours may carry alpha of their own.
    if (format->Amask == 0 && SDL_HasColorKey(surface) == SDL_FALSE && !format->palette) {
        sprite.opaque = true;
        sprite.opaqueSlices = 0x1FF;
        return;
    }
    // Formats the scan cannot read stay marked as not opaque, which is correct for any picture and
    // costs only the blending.
    if (format->BytesPerPixel != 4 || format->Amask == 0 || SDL_MUSTLOCK(surface))
        return;
    const SDL_Rect& s = sprite.sourceRect;
    if (sprite.border.IsZero()) {
        sprite.opaque = RectOpaque(surface, s);
        sprite.opaqueSlices = sprite.opaque ? 0x1FF : 0;
        return;
    }
    // Borders are in canvas units, so they are scaled to raster pixels first. A raster 60 pixels
    // wide with a native width of 30 has 2 pixels per unit; borders of 8 on the left and right
    // then give the column edges 0, 16, 44 and 60.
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
            // Borders that meet or overlap leave a middle slice of no width or height. Its size is
            // held at zero, and it then counts as opaque, so it does not keep the whole picture
            // from being so.
            const SDL_Rect slice{sx[col], sy[row], std::max(0, sx[col + 1] - sx[col]),
                                 std::max(0, sy[row + 1] - sy[row])};
            // The centre slice is row 1, column 1, which is bit 4 (0x10). All nine bits together
            // make 0x1FF, the value tested below for the whole picture.
            if (RectOpaque(surface, slice))
                sprite.opaqueSlices |= static_cast<std::uint16_t>(1u << (row * 3 + col));
        }
    }
    sprite.opaque = sprite.opaqueSlices == 0x1FF;
}

// A width or height above zero selects the SVG rasteriser at that size; with both at zero the
// image library detects the format and uses the picture's own size. The bytes have to stay alive
// during the call, since the stream reads them in place. The caller owns the surface returned.
SDL_Surface* LoadSurface(const void* bytes, std::size_t size, int width = 0, int height = 0) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!rw)
        return nullptr;
    SDL_Surface* surface =
        (width > 0 || height > 0) ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_Load_RW(rw, 0);
    // Neither loader closes the stream (the 0 passed to IMG_Load_RW asks for that), so it is
    // closed here whether loading worked or not.
    SDL_RWclose(rw);
    // Turned into the frame's pixel order here, on the thread that decodes, so that neither
    // making its texture nor drawing it converts anything.
    if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        // When the conversion fails the decoded surface is kept in its own format, and MakeTexture
        // tries the conversion again.
        if (argb) {
            SDL_FreeSurface(surface);
            surface = argb;
        }
    }
    return surface;
}

// The order is left, top, right, bottom. Anything but an array of four, an absent value included,
// means no borders.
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
    // The last two arguments turn exceptions off, so that bad JSON comes back as a discarded value
    // to test, and allow comments in the file.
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
        // At least six characters means one or more before ".json": "ui.json" gives the atlas
        // "ui", while a file called just ".json" is passed over.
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
            // The first atlas in listing order keeps a name that occurs twice.
            if (s.atlasIndex.count(name)) {
                Logger::Warning(kTag, "Sprite {0} is in more than one atlas; {1} is ignored", name,
                                atlas);
                continue;
            }
            s.atlasIndex.emplace(name, entry);
        }
    }
}

// Rounds a length in pixels up to the next bucket, so a raster is not smaller than it is drawn
// unless the upper limit cuts it. For 100 pixels, log2 times 6 is about 39.86, so k is 40 and
// 2^(40/6) is about 101.6, giving 102. The small amounts subtracted keep rounding errors from
// pushing an exact size up a step: 64 stays 64.
int Bucket(float pixels) {
    pixels = std::clamp(pixels, static_cast<float>(kMinPixels), static_cast<float>(kMaxPixels));
    float k = std::ceil(std::log2(pixels) * kBucketsPerOctave - 1e-4f);
    return std::min(kMaxPixels,
                    static_cast<int>(std::ceil(std::exp2(k / kBucketsPerOctave) - 1e-3f)));
}

// Reads an SVG once and keeps its text and size for later rasters. The pointer stays good while
// other entries are added, since the map does not move its elements, but not past Shutdown. A
// failed read is not remembered, and the lookup in Get then goes on to a PNG or an atlas.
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
    SvgSource src;
    src.text = std::make_shared<const std::string>(
        SvgGradients::BoxUnitsAsPercentages(std::string(bytes->begin(), bytes->end())));
    if (const auto declared = SvgSize::Declared(*src.text)) {
        src.nativeSize = *declared;
    } else {
        // Only the rasteriser knows this picture's size.
        SDL_Surface* native = LoadSurface(bytes->data(), bytes->size());
        if (!native) {
            Logger::Error(kTag, "Sprite {0} cannot be read: {1}", path, IMG_GetError());
            return nullptr;
        }
        src.nativeSize = {static_cast<float>(native->w), static_cast<float>(native->h)};
        SDL_FreeSurface(native);
    }
    src.border = SidecarBorder(name);
    return &s.svgSources.emplace(name, std::move(src)).first->second;
}

// Both Get and the calls that prepare ahead plan through here, so the same draw size and scale
// give the same key, and a picture made ahead is found when it is needed.
std::optional<SvgPlan> PlanSvg(const std::string& name, const SvgSource& src, Vector2 drawSize) {
    const State& s = S();
    // A sliced sprite is stretched by its slices, not by the raster: it rasterises at its own size.
    if (drawSize.x <= 0.0f || drawSize.y <= 0.0f || !src.border.IsZero())
        drawSize = src.nativeSize;
    float w = drawSize.x * s.pixelsPerUnit, h = drawSize.y * s.pixelsPerUnit;
    float longest = std::max(w, h);
    if (longest <= 0.0f)
        return std::nullopt;
    // The longer side takes the bucket's size, the other keeps the aspect.
    SvgPlan plan;
    int bucket = Bucket(longest);
    // A picture drawn at 50 × 25 units with 2 pixels per unit needs 100 × 50 pixels. The bucket
    // for 100 is 102, the factor is 1.02, and the raster is 102 × 51 under the key name@102x51.
    // The factor falls below 1 when the longer side is over 4096, and a very thin picture keeps at
    // least one pixel.
    float factor = static_cast<float>(bucket) / longest;
    plan.width = w >= h ? bucket : std::max(1, static_cast<int>(std::lround(w * factor)));
    plan.height = h > w ? bucket : std::max(1, static_cast<int>(std::lround(h * factor)));
    plan.key = name + "@" + std::to_string(plan.width) + "x" + std::to_string(plan.height);
    plan.drawSize = drawSize;
    return plan;
}

// Safe on any thread: the rasteriser keeps no state between pictures.
SDL_Surface* RasterSvg(const std::string& text, int width, int height) {
    ++g_rastersMade;
    return LoadSurface(text.data(), text.size(), width, height);
}

// Takes over the surface and frees it on success as well as when no texture can be made. The
// texture is checked after the free for that reason.
SpriteRef SvgSprite(const std::string& name, const SvgSource& src, const SvgPlan& plan,
                    SDL_Surface* surface) {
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
    // Measured against the size the raster was planned for and not the native size: 102 pixels for
    // a draw width of 50 units gives 2.04.
    sprite->pixelsPerUnit = static_cast<float>(surface->w) / plan.drawSize.x;
    sprite->fromSvg = true;
    MarkOpacity(*sprite, surface);
    SDL_FreeSurface(surface);
    if (!sprite->texture)
        return nullptr;
    S().cache.emplace(plan.key, sprite);
    return sprite;
}

// The surface a picture made ahead came to, waiting for it when it is not done yet.
SDL_Surface* Wait(Pending& pending) {
    return pending.surface.valid() ? pending.surface.get() : nullptr;
}

// A wait of zero only asks for the state and does not block. The future has to be valid, which
// holds for entries still in the pending maps.
bool Done(const Pending& pending) {
    return pending.surface.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

SpriteRef TakeSvg(std::unordered_map<std::string, Pending>::iterator it) {
    State& s = S();
    // Moved out before the entry is erased, because erasing destroys it. The entry leaves the map
    // even when the raster then fails, so a later lookup rasterises on demand.
    Pending pending = std::move(it->second);
    s.pendingSvg.erase(it);
    SDL_Surface* surface = Wait(pending);
    auto src = s.svgSources.find(pending.name);
    if (src == s.svgSources.end()) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return SvgSprite(pending.name, src->second, pending.plan, surface);
}

// The finish step runs here, on the calling thread, after the worker's part. If the sprite cannot
// be made, the name is no longer pending or registered, and later lookups go to the files.
SpriteRef TakeRegistered(std::unordered_map<std::string, Pending>::iterator it) {
    State& s = S();
    // Copied, since the key goes with the entry when it is erased below.
    const std::string name = it->first;
    Pending pending = std::move(it->second);
    s.pendingRegistered.erase(it);
    SDL_Surface* surface = Wait(pending);
    if (surface && pending.finish)
        surface = pending.finish(surface);
    if (!surface) {
        Logger::Error(kTag, "Sprite {0} cannot be made", name);
        return nullptr;
    }
    SpriteRef sprite = Sprites::Register(name, surface, pending.nativeSize);
    // Register only reads the surface, so it is still this function's to free.
    SDL_FreeSurface(surface);
    return sprite;
}

// Keys hold the raster's pixel size, so draw sizes in the same bucket share one sprite: squares of
// 95 and of 100 pixels both use 102 × 102. A new scale leads to other keys, and the older rasters
// stay cached until Shutdown.
SpriteRef FromSvg(const std::string& name, SvgSource& src, Vector2 drawSize) {
    State& s = S();
    const auto plan = PlanSvg(name, src, drawSize);
    if (!plan)
        return nullptr;
    if (auto it = s.cache.find(plan->key); it != s.cache.end())
        return it->second;
    // This blocks until the worker gets to the picture, with the jobs queued before it done first,
    // but avoids making the same raster twice.
    if (auto it = s.pendingSvg.find(plan->key); it != s.pendingSvg.end())
        return TakeSvg(it);
    ++g_rastersOnDemand;
    return SvgSprite(name, src, *plan, RasterSvg(*src.text, plan->width, plan->height));
}

SpriteRef FromPng(const std::string& name) {
    State& s = S();
    if (auto it = s.cache.find(name); it != s.cache.end())
        return it->second;
    std::string path = kFolder + name + ".png";
    if (!Resources::Exists(path))
        return nullptr;
    auto bytes = Resources::ReadBytes(path);
    SDL_Surface* surface = bytes ? LoadSurface(bytes->data(), bytes->size()) : nullptr;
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
    // The prefix keeps atlas sprites apart from PNG sprites, which are cached under their bare
    // name.
    std::string key = "atlas:" + name;
    if (auto c = s.cache.find(key); c != s.cache.end())
        return c->second;
    const AtlasEntry& entry = it->second;
    // One texture serves all sprites of an atlas. This is a reference into the map, so assigning
    // it below stores the texture; after a failure the entry stays null and the next lookup tries
    // again.
    SDL_Texture*& texture = s.atlasTextures[entry.atlas];
    if (!texture) {
        std::string path = std::string(kAtlasFolder) + "/" + entry.atlas + ".png";
        auto bytes = Resources::ReadBytes(path);
        SDL_Surface* surface = bytes ? LoadSurface(bytes->data(), bytes->size()) : nullptr;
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
    // Textures belong to the renderer that made them, so a different one means starting afresh.
    // With the same renderer the cache is kept. The scale is set afterwards, because Shutdown
    // carries the old one over.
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
    // Run-time sprites come first, so they hide a file of the same name, and their names are not
    // checked as paths.
    if (auto it = s.registered.find(name); it != s.registered.end())
        return it->second;
    if (auto it = s.pendingRegistered.find(name); it != s.pendingRegistered.end())
        return TakeRegistered(it);
    if (!Resources::IsSafePath(kFolder + name)) {
        Resources::Exists(kFolder + name);  // logs the refusal
        return nullptr;
    }
    SpriteRef sprite;
    // Once an SVG has been read, it decides the result: if its raster fails, no PNG or atlas
    // sprite is tried in its place.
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
    if (auto it = s.pendingRegistered.find(name); it != s.pendingRegistered.end())
        return it->second.nativeSize;
    if (!Resources::IsSafePath(kFolder + name))
        return std::nullopt;
    if (SvgSource* svg = Svg(name))
        return svg->nativeSize;
    BuildAtlasIndex();
    if (auto it = s.atlasIndex.find(name); it != s.atlasIndex.end()) {
        // Get prefers a single PNG to an atlas entry, so the atlas rect is the answer only when
        // there is no such PNG.
        if (!Resources::Exists(kFolder + name + ".png")) {
            return Vector2{static_cast<float>(it->second.rect.w),
                           static_cast<float>(it->second.rect.h)};
        }
    }
    // What is left is mostly a PNG, whose size is known once it is decoded. Going through Get
    // caches it, so drawing it later costs no second load.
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
    if (s.registered.count(name) || s.pendingRegistered.count(name))
        return true;
    if (!Resources::IsSafePath(kFolder + name))
        return false;
    if (Resources::Exists(kFolder + name + ".svg") || Resources::Exists(kFolder + name + ".png")) {
        return true;
    }
    BuildAtlasIndex();
    return s.atlasIndex.count(name) > 0;
}

// The surface stays the caller's. Registering a name again replaces the sprite for later lookups,
// while references handed out before keep the old one, whose texture lives on until Shutdown.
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
    // A surface 128 pixels wide with a native size of 64 × 64 gives 2 pixels per unit; without a
    // native size it comes to 1.
    sprite->pixelsPerUnit = static_cast<float>(surface->w) / sprite->nativeSize.x;
    MarkOpacity(*sprite, surface);
    s.registered[sprite->name] = sprite;
    return sprite;
}

void Sprites::Prepare(std::string_view nameView, Vector2 nativeSize, SurfaceMaker make,
                      SurfaceFinisher finish) {
    State& s = S();
    std::string name(nameView);
    if (!s.renderer || name.empty() || !make || s.registered.count(name) ||
        s.pendingRegistered.count(name)) {
        return;
    }
    Pending pending;
    // Numbered in the same call that queues the job, so these numbers follow the worker's own
    // order, which TakePrepared relies on.
    pending.order = ++s.pendingOrder;
    pending.surface = TheWorker().Run(std::move(make));
    pending.finish = std::move(finish);
    pending.nativeSize = nativeSize;
    s.pendingRegistered.emplace(std::move(name), std::move(pending));
}

// Reading the file and planning its size happen on the calling thread; only the rasterising goes
// to the worker.
bool Sprites::PrepareSvg(std::string_view nameView, Vector2 drawSize) {
    State& s = S();
    std::string name(nameView);
    if (!s.renderer || name.empty() || !Resources::IsSafePath(kFolder + name))
        return false;
    SvgSource* src = Svg(name);
    const auto plan = src ? PlanSvg(name, *src, drawSize) : std::nullopt;
    if (!plan || s.cache.count(plan->key) || s.pendingSvg.count(plan->key))
        return false;
    Pending pending;
    pending.order = ++s.pendingOrder;
    pending.surface = TheWorker().Run(
        [text = src->text, w = plan->width, h = plan->height] { return RasterSvg(*text, w, h); });
    pending.name = name;
    pending.plan = *plan;
    s.pendingSvg.emplace(plan->key, std::move(pending));
    return true;
}

int Sprites::PrepareEverySvg(std::string_view prefix, Vector2 drawSize) {
    constexpr std::string_view kSvg = ".svg";
    std::string folder = kFolder;
    folder.pop_back();  // the folder itself, without its closing slash
    int asked = 0;
    for (const std::string& file : Resources::ListFiles(folder)) {
        // Finding the prefix at position 0 means the name starts with it, and an empty prefix
        // matches every name. The length test passes over a file called just ".svg".
        if (file.rfind(prefix, 0) != 0 || file.size() <= kSvg.size() ||
            file.compare(file.size() - kSvg.size(), kSvg.size(), kSvg) != 0)
            continue;
        if (PrepareSvg(file.substr(0, file.size() - kSvg.size()), drawSize))
            ++asked;
    }
    return asked;
}

// Looks at neither the cache nor the pending pictures: each run of the job makes a new surface and
// counts as a raster made.
Sprites::SurfaceMaker Sprites::SvgRaster(std::string_view nameView, Vector2 drawSize) {
    std::string name(nameView);
    if (!S().renderer || name.empty() || !Resources::IsSafePath(kFolder + name))
        return {};
    SvgSource* src = Svg(name);
    const auto plan = src ? PlanSvg(name, *src, drawSize) : std::nullopt;
    if (!plan)
        return {};
    return [text = src->text, w = plan->width, h = plan->height] { return RasterSvg(*text, w, h); };
}

int Sprites::TakePrepared(double seconds) {
    State& s = S();
    using Clock = std::chrono::steady_clock;
    // Zero or negative seconds put the end at the present moment, so nothing is taken or waited
    // for and the call just counts what is pending.
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(std::max(0.0, seconds)));
    // What is done becomes a texture; then the rest gets what is left of the time. What is
    // done meanwhile is taken by the next call: a call spends its time and one take at most.
    for (auto* pending : {&s.pendingSvg, &s.pendingRegistered}) {
        for (auto it = pending->begin(); it != pending->end() && Clock::now() < end;) {
            // Taking a picture erases its entry, so the following position is fetched first.
            auto next = std::next(it);
            if (Done(it->second)) {
                if (pending == &s.pendingSvg)
                    TakeSvg(it);
                else
                    TakeRegistered(it);
            }
            it = next;
        }
    }
    // The worker's next picture.
    Pending* next = nullptr;
    for (auto* pending : {&s.pendingSvg, &s.pendingRegistered}) {
        for (auto& [key, p] : *pending) {
            // The worker goes strictly in order, so the pending picture with the lowest number is
            // the one to finish next, and waiting for any other would take longer.
            if (!next || p.order < next->order)
                next = &p;
        }
    }
    if (next && Clock::now() < end)
        next->surface.wait_until(end);
    return static_cast<int>(s.pendingSvg.size() + s.pendingRegistered.size());
}

int Sprites::TexturesCreated() {
    return S().texturesCreated;
}

int Sprites::RastersMade() {
    return g_rastersMade;
}

int Sprites::RastersMadeOnDemand() {
    return g_rastersOnDemand;
}

void Sprites::Shutdown() {
    State& s = S();
    for (auto* pending : {&s.pendingSvg, &s.pendingRegistered}) {
        for (auto& [key, p] : *pending)
            SDL_FreeSurface(Wait(p));
    }
    TheWorker().Stop();
    for (SDL_Texture* t : s.textures)
        SDL_DestroyTexture(t);
    float ppu = s.pixelsPerUnit;
    // Clears the renderer, the caches and the texture count, so lookups give nothing until the
    // next Init. The window's scale is carried over. Sprites still held elsewhere now point to
    // destroyed textures and must not be drawn.
    s = State{};
    s.pixelsPerUnit = ppu;
}

}  // namespace fog
