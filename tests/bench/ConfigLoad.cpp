// Boot cost of the configuration: parsing and mapping the shipped documents and the term table.
#include "engine/i18n/TermTable.h"
#include "game/core/GameConfig.h"
#include "game/core/SdkConfig.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Binary mode keeps the bytes as stored, so the string's size is the file's size. A file that
// cannot be opened yields an empty string, not an error.
std::string ReadAsset(const char* relative) {
    std::ifstream in(std::filesystem::path(GAME_ASSETS_DIR) / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_GameConfigLoad(benchmark::State& state) {
    // Read once before the loop, so disk time stays out of the measurement.
    const std::string text = ReadAsset("config/GameConfig.json");
    for (auto _ : state) {
        auto result = GameConfig::LoadFromText(text);
        // Keeps the outcome observable, so the optimiser cannot discard the load as unused work.
        benchmark::DoNotOptimize(result.ok);
    }
    // Total over the run, reported as bytes per second: 100 iterations over 2,000 bytes count as
    // 200,000.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_GameConfigLoad)->Unit(benchmark::kMillisecond);

void BM_SdkConfigLoad(benchmark::State& state) {
    const std::string text = ReadAsset("config/SdkConfig.json");
    for (auto _ : state) {
        auto result = SdkConfig::LoadFromText(text);
        benchmark::DoNotOptimize(result.ok);
    }
}
BENCHMARK(BM_SdkConfigLoad)->Unit(benchmark::kMicrosecond);

void BM_TermTableParse(benchmark::State& state) {
    const std::string text = ReadAsset("i18n/terms.csv");
    for (auto _ : state) {
        // The result lives inside the loop body, so destroying it is timed along with the parse.
        auto result = engine::TermTable::Parse(text);
        benchmark::DoNotOptimize(result.table);
    }
}
BENCHMARK(BM_TermTableParse)->Unit(benchmark::kMicrosecond);

} // namespace
