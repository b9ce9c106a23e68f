#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/render/Texture.h"
#include "engine/ui/RichText.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct TextAlignment;

// The fonts of the UI: Assets/Fonts/DejaVuSans.ttf and DejaVuSans-Bold.ttf (both cover Latin
// and Cyrillic), opened at each pixel size on first use. Needs no video device. A font that
// cannot be opened is logged once and draws nothing.
class FontLibrary : public Module {
public:
    explicit FontLibrary(Application& app);
    ~FontLibrary() override;

    // The font for this style at `pixelSize`, or null when it cannot be had.
    TTF_Font* Get(bool bold, int pixelSize);

private:
    Application& app_;
    bool ready_ = false;
    std::map<std::pair<bool, int>, TTF_Font*> fonts_;
    bool failed_[2] = {false, false};
};

// Where and how a label's text is laid out: its rect's size in window pixels, window pixels
// per canvas unit (font sizes are in canvas units), alignment and wrapping.
struct TextLayoutBox {
    int width = 0;
    int height = 0;
    float scale = 1;
    const TextAlignment& alignment;
    bool wrap = true;
    // Draw smaller, down to kMinShrink of the size, until every line fits the box's width and
    // all lines its height.
    bool shrinkToFit = false;
};

constexpr float kMinShrink = 0.25f;

// The pixels per canvas unit at which the runs fit the box (its own scale when they fit as
// they are; kMinShrink of it at the least).
float FittedScale(const std::vector<TextRun>& runs, const TextLayoutBox& box);

// Draws the runs into a new texture of the box's size (transparent where there is no text);
// null when there is nothing to draw or no font.
Texture* RasteriseText(const std::vector<TextRun>& runs, const TextLayoutBox& box);

// The width in window pixels of one line of text in this style; 0 without a font.
float MeasureTextWidth(std::string_view utf8, const TextStyle& style, float scale);

}  // namespace engine
