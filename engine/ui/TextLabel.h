#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/LiveObject.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiComponent.h"

namespace engine {

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextAlignment {
    HAlign h = HAlign::Centre;
    VAlign v = VAlign::Middle;
    friend bool operator==(const TextAlignment&, const TextAlignment&) = default;
};

// Reads "top left", "middle centre", "bottom-right", "center", "left" ... (a missing word means
// the middle); none for words it does not know.
std::optional<TextAlignment> ParseTextAlignment(std::string_view words);

// Text drawn in its object's rect: `fontSize` in canvas units, `color` for text without a
// colour tag, `alignment` of the lines in the rect, `wrap` at the rect's width (else lines
// only break at line breaks), `shrinkToFit` (drawn smaller until the text fits the rect),
// `bold`. With `richText` on (the default) the tags of
// ParseRichText style the text; switch it off for text from outside (a player's name) so it
// shows as typed. The label is drawn from a texture that is made again only when what it
// shows changes.
class TextLabel : public Copyable<TextLabel, UiComponent> {
public:
    UiKind Kind() const override { return UiKind::TextLabel; }

    std::string text;
    float fontSize = 36;
    Color color = Color::Black();
    TextAlignment alignment;
    bool wrap = true;
    // Drawn smaller, as far as a quarter of `fontSize`, when the text would not fit its rect.
    bool shrinkToFit = false;
    bool bold = false;
    bool richText = true;
    bool hitTarget = false;

    // The styled runs of `text` as drawn.
    std::vector<TextRun> Runs() const;

    // The label drawn for a rect of `pixelSize` at `scale` window pixels per canvas unit;
    // null when there is nothing to draw (no text, no font, an empty rect).
    Texture* Raster(int pixelWidth, int pixelHeight, float scale);

    void OnDestroy() override;

private:
    // What a texture was made from.
    struct RasterKey {
        int width = 0, height = 0;
        float scale = 0;
        std::string text;
        float fontSize = 0;
        Color color;
        TextAlignment alignment;
        bool wrap = false, shrinkToFit = false, bold = false, richText = false;
        friend bool operator==(const RasterKey&, const RasterKey&) = default;
    };
    // The texture and what it was made from; a copied label starts without one.
    struct Cache {
        Cache() = default;
        Cache(const Cache&) {}
        Cache& operator=(const Cache&) { return *this; }
        ~Cache();
        void Drop();
        Handle<Texture> texture;
        std::optional<RasterKey> key;
        bool empty = false;
    };
    Cache cache_;
};

}  // namespace engine
