// Save and load of the late-game archive's graph: in memory (the format and the mapping), and
// through ArchiveMgr with the file (including the sync that makes a save durable). Each reports
// its heap allocations per call, counted through malloc (operator new included).
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "game/core/ArchiveCodec.h"
#include "game/core/ArchiveMgr.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

std::vector<uint8_t> LateGameBytes() {
    std::ifstream in(std::string(GAME_FIXTURES_DIR) + "/archives/v3-lategame.save",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Allocations per iteration since `before`; read before any counter is added (each is a new map
// node).
void ReportAllocations(benchmark::State& state, int64_t before) {
    const double allocations = static_cast<double>(bench::AllocationCount() - before);
    state.counters["allocs_per_call"] = allocations / static_cast<double>(state.iterations());
}

void BM_LoadLateGame(benchmark::State& state) {
    const auto bytes = LateGameBytes();
    const int64_t before = bench::AllocationCount();
    for (auto _ : state) {
        ArchiveReadResult r = ArchiveCodec::Read(bytes);
        benchmark::DoNotOptimize(r.data);
    }
    ReportAllocations(state, before);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadLateGame)->Unit(benchmark::kMicrosecond);

void BM_SaveLateGame(benchmark::State& state) {
    ArchiveReadResult r = ArchiveCodec::Read(LateGameBytes());
    std::vector<uint8_t> out;
    const int64_t before = bench::AllocationCount();
    for (auto _ : state) {
        out.clear();
        ArchiveCodec::Write(*r.data, out, ArchiveCodec::Floats::Finite);
        benchmark::DoNotOptimize(out.data());
    }
    ReportAllocations(state, before);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_SaveLateGame)->Unit(benchmark::kMicrosecond);

// The save's work in memory, as ArchiveMgr does it on every save: the encode with a codec kept
// from save to save, then the read-back check decoding those bytes into records kept for it.
void BM_SaveLateGameEncodeAndCheck(benchmark::State& state) {
    ArchiveReadResult r = ArchiveCodec::Read(LateGameBytes());
    ArchiveCodec codec;
    GameData checked;
    std::vector<uint8_t> out;
    std::vector<const char*> replaced;
    std::string errorType, error;
    int64_t failed = 0;
    const auto once = [&] {
        out.clear();
        replaced.clear();
        codec.Encode(*r.data, out, ArchiveCodec::Floats::Finite, &replaced);
        failed += codec.Decode(out, checked, errorType, error) ? 0 : 1;
    };
    once();
    const int64_t before = bench::AllocationCount();
    for (auto _ : state) {
        r.data->playerVo->sonsCount += 1;
        once();
    }
    ReportAllocations(state, before);
    state.counters["failed"] = static_cast<double>(failed);
}
BENCHMARK(BM_SaveLateGameEncodeAndCheck)->Unit(benchmark::kMicrosecond);

struct DataDir {
    DataDir() {
        dir = std::filesystem::temp_directory_path() /
              ("archive-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::Paths::SetDataDir(dir);
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        const auto bytes = LateGameBytes();
        std::ofstream(ArchiveMgr::ArchivePath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    ~DataDir() {
        ArchiveMgr::ResetForTests();
        engine::Log::SetSink({});
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

void BM_LoadGameFromFile(benchmark::State& state) {
    DataDir dir;
    const int64_t before = bench::AllocationCount();
    for (auto _ : state) {
        ArchiveMgr::instance().LoadGame();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_LoadGameFromFile)->Unit(benchmark::kMicrosecond);

// A save of an unchanged graph: its bytes equal the archive on disk, so nothing is written.
void BM_SaveGameUnchanged(benchmark::State& state) {
    DataDir dir;
    ArchiveMgr::instance().LoadGame();
    ArchiveMgr::instance().SaveGame();
    const int64_t before = bench::AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ArchiveMgr::instance().SaveGame());
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_SaveGameUnchanged)->Unit(benchmark::kMicrosecond);

// The production clock's save in steady state: the second and later saves of one game, each with
// values changed as a second of play changes them (sons, the quit stamp, a boss's health, a
// role's tease value), so every save writes, syncs, reads back and renames. The sync of the file
// and its folder depends on the disk; "failed" counts saves that returned false (goal 0).
void BM_SaveGameToFile(benchmark::State& state) {
    DataDir dir;
    ArchiveMgr& archive = ArchiveMgr::instance();
    archive.LoadGame();
    PlayerVo& player = *archive.gameData()->playerVo;
    archive.SaveGame();
    int64_t failed = 0;
    int64_t n = 0;
    const int64_t before = bench::AllocationCount();
    for (auto _ : state) {
        ++n;
        player.sonsCount += 1'000;
        player.accumuSonsCount = player.sonsCount;
        player.lastQuitTime += 1;
        (*player.recentBoss)[0]->hp -= 1.0f;
        (*player.girls)[n % 11]->value ^= 1;
        failed += archive.SaveGame() ? 0 : 1;
    }
    ReportAllocations(state, before);
    state.counters["failed"] = static_cast<double>(failed);
}
BENCHMARK(BM_SaveGameToFile)->Unit(benchmark::kMicrosecond);

} // namespace
