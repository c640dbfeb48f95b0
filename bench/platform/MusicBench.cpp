// The article music and the chat voices of the built resource root: what the frame that reaches
// an article's music depth pays to prepare and start a piece (and the frame that plays a voice,
// the voice), and the memory held while the pieces play one after another as the reader opens
// articles. Each the way the game plays it (music streamed, voices decoded in the background)
// beside decoded whole on the spot; the mixer runs on the silent driver.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/MusicSource.h"
#include "platform/base/FrameTime.h"
#include "platform/base/ResidentMemory.h"
#include "platform/base/Resources.h"

namespace fog {
namespace {

using Clock = std::chrono::steady_clock;

struct Music {
    Music() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (!Resources::Mount(FOGTALK_RES_DIR))
            return;
        Audio::Init();
        pieces = Clips("music/");
        voices = Clips("data/sound/");
    }
    static std::vector<std::string> Clips(const std::string& folder) {
        std::vector<std::string> clips;
        for (const std::string& name : Resources::List(folder.substr(0, folder.size() - 1)))
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ogg") == 0)
                clips.push_back(folder + name.substr(0, name.size() - 4));
        return clips;
    }
    ~Music() {
        Audio::Shutdown();
        Resources::Unmount();
    }
    std::vector<std::string> pieces;
    std::vector<std::string> voices;
};

Music& TheMusic() {
    static Music music;
    return music;
}

// Bytes the allocator has handed out and not had back.
double HeapInUseKb() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / 1024.0;
}

void Frames(int count) {
    for (int i = 0; i < count; ++i) {
        FrameTime::Advance(1.0 / 60.0);
        Audio::Tick();
    }
}

// Every piece in turn, as one article after another: prepared, started, played for a while,
// then released when its fade-out ends. Counters: resident and heap growth while the last piece
// plays, and once it is released.
void BM_PlayEveryPiece(benchmark::State& state, MusicSource::Playback playback) {
    Music& music = TheMusic();
    if (music.pieces.empty()) {
        state.SkipWithError("no music in the resource root (build fogtalk_res)");
        return;
    }
    for (auto _ : state) {
        const long rssBefore = ResidentMemory::OfThisProcess();
        const double heapBefore = HeapInUseKb();
        MusicSource source(playback);
        source.SetLoop(true);
        for (const std::string& piece : music.pieces) {
            source.Load(piece);
            source.SetVolume(0.0f);
            source.Play();
            source.FadeVolume(1.0f, 1.0f);
            Frames(120);
            if (&piece != &music.pieces.back())
                source.Unload();
        }
        state.counters["pieces"] = static_cast<double>(music.pieces.size());
        state.counters["playing_rss_kB"] =
            static_cast<double>(ResidentMemory::OfThisProcess() - rssBefore);
        state.counters["playing_heap_kB"] = HeapInUseKb() - heapBefore;
        source.Unload();
        state.counters["after_rss_kB"] =
            static_cast<double>(ResidentMemory::OfThisProcess() - rssBefore);
        state.counters["after_heap_kB"] = HeapInUseKb() - heapBefore;
    }
}
// Streamed first: the decoded run leaves the allocator's free memory behind, which the
// resident figures of a later run would hide.
BENCHMARK_CAPTURE(BM_PlayEveryPiece, streamed, MusicSource::Playback::Streamed)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayEveryPiece, decoded, MusicSource::Playback::Decoded)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Preparing and starting one clip (the previous one is released first, as a new article's
// preparation or a new voice does): the time is that of the frame that does it; slowest_ms is
// the worst one.
void BM_Start(benchmark::State& state, bool voices, MusicSource::Playback playback) {
    const std::vector<std::string>& clips = voices ? TheMusic().voices : TheMusic().pieces;
    if (clips.empty()) {
        state.SkipWithError("no clips in the resource root (build fogtalk_res)");
        return;
    }
    MusicSource source(playback);
    source.SetLoop(!voices);
    double slowest = 0.0;
    std::size_t next = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        source.Load(clips[next++ % clips.size()]);
        source.SetVolume(0.0f);
        source.Play();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        slowest = std::max(slowest, seconds);
        source.FinishDecoding();  // not the frame's: the decode runs aside
        Frames(1);
    }
    source.Unload();
    state.counters["slowest_ms"] = slowest * 1000.0;
}
BENCHMARK_CAPTURE(BM_Start, music_streamed, false, MusicSource::Playback::Streamed)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Start, music_decoded, false, MusicSource::Playback::Decoded)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Start, voice_in_background, true, MusicSource::Playback::DecodedInBackground)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Start, voice_decoded, true, MusicSource::Playback::Decoded)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fog
