/*
 * Draws a label's text into a texture and keeps that texture until something that shapes the
 * picture differs. Raster compares a key of the text, style, pixel size and scale with the key of
 * the last drawing; on a mismatch it styles the text with Runs and hands the result to
 * RasteriseText. The registration at the end binds the fields by name, with alignment read from
 * words by ParseTextAlignment.
 */
#include "engine/ui/TextLabel.h"

#include <cctype>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/ui/TextRaster.h"

namespace engine {

std::optional<TextAlignment> ParseTextAlignment(std::string_view words) {
    // Both axes start in the middle, and a later word overrides an earlier one on its axis:
    // "bottom-right" is read as two words that set v and then h, while "left" alone leaves v at
    // Middle.
    TextAlignment a;
    std::string s(words);
    for (char& c : s)
        c = (c == '-' || c == '_') ? ' ' : static_cast<char>(std::tolower(c));
    std::istringstream in(s);
    std::string w;
    bool any = false;
    while (in >> w) {
        any = true;
        if (w == "left") {
            a.h = HAlign::Left;
        } else if (w == "right") {
            a.h = HAlign::Right;
        } else if (w == "centre" || w == "center") {
            a.h = HAlign::Centre;
        } else if (w == "top" || w == "upper") {
            a.v = VAlign::Top;
        } else if (w == "bottom" || w == "lower") {
            a.v = VAlign::Bottom;
        } else if (w == "middle") {
            a.v = VAlign::Middle;
        } else {
            return std::nullopt;
        }
    }
    if (!any)
        return std::nullopt;
    return a;
}

std::vector<TextRun> TextLabel::Runs() const {
    return ParseRichText(text, TextStyle{bold, color, fontSize}, richText);
}

Texture* TextLabel::Raster(int pixelWidth, int pixelHeight, float scale) {
    if (pixelWidth <= 0 || pixelHeight <= 0 || text.empty())
        return nullptr;
    RasterKey key{pixelWidth, pixelHeight, scale,       text, fontSize, color,
                  alignment,  wrap,        shrinkToFit, bold, richText};
    // A drawing that gave no texture is remembered too, so text without a usable font is not laid
    // out again on each call.
    if (cache_.key == key)
        return cache_.empty ? nullptr : cache_.texture.Get();
    // Drop clears the key as well, so it must run before the new key is stored.
    cache_.Drop();
    cache_.key = std::move(key);
    TextLayoutBox box{pixelWidth, pixelHeight, scale, alignment, wrap, shrinkToFit};
    Texture* made = RasteriseText(Runs(), box);
    cache_.texture = Handle<Texture>(made);
    cache_.empty = made == nullptr;
    return made;
}

void TextLabel::OnDestroy() {
    cache_.Drop();
}

TextLabel::Cache::~Cache() {
    Drop();
}

void TextLabel::Cache::Drop() {
    if (Texture* t = texture.Get())
        t->Destroy();
    // Clearing the handle lets Drop run twice, from OnDestroy and then from ~Cache, without
    // destroying the texture again.
    texture.Reset();
    key.reset();
    empty = false;
}

namespace {
const Registrar<TextLabel> kReg("TextLabel", [](auto& t) {
    t.Field("text", &TextLabel::text)
        .Field("fontSize", &TextLabel::fontSize)
        .Field("color", &TextLabel::color)
        .Field("wrap", &TextLabel::wrap)
        .Field("shrinkToFit", &TextLabel::shrinkToFit)
        .Field("bold", &TextLabel::bold)
        .Field("richText", &TextLabel::richText)
        .Field("hitTarget", &TextLabel::hitTarget)
        .Setter("alignment", [](TextLabel& l, const nlohmann::json& j, const SceneContext&) {
            const auto a = ParseTextAlignment(j.get<std::string>());
            if (!a) {
                Log::Warning("TextLabel: unknown alignment " + j.dump() + " on " +
                             l.Object().Path() + "; keeping middle centre");
                return;
            }
            l.alignment = *a;
        });
});
}  // namespace

}  // namespace engine
