// Loading a settings or save file of some megabytes, as a player's long-lived files or a stray one can be.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/config_file.h"

namespace {

// Sections of a few hundred keys of mixed values, like the input and skin sections, up to `bytes`.
std::string config_text(size_t bytes) {
    std::string text;
    for (int section = 0; text.size() < bytes; ++section) {
        if (section > 0) text += '\n';
        text += "[section " + std::to_string(section) + "]\n";
        for (int key = 0; key < 500; ++key) {
            const Variant value = key % 2 == 0 ? Variant(static_cast<int64_t>(section * 500 + key))
                                               : Variant(Array{"pimlet", key, 0.5});
            text += "key " + std::to_string(key) + "=" + value.to_storage_text() + "\n";
        }
    }
    return text;
}

void BM_load_config_file(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "bench-config-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path file = std::filesystem::path(folder) / "config.cfg";
    const std::string text = config_text(static_cast<size_t>(state.range(0)) << 20);
    std::ofstream(file, std::ios::binary) << text;

    for (auto _ : state) {
        ConfigFile config;
        const ConfigFile::Load_report report = config.load(file, 0);
        if (report.outcome != ConfigFile::Load_outcome::LOADED) state.SkipWithError(report.message.c_str());
        benchmark::DoNotOptimize(config);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_load_config_file)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
