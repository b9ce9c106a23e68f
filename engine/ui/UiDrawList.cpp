#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextRaster.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiTraversal.h"
#include "engine/ui/Utf.h"

namespace engine {

namespace {

Color WithAlpha(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

// Where the caret of a focused field stands: after the text before it, in the label's rect.
void AddCaret(InputField& field, const UiRect& labelRect, float scale, float alpha, double now,
              UiDrawList& out) {
    if (std::fmod(now, 1.0) >= 0.5)
        return;  // blinks twice a second
    TextLabel* label = field.TextComponent();
    if (!label)
        return;
    const TextStyle style{label->bold, label->color, label->fontSize};
    const std::string before = ui::Utf16ToUtf8(field.Text16().substr(0, field.CaretPosition()));
    const float all = MeasureTextWidth(field.GetText(), style, scale);
    float x = labelRect.x;
    if (label->alignment.h == HAlign::Centre)
        x += (labelRect.w - all) / 2;
    if (label->alignment.h == HAlign::Right)
        x += labelRect.w - all;
    x += MeasureTextWidth(before, style, scale);
    const float h = label->fontSize * scale * 1.2f;
    float y = labelRect.y + (labelRect.h - h) / 2;
    if (label->alignment.v == VAlign::Top)
        y = labelRect.y;
    if (label->alignment.v == VAlign::Bottom)
        y = labelRect.y + labelRect.h - h;
    UiQuad q;
    q.x = x;
    q.y = y;
    q.w = std::max(1.0f, 3 * scale);
    q.h = h;
    q.color = WithAlpha(label->color, alpha);
    out.quads.push_back(q);
}

}  // namespace

void BuildUiDrawList(Application& app, int windowWidth, int windowHeight, UiDrawList& out) {
    out.Clear();
    if (windowWidth <= 0 || windowHeight <= 0)
        return;
    auto& input = app.Get<ui::UiInput>();
    input.SetWindowSize(windowWidth, windowHeight);
    InputField* focused = input.Focused();

    // Button tints apply to their images wherever those lie.
    std::unordered_map<const Image*, Color> tints;
    app.Scenes().VisitActive([&](const SceneObject& o) {
        for (Button* b : o.GetComponents<Button>()) {
            if (Image* i = b->TargetImage())
                tints[i] = b->CurrentTint();
        }
    });

    VisitUi(app, windowWidth, windowHeight, [&](const UiNode& n) {
        const float alpha = n.group.alpha;
        for (const Image* image : n.object.GetComponents<Image>()) {
            UiQuad q;
            q.x = n.rect.x, q.y = n.rect.y, q.w = n.rect.w, q.h = n.rect.h;
            Color c = image->color;
            if (auto t = tints.find(image); t != tints.end())
                c = c * t->second;
            q.color = WithAlpha(c, alpha);
            q.texture = image->texture;
            if (q.color.a > 0)
                out.quads.push_back(q);
        }
        for (TextLabel* label : n.object.GetComponents<TextLabel>()) {
            const int w = static_cast<int>(std::ceil(n.rect.w));
            const int h = static_cast<int>(std::ceil(n.rect.h));
            if (Texture* t = label->Raster(w, h, n.scale); t && alpha > 0) {
                UiQuad q;
                q.x = std::round(n.rect.x), q.y = std::round(n.rect.y);
                q.w = static_cast<float>(w), q.h = static_cast<float>(h);
                q.color = WithAlpha(Color::White(), alpha);
                q.texture = Handle<Texture>(t);
                out.quads.push_back(q);
            }
            // The caret is drawn with its field's label, on top of it.
            if (focused && label == focused->TextComponent()) {
                AddCaret(*focused, n.rect, n.scale, alpha, app.GetTime().UnscaledNow(), out);
            }
        }
    });
}

}  // namespace engine
