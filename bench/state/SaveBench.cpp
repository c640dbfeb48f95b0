// Save and load of a late-game record, phase by phase, against the floor of one DES-CBC pass
// over the same plaintext bytes. Each phase reports `x_floor`: its time per run divided by the
// floor measured in the same run (encrypt floor for the save phases, decrypt floor for the load
// phases). Goals: save CPU <= 2.5x, whole save <= 3.5x plus one fsync, load <= 3.5x.
#include <benchmark/benchmark.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "content/GameDataManager.h"
#include "core/CipherSettings.h"
#include "core/EncryptHelper.h"
#include "fixtures/FixtureEnvironment.h"
#include "platform/base/Files.h"
#include "platform/base/Logger.h"
#include "state/LateGameState.h"
#include "state/SaveFiles.h"

namespace fog {
namespace {

using Clock = std::chrono::steady_clock;

struct World {
    GameState late;
    std::string json;      // the record's compact JSON
    std::string cipher;    // its DES-CBC bytes
    std::string envelope;  // the save file's text
    std::string folder;
    std::string path;
    GameDataManager index;

    World() {
        Logger::SetEnabled(false);
        Resources::Mount(FOGTALK_FIXTURE_RES);
        CipherSettings::LoadFromResources();
        index.Init();
        late = test::MakeLateGameState();
        json = late.ToJson();
        EncryptHelper::EncryptBytes(json, cipher);
        envelope = EncryptHelper::Base64Encode(cipher);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fogtalk-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        path = folder + "/FogtalkSave";
        Files::WriteFileAtomic(path, envelope);
    }
    ~World() { std::filesystem::remove_all(folder); }
};

World& TheWorld() {
    static World world;
    return world;
}

// One DES-CBC pass over the plaintext bytes (whole blocks), nothing else.
void DesPass(bool decrypt) {
    World& w = TheWorld();
    static const std::uint8_t key[8] = {0x89, 0x30, 0x71, 0x67, 0x86, 0xEC, 0x81, 0x4F};
    des_ctx ctx;
    des_set_key(&ctx, key);
    const std::size_t length = w.json.size() / DES_BLOCK_SIZE * DES_BLOCK_SIZE;
    static std::string out(length, '\0');
    std::uint8_t iv[8] = {};
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(decrypt ? des_decrypt : des_encrypt),
                DES_BLOCK_SIZE, iv, length, reinterpret_cast<std::uint8_t*>(out.data()),
                reinterpret_cast<const std::uint8_t*>(w.json.data()));
    benchmark::DoNotOptimize(out.data());
}

// The fastest of many passes: the floor the phases are compared with.
double DesPassSeconds(bool decrypt) {
    double best = 1e9;
    for (int run = 0; run < 100; ++run) {
        const auto start = Clock::now();
        DesPass(decrypt);
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

double EncryptFloor() {
    static const double floor = DesPassSeconds(false);
    return floor;
}
double DecryptFloor() {
    static const double floor = DesPassSeconds(true);
    return floor;
}

// Runs `body` per iteration and reports its time against the floor.
template <typename Body>
void Measure(benchmark::State& state, double floor, Body body, double goal = 0) {
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        body();
        total += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["x_floor"] = total / static_cast<double>(state.iterations()) / floor;
    state.counters["plain_KB"] = static_cast<double>(TheWorld().json.size()) / 1024.0;
    if (goal > 0)
        state.counters["goal_x"] = goal;
}

void BM_DesEncryptFloor(benchmark::State& state) {
    TheWorld();
    state.counters["floor_ms"] = EncryptFloor() * 1e3;
    Measure(state, EncryptFloor(), [] { DesPass(false); });
}

void BM_NewGame(benchmark::State& state) {
    World& w = TheWorld();
    Measure(state, EncryptFloor(), [&] {
        GameState s;
        s.LoadDefault(w.index);
        s.LoadNonSaveData();
        benchmark::DoNotOptimize(s);
    });
}

void BM_Save_Json(benchmark::State& state) {
    World& w = TheWorld();
    Measure(state, EncryptFloor(), [&] { benchmark::DoNotOptimize(w.late.ToJson()); });
}

void BM_Save_Cipher(benchmark::State& state) {
    World& w = TheWorld();
    std::string cipher;
    Measure(state, EncryptFloor(), [&] { EncryptHelper::EncryptBytes(w.json, cipher); });
}

void BM_Save_Base64(benchmark::State& state) {
    World& w = TheWorld();
    Measure(state, EncryptFloor(),
            [&] { benchmark::DoNotOptimize(EncryptHelper::Base64Encode(w.cipher)); });
}

void BM_Save_Cpu(benchmark::State& state) {
    World& w = TheWorld();
    Measure(
        state, EncryptFloor(), [&] { benchmark::DoNotOptimize(SaveFiles::SaveText(w.late)); }, 2.5);
}

void BM_Save_File(benchmark::State& state) {
    World& w = TheWorld();
    Measure(state, EncryptFloor(), [&] { Files::WriteFileAtomic(w.path, w.envelope); });
}

// One write and one fsync of a file of the save's size: the allowance of the whole-save goal.
void BM_Save_OneFsync(benchmark::State& state) {
    World& w = TheWorld();
    const std::string scratch = w.folder + "/scratch";
    Measure(state, EncryptFloor(), [&] {
        const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, w.envelope.data(), w.envelope.size()));
        ::fsync(fd);
        ::close(fd);
    });
}

// The file phase without its two fsyncs (write a temporary, rename it over the save): what the
// crash-safe replace costs beyond the disk's flushes.
void BM_Save_ReplaceWithoutSync(benchmark::State& state) {
    World& w = TheWorld();
    const std::string temporary = w.path + ".nosync";
    Measure(state, EncryptFloor(), [&] {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, w.envelope.data(), w.envelope.size()));
        ::close(fd);
        ::rename(temporary.c_str(), (w.path + ".copy").c_str());
    });
}

