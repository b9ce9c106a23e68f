#include <benchmark/benchmark.h>

#include "BenchApp.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"

namespace {

// A script that waits in a timed sequence for ever, as the game's countdowns do between ticks.
class Waiter : public engine::Script {
public:
    engine::Sequence WaitForEver(double seconds) {
        for (;;)
            co_await engine::WaitSeconds{seconds};
    }
};

// The frame loop's cost per frame, headless: 1,000 objects, 100 of them with a script whose
// sequence is waiting.
void BM_FrameWith1000ObjectsAnd100WaitingScripts(benchmark::State& state) {
    bench_support::BenchApp b;
    auto& scene = b.app.Scenes().OpenEmpty("Bench");
    for (int i = 0; i < 1000; ++i) {
        auto& object = scene.CreateObject("Object" + std::to_string(i));
        if (i % 10 == 0) {
            auto& script = object.AddComponent<Waiter>();
            // Waits of 1 to 2 seconds, so some sequences resume in many of the frames measured.
            script.StartSequence(script.WaitForEver(1.0 + (i % 100) / 100.0));
        }
    }
    b.app.Frame(1.0 / 60.0);  // the first frame starts every script
    for (auto _ : state)
        b.app.Frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWith1000ObjectsAnd100WaitingScripts);

}  // namespace
