/*
 * Times four pieces of UI work: building the draw list of a full board, hit testing the same
 * board, redrawing one label whose text keeps changing, and parsing rich text with no scene at
 * all. The first three create their own application and open an empty scene before the timed loop,
 * which keeps set-up out of the figures. Three of the loops hand their result to DoNotOptimize so
 * that the compiler cannot drop the work.
 */
#include <benchmark/benchmark.h>

#include "BenchApp.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/VerticalLayout.h"

namespace {

using namespace engine;

// A leaderboard screen: 100 rows of an image and three labels in a scrolling list.
SceneObject& BuildBoard(Scene& scene) {
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& view = canvas.CreateChild("Viewport");
    view.AddComponent<RectTransform>().Stretch();
    view.AddComponent<ScrollView>();
    SceneObject& content = view.CreateChild("Content");
    auto& rt = content.AddComponent<RectTransform>();
    // Both anchors and the pivot sit at y = 0, so the content hangs from the top edge of the
    // viewport and spans its full width.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 0};
    rt.pivot = {0.5f, 0};
    content.AddComponent<VerticalLayout>().fitContent = true;
    for (int i = 0; i < 100; ++i) {
        SceneObject& row = content.CreateChild("Row");
        row.AddComponent<RectTransform>().sizeDelta = {0, 90};
        row.AddComponent<Image>();
        const char* texts[] = {"#1", "Player name", "12345"};
        for (int k = 0; k < 3; ++k) {
            SceneObject& cell = row.CreateChild("Cell");
            auto& cellRect = cell.AddComponent<RectTransform>();
            // Each cell takes a third of the row: for k = 1 the anchors run from 0.333 to 0.667,
            // and the zero sizeDelta adds nothing to that.
            cellRect.anchorMin = {k / 3.0f, 0};
            cellRect.anchorMax = {(k + 1) / 3.0f, 1};
            cellRect.sizeDelta = {0, 0};
            // The row index makes all 300 texts different, such as 7#1 and 712345 in row 7, so no
            // two labels share a text.
            cell.AddComponent<TextLabel>().text = std::to_string(i) + texts[k];
        }
    }
    return view;
}

// The overlay of a steady frame: every label already has its texture.
void BM_DrawListOf100RowBoard(benchmark::State& state) {
    bench_support::BenchApp b;
    BuildBoard(b.app.Scenes().OpenEmpty("Bench"));
    UiDrawList list;
    // This build makes the label textures, whose cost would otherwise fall on the first timed
    // pass.
    BuildUiDrawList(b.app, 540, 960, list);
    for (auto _ : state) {
        BuildUiDrawList(b.app, 540, 960, list);
        benchmark::DoNotOptimize(list.quads.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawListOf100RowBoard);

// Finding what lies under the pointer, as every press and release does.
void BM_HitTestOf100RowBoard(benchmark::State& state) {
    bench_support::BenchApp b;
    BuildBoard(b.app.Scenes().OpenEmpty("Bench"));
    auto& input = b.app.Get<ui::UiInput>();
    input.SetWindowSize(540, 960);
    for (auto _ : state)
        benchmark::DoNotOptimize(input.HitTest(270, 480));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HitTestOf100RowBoard);

// Making a label's texture: the heading of the leaderboard screen, with its markup.
void BM_RasteriseHeading(benchmark::State& state) {
    bench_support::BenchApp b;
    Scene& scene = b.app.Scenes().OpenEmpty("Bench");
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& heading = canvas.CreateChild("Heading");
    heading.AddComponent<RectTransform>().sizeDelta = {1000, 200};
    auto& label = heading.AddComponent<TextLabel>();
    UiDrawList list;
    int n = 0;
    for (auto _ : state) {
        // A new number on every pass changes the text, so a texture made for the previous one
        // cannot serve again.
        label.text =
            "You ranked <b><color=#00B000>" + std::to_string(++n) +
            "</color></b> of <b><color=black>1234</color></b> with <b><color=red>56</color></b>";
        BuildUiDrawList(b.app, 540, 960, list);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RasteriseHeading);

void BM_ParseRichText(benchmark::State& state) {
    const TextStyle base;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseRichText(
            "<b><size=39><color=#00B000>Play to secure your ranking</color></size></b> <rank>",
            base, true));
    }
}
BENCHMARK(BM_ParseRichText);

}  // namespace