void BM_Save_Whole(benchmark::State& state) {
    World& w = TheWorld();
    // Goal: 3.5x plus one fsync (BM_Save_OneFsync).
    Measure(
        state, EncryptFloor(), [&] { SaveFiles::WriteSave(w.path, w.late); }, 3.5);
}

void BM_DesDecryptFloor(benchmark::State& state) {
    TheWorld();
    state.counters["floor_ms"] = DecryptFloor() * 1e3;
    Measure(state, DecryptFloor(), [] { DesPass(true); });
}

void BM_Load_File(benchmark::State& state) {
    World& w = TheWorld();
    Measure(state, DecryptFloor(), [&] { benchmark::DoNotOptimize(Files::ReadFile(w.path)); });
}

void BM_Load_Base64(benchmark::State& state) {
    World& w = TheWorld();
    std::string bytes;
    Measure(state, DecryptFloor(), [&] { EncryptHelper::Base64Decode(w.envelope, bytes); });
}

void BM_Load_Cipher(benchmark::State& state) {
    World& w = TheWorld();
    std::string plain;
    Measure(state, DecryptFloor(), [&] { EncryptHelper::DecryptBytes(w.cipher, plain); });
}

void BM_Load_Json(benchmark::State& state) {
    World& w = TheWorld();
    Measure(state, DecryptFloor(), [&] {
        GameState s;
        benchmark::DoNotOptimize(GameState::Parse(w.json, s));
    });
}

void BM_Load_Whole(benchmark::State& state) {
    World& w = TheWorld();
    Measure(
        state, DecryptFloor(),
        [&] {
            GameState s;
            benchmark::DoNotOptimize(SaveFiles::ReadSave(w.path, s));
        },
        3.5);
}

BENCHMARK(BM_DesEncryptFloor);
BENCHMARK(BM_NewGame);
BENCHMARK(BM_Save_Json);
BENCHMARK(BM_Save_Cipher);
BENCHMARK(BM_Save_Base64);
BENCHMARK(BM_Save_Cpu);
BENCHMARK(BM_Save_File);
BENCHMARK(BM_Save_OneFsync);
BENCHMARK(BM_Save_ReplaceWithoutSync);
BENCHMARK(BM_Save_Whole);
BENCHMARK(BM_DesDecryptFloor);
BENCHMARK(BM_Load_File);
BENCHMARK(BM_Load_Base64);
BENCHMARK(BM_Load_Cipher);
BENCHMARK(BM_Load_Json);
BENCHMARK(BM_Load_Whole);

}  // namespace
}  // namespace fog
