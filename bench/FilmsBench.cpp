// The film catalogue: reading the list once per quiz scene, and one turn's choice of film and
// options, on the sample catalogue and on a generated list of 100,000 lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchApp.h"
#include "UtilsFile.h"
#include "UtilsFilm.h"
#include "engine/core/Application.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

using bench_support::BenchApp;

// A list of 100,000 lines: 20,000 films of an English and a Russian poster and three frames
// each (every third film's first frame popular), with the Russian title files; written once
// per run and removed at exit.
struct LargeCatalogueFolder {
    fs::path dir =
        fs::temp_directory_path() / ("cinecube-bench-films-" + std::to_string(::getpid()));

    LargeCatalogueFolder() {
        fs::create_directories(dir);
        std::ofstream out(dir / "AllFiles.txt", std::ios::binary);
        char film[32], number[16];
        for (int i = 0; i < 20000; ++i) {
            std::snprintf(film, sizeof film, "F%05d_Film", i);
            std::snprintf(number, sizeof number, "%05d", i);
            const std::string russian = std::string("Фильм номер ") + number;
            fs::create_directories(dir / film);
            std::ofstream(dir / film / ("ru) " + russian + ".txt")) << russian << "\n";
            out << film << "\\en) Film number " << number << ".jpg\n"
                << film << "\\ru) " << russian << ".jpg\n"
                << film << "\\frame 1" << (i % 3 == 0 ? " [level_1]" : "") << ".jpg\n"
                << film << "\\frame 2.jpg\n"
                << film << "\\frame 3.jpg\n";
        }
    }
    ~LargeCatalogueFolder() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

const fs::path& LargeCatalogue() {
    static const LargeCatalogueFolder folder;
    return folder.dir;
}

const fs::path SampleCatalogue() {
    return fs::path(CINECUBE_ASSETS_DIR) / "Films";
}

void ReadAllFiles(benchmark::State& state, const fs::path& filmsDir) {
    BenchApp bench(filmsDir);
    std::size_t lines = 0;
    for (auto _ : state) {
        lines = UtilsFile::ReadAllFiles().size();
        benchmark::DoNotOptimize(lines);
        bench.app.Log().ClearCapture();
    }
    state.counters["lines"] = static_cast<double>(lines);
}

// One turn as the quiz plays it: the film from the popular frames, then its four options from
// all frames. Argument: the stored language (0 English, 1 Russian, which reads title files).
void Turn(benchmark::State& state, const fs::path& filmsDir) {
    BenchApp bench(filmsDir);
    bench.app.Get<engine::PreferenceStore>().SetInt("Localization",
                                                    static_cast<int>(state.range(0)));
    const auto all = UtilsFile::ReadAllFiles();
    std::vector<std::string> frames, popular;
    for (const auto& line : all) {
        if (line.find("en)") != std::string::npos || line.find("ru)") != std::string::npos)
            continue;
        frames.push_back(line);
        if (line.find("[level_1]") != std::string::npos)
            popular.push_back(line);
    }
    engine::Random random(2024);
    for (auto _ : state) {
        auto options = UtilsFilm::GetFilm(random, all, popular);
        UtilsFilm::GetFilmOtions(random, options, all, frames);
        benchmark::DoNotOptimize(options.data());
        bench.app.Log().ClearCapture();
    }
    state.counters["lines"] = static_cast<double>(all.size());
}

void BM_ReadAllFiles_Sample(benchmark::State& state) {
    ReadAllFiles(state, SampleCatalogue());
}
void BM_ReadAllFiles_100k(benchmark::State& state) {
    ReadAllFiles(state, LargeCatalogue());
}
void BM_Turn_Sample(benchmark::State& state) {
    Turn(state, SampleCatalogue());
}
void BM_Turn_100k(benchmark::State& state) {
    Turn(state, LargeCatalogue());
}

BENCHMARK(BM_ReadAllFiles_Sample)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAllFiles_100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Turn_Sample)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Turn_100k)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
