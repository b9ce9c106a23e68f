/*
 * Lays styled runs out in a pixel box and draws them into a texture with SDL_ttf. MeasureAndLayOut
 * splits the runs into pieces, gives each a font from FontLibrary and a width, and has LayOut
 * break them into lines; FittedScale repeats that at falling scales until Fits agrees.
 * RasteriseText then places the lines by the alignment and blends each word into a pixel buffer
 * through Compose. Pieces point at the styles inside the runs, so the runs must outlive them.
 */
#include "engine/ui/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/TextureStore.h"
#include "engine/ui/TextLabel.h"

namespace engine {

FontLibrary::FontLibrary(Application& app) : app_(app) {
    if (TTF_Init() != 0) {
        Log::Error(std::string("FontLibrary: the font engine cannot start: ") + TTF_GetError());
        return;
    }
    ready_ = true;
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed before TTF_Quit shuts the library down, and TTF_Quit is called just
    // when TTF_Init succeeded.
    for (auto& [key, font] : fonts_) {
        if (font)
            TTF_CloseFont(font);
    }
    if (ready_)
        TTF_Quit();
}

TTF_Font* FontLibrary::Get(bool bold, int pixelSize) {
    if (!ready_ || failed_[bold ? 1 : 0])
        return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 1000);
    auto [it, added] = fonts_.try_emplace({bold, pixelSize}, nullptr);
    if (!added)
        return it->second;
    const auto path =
        app_.Options().assetsRoot / "Fonts" / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    it->second = TTF_OpenFont(path.string().c_str(), pixelSize);
    if (!it->second) {
        Log::Error("FontLibrary: cannot open the font " + path.string() + ": " + TTF_GetError() +
                   "; labels in this style draw nothing");
        // The flag covers the whole weight, whatever the size: after one failure Get returns null
        // for it without trying the file again, which also keeps the error to one log line. The
        // null entry just added is erased, so the map holds open fonts alone.
        failed_[bold ? 1 : 0] = true;
        fonts_.erase(it);
        return nullptr;
    }
    return it->second;
}

