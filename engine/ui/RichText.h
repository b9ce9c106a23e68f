#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// The look of a stretch of text.
struct TextStyle {
    bool bold = false;
    Color color = Color::Black();
    float size = 36;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// A stretch of UTF-8 text in one style; "\n" in `text` breaks the line.
struct TextRun {
    std::string text;
    TextStyle style;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits label text into styled runs. With `markup` on, the tags <b>, <color=#RRGGBB>,
// <color=#RRGGBBAA>, <color=name>, <size=N> (each closed by </b>, </color>, </size>) and <br>
// are applied and nest; a tag that is unknown, malformed or closes nothing open stays in the
// text as it is written. With `markup` off the whole text is one run in the base style.
// Neighbouring runs of the same style are merged.
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base, bool markup);

// A colour by name (black, white, red, green, blue, yellow, grey/gray, ...) or "#RRGGBB[AA]".
std::optional<Color> ParseTextColor(std::string_view value);

}  // namespace engine
