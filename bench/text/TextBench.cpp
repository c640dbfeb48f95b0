#include <benchmark/benchmark.h>

#include <string>

#include "platform/text/FontLibrary.h"
#include "platform/text/TextDrawer.h"
#include "platform/text/TextLayouter.h"

namespace fog {
namespace {

// A 6,000-character Chinese article with 40 clue links and some punctuation and Latin.
std::string Article() {
    const std::string sentence = "雾港的夜晚很安静，只有汽笛声在远处回响。她把旧档案袋放在桌上，";
    std::string text;
    int chars = 0, links = 0, sentences = 0;
    while (chars < 6000) {
        if (links < 40 && sentences++ % 4 == 0) {
            text += links % 2 ? "<clue itemid=10001>旧档案袋</clue>"
                              : "<clue termid=\"30002\">雾港</clue>";
            chars += links % 2 ? 4 : 2;
            ++links;
        }
        text += sentence;
        chars += 31;
        if (chars % 620 < 31)
            text += "\nFogtalk 2026\n";
    }
    return text;
}

TextTagRegistry ClueTags(int& links) {
    TextTagRegistry tags;
    tags.Register(
        "clue",
        [&links](const TextTag& tag, TextTagContext& ctx) {
            if (tag.closing) {
                ++links;
                ctx.SetBold(false);
            } else if (tag.Attribute("termid")) {
                ctx.SetBold(true);
            }
        },
        [&links] { links = 0; });
    return tags;
}

void BM_LayoutArticle(benchmark::State& state) {
    const std::string text = Article();
    int links = 0;
    TextTagRegistry tags = ClueTags(links);
    TextSettings settings;
    settings.fontSize = 22;
    settings.lineSpacing = 10;
    TextLayout layout;
    TextLayouter::Layout(text, settings, {660, 0}, layout, &tags);
    for (auto _ : state) {
        TextLayouter::Layout(text, settings, {660, 0}, layout, &tags);
        benchmark::DoNotOptimize(layout.characters.data());
    }
    state.counters["chars"] = static_cast<double>(layout.characters.size());
    state.counters["links"] = links;
}
BENCHMARK(BM_LayoutArticle)->Unit(benchmark::kMillisecond);

// One frame of the scrolling article on a 720 x 1280 surface: about 800 glyphs visible, dark
// text on a light page, the text's lines composed once and blitted whole.
void BM_DrawVisibleArticle(benchmark::State& state) {
    const std::string text = Article();
    int links = 0;
    TextTagRegistry tags = ClueTags(links);
    TextSettings settings;
    settings.fontSize = 22;
    settings.lineSpacing = 10;
    settings.color = {0.16f, 0.14f, 0.12f, 1.0f};
    TextLayout layout;
    TextLayouter::Layout(text, settings, {660, 0}, layout, &tags);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    int glyphs = 0;
    float scroll = 0.0f;
    const TextImageKey key{TextDrawer::NewImageId(), 1};
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 236, 230, 218, 255);
        SDL_RenderClear(renderer);
        TextDrawer::Draw(renderer, layout, {40.0f, 100.0f - scroll}, 1.0f, Color::White(), key);
        SDL_RenderFlush(renderer);
        glyphs = TextDrawer::LastDrawnGlyphs();
        scroll = scroll >= 3000.0f ? 0.0f : scroll + 7.0f;
    }
    state.counters["glyphs"] = glyphs;
    // What the glyph atlas and the composed lines hold once the article has been scrolled.
    state.counters["atlas_kb"] = static_cast<double>(TextDrawer::AtlasBytes(renderer)) / 1024.0;
    TextDrawer::ReleaseRenderer(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_DrawVisibleArticle)->Unit(benchmark::kMillisecond);

// The first frame of a newly shown article: every glyph of the visible part is new to the
// atlas (rasterised and packed) and every visible line is composed.
void BM_DrawArticleFirstFrame(benchmark::State& state) {
    const std::string text = Article();
    int links = 0;
    TextTagRegistry tags = ClueTags(links);
    TextSettings settings;
    settings.fontSize = 22;
    settings.lineSpacing = 10;
    settings.color = {0.16f, 0.14f, 0.12f, 1.0f};
    TextLayout layout;
    TextLayouter::Layout(text, settings, {660, 0}, layout, &tags);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    for (auto _ : state) {
        TextDrawer::ClearCaches();
        SDL_SetRenderDrawColor(renderer, 236, 230, 218, 255);
        SDL_RenderClear(renderer);
        TextDrawer::Draw(renderer, layout, {40.0f, 100.0f}, 1.0f);
        SDL_RenderFlush(renderer);
    }
    TextDrawer::ReleaseRenderer(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_DrawArticleFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fog
