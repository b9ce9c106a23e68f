#include <benchmark/benchmark.h>

#include "BenchApp.h"
#include "UtilsCube.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Primitives.h"

namespace {

// One physics step of the quiz after a wrong answer: the stand, the frame cube on it, and the
// chosen poster's cube and the right poster's cube stacked on the frame, all at rest in touch.
void BM_PhysicsStepStandAndThreeCubes(benchmark::State& state) {
    bench_support::BenchApp b;
    b.app.Scenes().OpenEmpty("Bench");
    engine::CreateCubePrimitive("Stand").GetTransform().localScale = {10, 1, 5};
    struct Cube {
        const char* name;
        float bounciness;
        engine::Vec3 scale;
        float height;
    };
    const Cube cubes[] = {{"CubeScreen", 0.7f, {6.3f, 3.54375f, 2.5f}, 15},
                          {"CubePoster", 0.3f, {4.2f, 6.3f, 2.5f}, 22},
                          {"CubePoster2", 0.3f, {4.2f, 6.3f, 2.5f}, 30}};
    for (const Cube& c : cubes) {
        engine::SceneObject& cube = UtilsCube::CreateCube(c.name, c.bounciness);
        cube.GetTransform().localScale = c.scale;
        cube.GetTransform().localPosition = {0, c.height, 0};
    }
    auto& world = b.app.Get<engine::PhysicsWorld>();
    for (int i = 0; i < 600; ++i)
        world.FixedStep(engine::Application::kFixedStep);  // let the stack settle
    for (auto _ : state)
        world.FixedStep(engine::Application::kFixedStep);
    state.counters["bodies"] = static_cast<double>(world.BodyCount());
    state.counters["contacts"] = static_cast<double>(world.Contacts().size());
}
BENCHMARK(BM_PhysicsStepStandAndThreeCubes);

}  // namespace
