// Reading the shipped drawings: the start-up splits each file into its drawings without
// parsing them (each drawing is parsed when it is first wanted); the alternative, parsing
// every file whole into values, is measured beside it, and reading everything for reference.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/DrawingLibrary.h"
#include "engine/scene/DataReader.h"

namespace {

using namespace engine;

// Every shipped drawing file, read into memory once: the benchmarks measure the reading, not the disk.
const std::vector<std::pair<std::string, std::string>>& ShippedDrawingFiles() {
    static const std::vector<std::pair<std::string, std::string>> files = [] {
        std::vector<std::pair<std::string, std::string>> read;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(TATAMI_CONTENT_DIR "/drawings"))
            if (entry.path().extension() == ".json")
                if (std::optional<std::string> text = ReadTextFile(entry.path().string()))
                    read.emplace_back(entry.path().string(), std::move(*text));
        std::sort(read.begin(), read.end());
        return read;
    }();
    return files;
}

void SetBytes(benchmark::State& state) {
    std::size_t bytes = 0;
    for (const auto& [path, text] : ShippedDrawingFiles()) bytes += text.size();
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
    state.counters["files"] = static_cast<double>(ShippedDrawingFiles().size());
}

// What a start-up does: every file split into its drawings.
void BM_SplitShippedDrawingFiles(benchmark::State& state) {
    Logger log;
    for (auto _ : state) {
        DrawingLibrary library(log);
        for (const auto& [path, text] : ShippedDrawingFiles()) library.LoadText(text, path);
        benchmark::DoNotOptimize(library.version());
    }
    SetBytes(state);
}
BENCHMARK(BM_SplitShippedDrawingFiles)->Unit(benchmark::kMillisecond);

// What a start-up would do without the splitter: every file parsed whole into values.
void BM_ParseShippedDrawingFilesWhole(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& [path, text] : ShippedDrawingFiles()) {
            DataValue value;
            std::string error;
            benchmark::DoNotOptimize(ParseDataValue(text, path, value, error));
        }
    }
    SetBytes(state);
}
BENCHMARK(BM_ParseShippedDrawingFilesWhole)->Unit(benchmark::kMillisecond);

// Everything: split, then every drawing's size and operations read (the content check).
void BM_ReadEveryShippedDrawing(benchmark::State& state) {
    Logger log;
    for (auto _ : state) {
        DrawingLibrary library(log);
        for (const auto& [path, text] : ShippedDrawingFiles()) library.LoadText(text, path);
        benchmark::DoNotOptimize(library.CheckAll());
    }
    SetBytes(state);
}
BENCHMARK(BM_ReadEveryShippedDrawing)->Unit(benchmark::kMillisecond);

}  // namespace