namespace {

enum class PieceKind { Word, Space, Break };

// A piece of one run: a word, the spaces between words, or a line break.
struct Piece {
    PieceKind kind;
    std::string text;
    const TextStyle* style;
    TTF_Font* font = nullptr;
    int width = 0;
    int x = 0;  // placed position in its line
};

struct Line {
    std::vector<Piece> pieces;
    int width = 0;
    int ascent = 0;
    int height = 0;
};

// Cuts at line breaks and at the borders between spaces and anything else, so "ab  cd\n" gives the
// word "ab", one piece of two spaces, the word "cd" and a break. Just ' ' counts as a space; a tab
// stays within its word. A word whose style changes midway becomes several adjacent Word pieces.
std::vector<Piece> Split(const std::vector<TextRun>& runs) {
    std::vector<Piece> out;
    for (const auto& run : runs) {
        std::size_t i = 0;
        const std::string& s = run.text;
        while (i < s.size()) {
            if (s[i] == '\n') {
                out.push_back({PieceKind::Break, "", &run.style});
                ++i;
                continue;
            }
            const bool space = s[i] == ' ';
            std::size_t j = i;
            while (j < s.size() && s[j] != '\n' && (s[j] == ' ') == space)
                ++j;
            out.push_back(
                {space ? PieceKind::Space : PieceKind::Word, s.substr(i, j - i), &run.style});
            i = j;
        }
    }
    return out;
}

int PixelSize(const TextStyle& style, float scale) {
    // At least 1 pixel: a size of 36 at scale 0.01 is 0.36, which rounds to 0.
    return std::max(1, static_cast<int>(std::lround(style.size * scale)));
}

// Breaks the pieces into lines; a word wider than the box gets a line of its own.
std::vector<Line> LayOut(std::vector<Piece>& pieces, const TextLayoutBox& box, int emptyLineFont) {
    // One line exists from the start and each break opens another, so text that ends in a break
    // has an empty last line.
    std::vector<Line> lines(1);
    std::size_t i = 0;
    auto finishLine = [&] { lines.emplace_back(); };
    while (i < pieces.size()) {
        Piece& p = pieces[i];
        if (p.kind == PieceKind::Break) {
            if (lines.back().height == 0 && p.font) {
                lines.back().height = TTF_FontLineSkip(p.font);
                lines.back().ascent = TTF_FontAscent(p.font);
            }
            finishLine();
            ++i;
            continue;
        }
        // A word is the pieces up to the next space or break (styles may change inside it).
        std::size_t end = i + 1;
        if (p.kind == PieceKind::Word) {
            while (end < pieces.size() && pieces[end].kind == PieceKind::Word)
                ++end;
        }
        int width = 0;
        for (std::size_t k = i; k < end; ++k)
            width += pieces[k].width;
        Line* line = &lines.back();
        // In a box 100 wide, take a line of 60 that ends in a space of 5, and a word of 50. 110 is
        // over 100, so the space goes, the line ends at 55 and the word opens the next line. A
        // line without pieces accepts its word whatever the width, so an over-wide word puts no
        // blank line before itself.
        if (p.kind == PieceKind::Word && box.wrap && !line->pieces.empty() &&
            line->width + width > box.width) {
            // Trailing spaces do not count on the broken line.
            while (!line->pieces.empty() && line->pieces.back().kind == PieceKind::Space) {
                line->width -= line->pieces.back().width;
                line->pieces.pop_back();
            }
            finishLine();
            line = &lines.back();
        }
        if (p.kind == PieceKind::Space && box.wrap && line->pieces.empty() && lines.size() > 1) {
            ++i;  // a wrapped line does not start with spaces
            continue;
        }
        for (std::size_t k = i; k < end; ++k) {
            Piece& q = pieces[k];
            q.x = line->width;
            line->width += q.width;
            if (q.font) {
                line->ascent = std::max(line->ascent, TTF_FontAscent(q.font));
                line->height = std::max(line->height, TTF_FontLineSkip(q.font));
            }
            line->pieces.push_back(q);
        }
        i = end;
    }
    for (auto& l : lines) {
        if (l.height == 0)
            l.height = emptyLineFont;
    }
    return lines;
}

// Draws `surface` (32-bit RGBA) over `pixels` at (x, y) from the top left of a box of `w` x `h`,
// whose rows are stored bottom first.
void Compose(std::vector<Color32>& pixels, int w, int h, SDL_Surface* surface, int x, int y,
             const Color& color) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba)
        return;
    SDL_LockSurface(rgba);
    const auto* base = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int sy = 0; sy < rgba->h; ++sy) {
        const int ty = y + sy;
        if (ty < 0 || ty >= h)
            continue;
        const auto* row = base + static_cast<std::ptrdiff_t>(sy) * rgba->pitch;
        for (int sx = 0; sx < rgba->w; ++sx) {
            const int tx = x + sx;
            if (tx < 0 || tx >= w)
                continue;
            const float a = row[sx * 4 + 3] / 255.0f * std::clamp(color.a, 0.0f, 1.0f);
            if (a <= 0)
                continue;
            // The buffer's last row is the top of the picture: in a box 50 high, ty 0 writes row
            // 49.
            Color32& dst = pixels[static_cast<std::size_t>(h - 1 - ty) * w + tx];
            const float da = dst.a / 255.0f;
            // Source-over blending with colours that are not premultiplied: 200 at alpha 0.5 over
            // an opaque 100 gives outA 1 and 200 * 0.5 + 100 * 0.5 = 150. outA is at least a,
            // which is above zero here, so mix never divides by zero.
            const float outA = a + da * (1 - a);
            auto mix = [&](std::uint8_t src, std::uint8_t d) {
                const float v = (src * a + d * da * (1 - a)) / outA;
                return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
            };
            dst = {mix(row[sx * 4], dst.r), mix(row[sx * 4 + 1], dst.g),
                   mix(row[sx * 4 + 2], dst.b), static_cast<std::uint8_t>(std::lround(outA * 255))};
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

}  // namespace

namespace {

// The pieces measured and broken into lines for text drawn at `scale` pixels per canvas unit;
// false when no font serves any piece.
bool MeasureAndLayOut(const std::vector<TextRun>& runs, const TextLayoutBox& box, float scale,
                      std::vector<Piece>& pieces, std::vector<Line>& lines) {
    auto& fonts = Application::Current().Get<FontLibrary>();
    pieces = Split(runs);
    bool anyFont = false;
    for (auto& p : pieces) {
        p.font = fonts.Get(p.style->bold, PixelSize(*p.style, scale));
        anyFont = anyFont || p.font;
        if (p.font && !p.text.empty())
            TTF_SizeUTF8(p.font, p.text.c_str(), &p.width, nullptr);
    }
    // Without runs there are no pieces either, so this return also guards runs.front() below.
    if (!anyFont)
        return false;
    TTF_Font* baseFont = fonts.Get(runs.front().style.bold, PixelSize(runs.front().style, scale));
    lines = LayOut(pieces, box, baseFont ? TTF_FontLineSkip(baseFont) : 0);
    return true;
}

bool Fits(const std::vector<Line>& lines, const TextLayoutBox& box) {
    int total = 0;
    for (const auto& l : lines) {
        if (l.width > box.width)
            return false;
        total += l.height;
    }
    return total <= box.height;
}

}  // namespace

// Tries the factors 1, 0.9, 0.81 and so on; the fourteenth, about 0.254, is the last one above
// kMinShrink. When even that does not fit, its scale is returned and drawing cuts off the
// overflow. The layout is redone at each step because the line breaks depend on the word widths.
float FittedScale(const std::vector<TextRun>& runs, const TextLayoutBox& box) {
    std::vector<Piece> pieces;
    std::vector<Line> lines;
    float scale = box.scale;
    // Each step is 10% smaller, down to a quarter of the size asked for.
    for (float factor = 1; factor >= kMinShrink; factor *= 0.9f) {
        scale = box.scale * factor;
        if (!MeasureAndLayOut(runs, box, scale, pieces, lines) || Fits(lines, box))
            break;
    }
    return scale;
}

Texture* RasteriseText(const std::vector<TextRun>& runs, const TextLayoutBox& box) {
    if (box.width <= 0 || box.height <= 0 || runs.empty())
        return nullptr;
    const float scale = box.shrinkToFit ? FittedScale(runs, box) : box.scale;
    std::vector<Piece> pieces;
    std::vector<Line> lines;
    if (!MeasureAndLayOut(runs, box, scale, pieces, lines))
        return nullptr;

    int total = 0;
    for (const auto& l : lines)
        total += l.height;
    int y = 0;
    if (box.alignment.v == VAlign::Middle)
        y = (box.height - total) / 2;
    if (box.alignment.v == VAlign::Bottom)
        y = box.height - total;

    std::vector<Color32> pixels(static_cast<std::size_t>(box.width) * box.height,
                                Color32{0, 0, 0, 0});
    bool drew = false;
    for (const auto& line : lines) {
        int x = 0;
        if (box.alignment.h == HAlign::Centre)
            x = (box.width - line.width) / 2;
        if (box.alignment.h == HAlign::Right)
            x = box.width - line.width;
        for (const auto& p : line.pieces) {
            if (p.kind != PieceKind::Word || !p.font)
                continue;
            const Color& c = p.style->color;
            // Rendered opaque, because Compose applies the alpha of c itself.
            const SDL_Color fg{ToColor32(c).r, ToColor32(c).g, ToColor32(c).b, 255};
            SDL_Surface* s = TTF_RenderUTF8_Blended(p.font, p.text.c_str(), fg);
            if (!s)
                continue;
            // Puts all words of a line on one baseline: with a line ascent of 30, a font whose
            // ascent is 20 starts 10 pixels lower.
            Compose(pixels, box.width, box.height, s, x + p.x,
                    y + line.ascent - TTF_FontAscent(p.font), c);
            SDL_FreeSurface(s);
            drew = true;
        }
        y += line.height;
    }
    // Text of spaces or breaks alone ends here, before a texture is created.
    if (!drew)
        return nullptr;
    Texture& t = NewTexture(box.width, box.height, Color32{0, 0, 0, 0});
    t.Reset(box.width, box.height, std::move(pixels));
    t.Apply();
    return &t;
}

// Rounds the size through PixelSize as drawing does, so the width matches text drawn at the same
// scale; shrinking to fit is not considered.
float MeasureTextWidth(std::string_view utf8, const TextStyle& style, float scale) {
    if (utf8.empty())
        return 0;
    TTF_Font* font =
        Application::Current().Get<FontLibrary>().Get(style.bold, PixelSize(style, scale));
    if (!font)
        return 0;
    int w = 0;
    TTF_SizeUTF8(font, std::string(utf8).c_str(), &w, nullptr);
    return static_cast<float>(w);
}

}  // namespace engine
