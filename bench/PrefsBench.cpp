#include <benchmark/benchmark.h>

#include "BenchApp.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

// One preference write followed by its save: one SQLite transaction, synced to disk.
void BM_PreferenceWriteAndSave(benchmark::State& state) {
    bench_support::BenchApp b;
    auto& store = b.app.Get<engine::PreferenceStore>();
    int score = 0;
    for (auto _ : state) {
        store.SetInt("HighScore", ++score);
        store.Save();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreferenceWriteAndSave)->UseRealTime();

}  // namespace
