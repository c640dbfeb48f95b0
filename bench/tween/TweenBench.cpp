/*
 * Measures the cost of one Tweens::Tick while 100 or 1000 endless tweens run, a mix of Vector2
 * moves and alpha sequences.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/base/FrameTime.h"
#include "platform/tween/Tweens.h"

namespace fog {
namespace {

// One frame of a busy screen: N running tweens (moves, fades, a few sequences).
void BM_TickRunningTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // Sized once up front: the tweens below keep raw pointers to the elements, which a growing
    // vector would move.
    std::vector<Vector2> positions(count);
    std::vector<float> alphas(count);
    Tweens::Clear();
    for (int i = 0; i < count; ++i) {
        Vector2* p = &positions[i];
        float* a = &alphas[i];
        // Every tenth index gets a sequence, so 100 tweens are 10 sequences and 90 moves.
        if (i % 10 == 0) {
            Tweens::NewSequence()
                .Append(Tweens::To([a] { return *a; }, [a](float v) { *a = v; }, 1.0f, 0.5f))
                .AppendInterval(0.2f)
                .Append(Tweens::To([a] { return *a; }, [a](float v) { *a = v; }, 0.0f, 0.5f))
                .SetLoops(-1);
        } else {
            Tweens::To([p] { return *p; }, [p](Vector2 v) { *p = v; }, Vector2{100, 50}, 1.0f)
                .SetLoops(-1, LoopType::Yoyo);
        }
    }
    for (auto _ : state) {
        FrameTime::Advance(1.0 / 60.0);
        Tweens::Tick();
    }
    // The tweens must go before the vectors they write into.
    Tweens::Clear();
    FrameTime::Reset();
}
BENCHMARK(BM_TickRunningTweens)->Arg(100)->Arg(1000);

}  // namespace
}  // namespace fog
