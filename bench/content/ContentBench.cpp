/*
 * Times the story tool on the shipped sources and on generated ones, through Load for checking
 * alone and through Run for a whole build. The generated stories start as a copy of the shipped
 * folder with extra text files beside it, so new entries can refer to shipped ones such as article
 * 1001. Copying and generating happen before the timed loop and cleanup after it. Folders created
 * under the temp directory carry the process id, which keeps parallel runs apart.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "ContentCompiler.h"
#include "ContentTool.h"
#include "core/CipherSettings.h"

namespace {

const std::string kStory = std::string(FOGTALK_SOURCE_DIR) + "/assets/story";
const std::string kCipher = std::string(FOGTALK_SOURCE_DIR) + "/assets/config/cipher.json";

// Reading, parsing and checking the shipped story.
void BM_CheckShippedStory(benchmark::State& state) {
    for (auto _ : state) {
        // Diagnostics are created anew in each round, so messages of one check do not pile up in
        // the next.
        fog::content::Diagnostics diag;
        auto model = fog::content::ContentTool::Load(kStory, diag);
        benchmark::DoNotOptimize(model);
    }
}
BENCHMARK(BM_CheckShippedStory)->Unit(benchmark::kMillisecond);

// The whole build: check, compile, encipher, write and swap in the data folder.
void BM_BuildShippedStory(benchmark::State& state) {
    const auto root = std::filesystem::temp_directory_path() /
                      ("fogtalk-content-bench-" + std::to_string(::getpid()));
    // The root folder stays in place between iterations, so later builds write over the result of
    // the one before.
    for (auto _ : state) {
        std::ostringstream out, err;
        const int code = fog::content::ContentTool::Run(
            {"build", kStory, root.string(), "--cipher", kCipher}, out, err);
        if (code != 0)
            state.SkipWithError(err.str().c_str());
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_BuildShippedStory)->Unit(benchmark::kMillisecond);

// A story the size of the whole game: 400 conversations of 40 lines in a chain, each but the
// last opening an article with clues. Its ids lie above those the shipped story uses.
constexpr int kFirstLargeArticle = 3600;
// Links each generated sheet to the one before it and returns the folder to load. Sheet i has id
// 1000 + i, its article 3600 + i and its clue item 20100 + i: sheet 2 is 1002, waits for 1001,
// opens 3602 and names item 20102.
std::string WriteLargeStory(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::copy(kStory, dir, std::filesystem::copy_options::recursive);
    std::ostringstream sheets, articles, items;
    const int count = 400;
    for (int i = 1; i <= count; ++i) {
        sheets << "=== sheet 苏岚:" << 1000 + i << ":main\nstart: character\n";
        // Only the first sheet hangs on the shipped story; the others wait for id 999 + i, their
        // predecessor.
        sheets << (i == 1 ? "after-article: 1001\n"
                          : "after-sheet: 苏岚:" + std::to_string(999 + i) + ":main\n");
        // The last sheet opens nothing and names no item, because articles and items are written
        // only for i below count. A reference from it would have no target.
        if (i < count)
            sheets << "opens: " << kFirstLargeArticle + i << "\n";
        sheets << "\n";
        for (int k = 0; k < 10; ++k) {
            sheets << "苏岚: 第" << k << "句，雾港的夜很长，长得像一条没有尽头的航线。";
            if (i < count)
                sheets << " | item " << 20100 + i;
            sheets << "\n";
            sheets << "> 然后呢？\n  苏岚: 然后雾就散了。\n> 我不信。\n  苏岚: 你会信的。\n";
        }
        sheets << "\n";
        if (i < count) {
            articles << "=== article " << kFirstLargeArticle + i << "\ntitle: 第" << i << "篇\n\n";
            for (int k = 0; k < 20; ++k)
                articles << "雾港的第" << k
                         << "段文字，讲的是那天晚上发生的事情，和一个没有人记得的名字。\n";
            articles << "<clue itemid=" << 20100 + i << ">线索</clue>\n\n";
            items << "=== item " << 20100 + i << "\ntitle: 线索" << i << "\n\n";
        }
    }
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the caller loads the folder.
    std::ofstream(dir / "large_sheets.txt") << sheets.str();
    std::ofstream(dir / "large_articles.txt") << articles.str();
    std::ofstream(dir / "large_items.txt") << items.str();
    return dir.string();
}

void BM_CheckGameSizedStory(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("fogtalk-content-bench-large-" + std::to_string(::getpid()));
    const std::string source = WriteLargeStory(dir);
    for (auto _ : state) {
        fog::content::Diagnostics diag;
        auto model = fog::content::ContentTool::Load(source, diag);
        if (diag.HasErrors())
            state.SkipWithError(diag.Lines().front().c_str());
        benchmark::DoNotOptimize(model);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CheckGameSizedStory)->Unit(benchmark::kMillisecond);

// One article line carrying 16k clue tags: checking stays linear in the tags.
void BM_CheckManyCluesOnOneLine(benchmark::State& state) {
    // A folder apart from the large story's, which also defines an article 3999 (3600 + 399).
    const auto dir = std::filesystem::temp_directory_path() /
                     ("fogtalk-content-bench-clues-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::copy(kStory, dir, std::filesystem::copy_options::recursive);
    std::ostringstream article;
    article << "=== term 39999\ntext: 港\nunlocked: yes\n\n"
            << "=== sheet 苏岚:999:chat\nstart: character\nafter-article: 1001\nopens: 3999\n\n"
            << "苏岚: 看。\n\n"
            << "=== article 3999\ntitle: 线索墙\n\n";
    // No newline is written until the loop ends, which keeps all the tags on one line. They share
    // one term, so only the tag count grows.
    for (int k = 0; k < state.range(0); ++k)
        article << "雾<clue termid=39999>港</clue>";
    article << "\n";
    std::ofstream(dir / "clue_wall.txt") << article.str();
    for (auto _ : state) {
        fog::content::Diagnostics diag;
        auto model = fog::content::ContentTool::Load(dir.string(), diag);
        if (diag.HasErrors())
            state.SkipWithError(diag.Lines().front().c_str());
        benchmark::DoNotOptimize(model);
    }
    // Complexity() fits a curve over the runs with 1024, 4096 and 16384 tags, and needs each run's
    // size from here.
    state.SetComplexityN(state.range(0));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CheckManyCluesOnOneLine)
    ->RangeMultiplier(4)
    ->Range(1024, 16384)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
