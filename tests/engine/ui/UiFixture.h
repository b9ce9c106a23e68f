#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiInput.h"
#include "support/TestApp.h"

namespace ui_test {

// A running scene with one canvas in a 540 x 960 window (half the reference size), and
// helpers that place boxes by their top-left corner in canvas units.
struct UiWorld {
    testing_support::TestApp t;
    engine::Scene& scene = t.app.Scenes().OpenEmpty("Ui");
    engine::SceneObject& canvas = MakeCanvas("Canvas", 0);

    UiWorld() { t.app.Get<engine::ui::UiInput>().SetWindowSize(540, 960); }

    engine::SceneObject& MakeCanvas(const std::string& name, int sortOrder) {
        engine::SceneObject& c = scene.CreateObject(name);
        c.AddComponent<engine::Canvas>().sortOrder = sortOrder;
        return c;
    }

    static engine::SceneObject& Box(engine::SceneObject& parent, const std::string& name, float x,
                                    float y, float w, float h) {
        engine::SceneObject& o = parent.CreateChild(name);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {x, y};
        rt.sizeDelta = {w, h};
        return o;
    }

    // A button with an image and a label child, counting its clicks in `clicks`.
    static engine::Button& MakeButton(engine::SceneObject& parent, const std::string& name, float x,
                                      float y, int& clicks) {
        engine::SceneObject& o = Box(parent, name, x, y, 200, 100);
        o.AddComponent<engine::Image>();
        auto& label = Box(o, name + "Label", 0, 0, 200, 100).AddComponent<engine::TextLabel>();
        label.text = name;
        auto& b = o.AddComponent<engine::Button>();
        b.onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
};

struct UiFixture : ::testing::Test, UiWorld {};

}  // namespace ui_test
