#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/text/Unicode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextRaster.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiQuery.h"
#include "engine/ui/UiTraversal.h"

namespace engine {

namespace {

Color WithAlpha(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

// Cuts `q` down to `clip`, texture coordinates with it; false when nothing is left.
bool ClipQuad(UiQuad& q, const UiRect& clip) {
    const UiRect r = Intersect({q.x, q.y, q.w, q.h}, clip);
    if (r.w <= 0 || r.h <= 0 || q.w <= 0 || q.h <= 0)
        return false;
    if (r == UiRect{q.x, q.y, q.w, q.h})
        return true;
    const float du = q.u1 - q.u0, dv = q.v1 - q.v0;
    const float u0 = q.u0 + (r.x - q.x) / q.w * du;
    const float u1 = q.u0 + (r.x + r.w - q.x) / q.w * du;
    // v runs up while y runs down: the top edge has v1.
    const float v1 = q.v1 - (r.y - q.y) / q.h * dv;
    const float v0 = q.v1 - (r.y + r.h - q.y) / q.h * dv;
    q.x = r.x, q.y = r.y, q.w = r.w, q.h = r.h;
    q.u0 = u0, q.u1 = u1, q.v0 = v0, q.v1 = v1;
    return true;
}

// Where the caret of a focused field stands: after the text before it, in the label's rect.
void AddCaret(InputField& field, const UiNode& n, double now, UiDrawList& out) {
    const UiRect& labelRect = n.rect;
    const float scale = n.scale;
    if (std::fmod(now, 1.0) >= 0.5)
        return;  // blinks twice a second
    TextLabel* label = field.TextComponent();
    if (!label)
        return;
    const float x = labelRect.x + field.CaretOffset(field.CaretPosition(), labelRect.w, scale);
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
    q.color = WithAlpha(label->color, n.group.alpha);
    if (ClipQuad(q, n.clip))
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

    // Button tints apply to their images wherever those lie; a button that takes no clicks
    // fades its own captions with its disabled tint too.
    std::unordered_map<const Image*, Color> tints;
    std::unordered_map<const TextLabel*, Color> labelTints;
    app.Scenes().VisitActive([&](const SceneObject& o) {
        if (Button* b = PartsOf(o).button) {
            if (Image* i = b->TargetImage())
                tints[i] = b->CurrentTint();
            if (!b->IsInteractableInHierarchy()) {
                for (TextLabel* label : TextLabels(o))
                    labelTints[label] = b->disabledTint;
            }
        }
    });

    VisitUi(app, windowWidth, windowHeight, [&](const UiNode& n) {
        const float alpha = n.group.alpha;
        for (const Image* image : n.parts.images) {
            UiQuad q;
            q.x = n.rect.x, q.y = n.rect.y, q.w = n.rect.w, q.h = n.rect.h;
            Color c = image->color;
            if (auto t = tints.find(image); t != tints.end())
                c = c * t->second;
            q.color = WithAlpha(c, alpha);
            q.texture = image->texture;
            if (q.color.a > 0 && ClipQuad(q, n.clip))
                out.quads.push_back(q);
        }
        // A label wholly outside its clip, such as a row scrolled out of its list, makes no
        // texture until it comes into view: a list of many rows draws only those it shows.
        const UiRect seen = Intersect(n.rect, n.clip);
        const bool inView = seen.w > 0 && seen.h > 0;
        for (TextLabel* label : n.parts.labels) {
            const int w = static_cast<int>(std::ceil(n.rect.w));
            const int h = static_cast<int>(std::ceil(n.rect.h));
            Texture* t = inView ? label->Raster(w, h, n.scale) : nullptr;
            if (t && alpha > 0) {
                UiQuad q;
                q.x = std::round(n.rect.x), q.y = std::round(n.rect.y);
                q.w = static_cast<float>(w), q.h = static_cast<float>(h);
                Color c = Color::White();
                if (auto tint = labelTints.find(label); tint != labelTints.end())
                    c = tint->second;
                q.color = WithAlpha(c, alpha);
                q.texture = Handle<Texture>(t);
                if (ClipQuad(q, n.clip))
                    out.quads.push_back(q);
            }
            // The caret is drawn with its field's label, on top of it.
            if (focused && label == focused->TextComponent()) {
                AddCaret(*focused, n, app.GetTime().UnscaledNow(), out);
            }
        }
    });
}

}  // namespace engine
