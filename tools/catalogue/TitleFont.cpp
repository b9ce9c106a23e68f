/*
 * Turns a title into one alpha mask per line, trying font sizes from large to small until the
 * wrapped text fits. Fonts are opened on first use and kept by size until the object is destroyed.
 */
#include "TitleFont.h"

#include <SDL_ttf.h>

#include <sstream>

namespace catalogue {

TitleFont::TitleFont(std::string file) : file_(std::move(file)) {
    // Opens a font only once the library has started; the largest layout size serves as the test
    // of the file.
    ok_ = TTF_Init() == 0 && AtSize(52) != nullptr;
}

TitleFont::~TitleFont() {
    // Fonts must be closed before the library shuts down.
    for (auto& [size, font] : sizes_) {
        if (font)
            TTF_CloseFont(font);
    }
    if (TTF_WasInit())
        TTF_Quit();
}

TTF_Font* TitleFont::AtSize(int size) {
    auto it = sizes_.find(size);
    if (it == sizes_.end())
        it = sizes_.emplace(size, TTF_OpenFont(file_.c_str(), size)).first;
    return it->second;
}

std::vector<std::string> TitleFont::Wrap(TTF_Font* font, const std::string& text, int maxWidth) {
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        const std::string joined = lines.empty() ? word : lines.back() + " " + word;
        int width = 0, height = 0;
        TTF_SizeUTF8(font, joined.c_str(), &width, &height);
        // A single word wider than the limit still gets its own line, which is why Layout measures
        // the lines again.
        if (lines.empty() || width > maxWidth) {
            lines.push_back(word);
        } else {
            lines.back() = joined;
        }
    }
    return lines;
}

Mask TitleFont::Render(TTF_Font* font, const std::string& line) {
    Mask mask;
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface)
        return mask;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!argb)
        return mask;
    mask.width = argb->w;
    mask.height = argb->h;
    mask.alpha.resize(static_cast<std::size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y) {
        // Rows are stepped by pitch, which may be larger than the width in bytes.
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            mask.alpha[static_cast<std::size_t>(y) * argb->w + x] =
                static_cast<std::uint8_t>(row[x] >> 24);
        }
    }
    SDL_FreeSurface(argb);
    return mask;
}

std::vector<Mask> TitleFont::Layout(const std::string& title, int maxWidth, int maxLines) {
    static constexpr int kSizes[] = {52, 46, 40, 34, 28};
    std::vector<std::string> lines;
    TTF_Font* font = nullptr;
    for (const int size : kSizes) {
        font = AtSize(size);
        if (!font)
            continue;
        lines = Wrap(font, title, maxWidth);
        // With three lines allowed, a title needing four at 52 and three at 46 stops at 46, if
        // each line is narrow enough. When 28 does not fit either, its lines are used as they are.
        bool fits = static_cast<int>(lines.size()) <= maxLines;
        for (const auto& line : lines) {
            int width = 0, height = 0;
            TTF_SizeUTF8(font, line.c_str(), &width, &height);
            fits = fits && width <= maxWidth;
        }
        if (fits)
            break;
    }
    std::vector<Mask> masks;
    if (!font)
        return masks;
    for (const auto& line : lines)
        masks.push_back(Render(font, line));
    return masks;
}

}  // namespace catalogue
