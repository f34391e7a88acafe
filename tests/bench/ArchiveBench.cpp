// Save and load of the late-game archive's graph: in memory (the format and the mapping), and
// through ArchiveMgr with the file (including the sync that makes a save durable).
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "game/core/ArchiveCodec.h"
#include "game/core/ArchiveMgr.h"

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

void BM_LoadLateGame(benchmark::State& state) {
    const auto bytes = LateGameBytes();
    for (auto _ : state) {
        ArchiveReadResult r = ArchiveCodec::Read(bytes);
        benchmark::DoNotOptimize(r.data);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadLateGame)->Unit(benchmark::kMicrosecond);

void BM_SaveLateGame(benchmark::State& state) {
    ArchiveReadResult r = ArchiveCodec::Read(LateGameBytes());
    std::vector<uint8_t> out;
    for (auto _ : state) {
        out.clear();
        ArchiveCodec::Write(*r.data, out, ArchiveCodec::Floats::Finite);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_SaveLateGame)->Unit(benchmark::kMicrosecond);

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
    for (auto _ : state) {
        ArchiveMgr::instance().LoadGame();
    }
}
BENCHMARK(BM_LoadGameFromFile)->Unit(benchmark::kMicrosecond);

// Dominated by fsync of the file and its folder, which depends on the disk.
void BM_SaveGameToFile(benchmark::State& state) {
    DataDir dir;
    ArchiveMgr::instance().LoadGame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ArchiveMgr::instance().SaveGame());
    }
}
BENCHMARK(BM_SaveGameToFile)->Unit(benchmark::kMicrosecond);

} // namespace
