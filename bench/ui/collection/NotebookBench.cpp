// The notebook and settings tabs on the real game, headless, with every item of the notebook
// tests' story collected (61 items: three folders and 58 pieces of evidence):
//  - opening the notebook tab: the switch, its refresh of rows and cards, layout and drawing;
//  - opening the think table for an item with six conversations;
//  - frames drawn by an idle notebook and an idle settings tab (should be none).
#include <benchmark/benchmark.h>

#include <memory>

#include "content/ItemData.h"
#include "platform/runtime/App.h"
#include "ui/collection/NotebookGame.h"
#include "ui/collection/ThinkTableView.h"

namespace fog {
namespace {

constexpr double kFrame = 1.0 / 60.0;

test::NotebookGame& Game() {
    static std::unique_ptr<test::NotebookGame> game = [] {
        auto g = std::make_unique<test::NotebookGame>();
        g->GuidesDoneExcept({});
        g->Wait(12);
        std::vector<int> all;
        for (const ItemData& item : g->Items().GetItemDataList())
            all.push_back(item.itemid);
        for (int id : all)
            g->CollectRead(id);
        // Open the character book once, so the rows and cards exist.
        g->ShowTab(MainInterfaceType::Collection);
        g->Window().ShowCatalog(ItemType::ITEM_CHARACTER);
        g->Wait(1);
        return g;
    }();
    return *game;
}

void BM_OpenNotebook(benchmark::State& state) {
    test::NotebookGame& game = Game();
    App& app = game.Game().GetApp();
    for (auto _ : state) {
        state.PauseTiming();
        game.Root().ShowInterface(MainInterfaceType::Chat);
        app.Step(kFrame);
        state.ResumeTiming();
        game.Root().ShowInterface(MainInterfaceType::Collection);
        app.Step(kFrame);
    }
    state.counters["cards"] = static_cast<double>(game.Items().GetItemDataList().size());
}
BENCHMARK(BM_OpenNotebook)->Unit(benchmark::kMillisecond);

void BM_OpenThinkTable(benchmark::State& state) {
    test::NotebookGame& game = Game();
    App& app = game.Game().GetApp();
    game.Root().ShowInterface(MainInterfaceType::Collection);
    const std::vector<int> forward = game.Items().GetItemData(20005)->forworddsids;
    ThinkTableView& table = *game.Window().ThinkTable();
    for (auto _ : state) {
        state.PauseTiming();
        table.Hide();
        app.Step(kFrame);
        state.ResumeTiming();
        game.Window().ShowThinkView(forward);
        app.Step(kFrame);
    }
    table.Hide();
    state.counters["heads"] = static_cast<double>(forward.size());
}
BENCHMARK(BM_OpenThinkTable)->Unit(benchmark::kMillisecond);

// Five seconds of an idle tab after it has settled: the frames that drew anything.
void BM_IdleTab(benchmark::State& state) {
    test::NotebookGame& game = Game();
    App& app = game.Game().GetApp();
    const auto tab = static_cast<MainInterfaceType>(state.range(0));
    game.Root().ShowInterface(tab);
    game.Wait(3);
    int drawn = 0;
    int frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < 300; ++i) {
            app.Step(kFrame);
            drawn += app.LastFrameDrew() ? 1 : 0;
        }
        frames += 300;
    }
    state.counters["drawn_per_300"] = frames ? 300.0 * drawn / frames : 0;
}
BENCHMARK(BM_IdleTab)
    ->Arg(static_cast<int>(MainInterfaceType::Collection))
    ->Arg(static_cast<int>(MainInterfaceType::Setting))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fog
