// The article reader on one core with the software renderer: opening a 6,000-character
// article with forty clues, scrolling it, a small think's hit test over its links, and an
// idle reader (which should draw nothing).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "fixtures/FixtureEnvironment.h"
#include "game/HeadlessGame.h"
#include "platform/runtime/App.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "rules/GameplayManager.h"
#include "rules/PlayerStateManager.h"
#include "rules/StoryStateManager.h"
#include "services/AudioManager.h"
#include "ui/shell/UIRoot.h"
#include "ui/story/StoryArticleView.h"
#include "ui/story/StoryInterface.h"
#include "ui/story/StoryLinkText.h"
#include "ui/story/StoryLinkUtilities.h"

namespace fog {
namespace {

// One game for every benchmark: only one may live at a time.
struct Reader {
    Reader() {
        HeadlessOptions o;
        o.resDir = STORY_BENCH_RES;
        o.dataDir = data.Path();
        o.now = DateTime::FromCivil(2040, 3, 1, 21, 0, 0);
        o.startAt = HeadlessOptions::StartAt::Main;
        game = std::make_unique<HeadlessGame>(o);
        auto& done = GameplayManager::Instance()->PlayerMgr->GuideDoneIdList();
        for (int step = 1; step <= 20; ++step)
            done.push_back(step);
        game->Wait(0.5);
        GameplayManager::Instance()->StoryMgr->UnlockArticle(1001);
        Open();
    }
    StoryInterface& Story() { return *UIRoot::Instance()->SubInterfaceStory; }
    StoryArticleView& View() { return *Story().ArticleView(); }
    // The opening: the load and the two frames of its first update.
    void Open() {
        UIRoot::Instance()->ShowStoryArticleWindow(1001, MainInterfaceType::Story, 0, false);
        game->GetApp().Step(1.0 / 60);
        game->GetApp().Step(1.0 / 60);
    }
    static Reader& Get() {
        static Reader reader;
        return reader;
    }
    test::ScopedDataFolder data;
    std::unique_ptr<HeadlessGame> game;
};

void BM_OpenLongArticle(benchmark::State& state) {
    Reader& r = Reader::Get();
    for (auto _ : state)
        r.Open();
    state.counters["links"] = r.View().ArticleLinks()->storyInfoCount;
    state.counters["characters"] = r.View().ArticleText()->CharacterCount();
}
BENCHMARK(BM_OpenLongArticle)->Unit(benchmark::kMillisecond);

// The same without a sound manager: the reader's own part of the opening (the music's
// preparation decodes its clip).
void BM_OpenLongArticleWithoutMusic(benchmark::State& state) {
    Reader& r = Reader::Get();
    AudioManager* audio = AudioManager::instance;
    AudioManager::instance = nullptr;
    for (auto _ : state)
        r.Open();
    AudioManager::instance = audio;
}
BENCHMARK(BM_OpenLongArticleWithoutMusic)->Unit(benchmark::kMillisecond);

void BM_ScrollLongArticleFrame(benchmark::State& state) {
    Reader& r = Reader::Get();
    ScrollRect& scroll = *r.View().Scroll();
    float y = 1.0f;
    for (auto _ : state) {
        y = y <= 0.02f ? 1.0f : y - 0.01f;
        scroll.SetVerticalNormalizedPosition(y);
        r.game->GetApp().Step(1.0 / 60);
    }
}
BENCHMARK(BM_ScrollLongArticleFrame)->Unit(benchmark::kMillisecond);

// The same with the main screen's ambient fog switched off: its share of a scrolling frame.
void BM_ScrollLongArticleFrameWithoutAmbientFog(benchmark::State& state) {
    Reader& r = Reader::Get();
    Node* fog = r.game->Find("UIRoot/Ambient");
    if (fog == nullptr) {
        state.SkipWithError("no ambient fog");
        return;
    }
    fog->SetActive(false);
    ScrollRect& scroll = *r.View().Scroll();
    float y = 1.0f;
    for (auto _ : state) {
        y = y <= 0.02f ? 1.0f : y - 0.01f;
        scroll.SetVerticalNormalizedPosition(y);
        r.game->GetApp().Step(1.0 / 60);
    }
    fog->SetActive(true);
}
BENCHMARK(BM_ScrollLongArticleFrameWithoutAmbientFog)->Unit(benchmark::kMillisecond);

void BM_SmallThinkHitTest(benchmark::State& state) {
    Reader& r = Reader::Get();
    StoryLinkText& links = *r.View().ArticleLinks();
    const Vector3 centre = links.GetText()->Rect().TransformPoint({0, -400, 0});
    std::vector<int> found;
    for (auto _ : state) {
        StoryLinkUtilities::FindIntersectingStoryInCircle(links, centre, 63, found);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["links"] = links.storyInfoCount;
}
BENCHMARK(BM_SmallThinkHitTest)->Unit(benchmark::kMicrosecond);

void BM_IdleReaderFrame(benchmark::State& state) {
    Reader& r = Reader::Get();
    App& app = r.game->GetApp();
    static const bool settled = [&r] {
        r.game->Wait(5);  // every tween and ripple settled
        return true;
    }();
    (void)settled;
    app.Step(1.0 / 60);
    const int before = app.FramesDrawn();
    for (auto _ : state)
        app.Step(1.0 / 60);
    state.counters["frames_drawn"] = app.FramesDrawn() - before;
    state.counters["tweens"] = static_cast<double>(Tweens::ActiveCount());
}
BENCHMARK(BM_IdleReaderFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fog
