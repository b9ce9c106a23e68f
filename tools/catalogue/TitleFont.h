#pragma once

#include <map>
#include <string>
#include <vector>

#include "Canvas.h"

typedef struct _TTF_Font TTF_Font;

namespace catalogue {

// Title lettering for posters, rendered with a font that covers Latin and Cyrillic.
class TitleFont {
public:
    explicit TitleFont(std::string file);
    ~TitleFont();
    TitleFont(const TitleFont&) = delete;
    TitleFont& operator=(const TitleFont&) = delete;

    bool Ok() const { return ok_; }
    // The title broken into lines no wider than `maxWidth`, at the largest size that needs at
    // most `maxLines` lines.
    std::vector<Mask> Layout(const std::string& title, int maxWidth, int maxLines);

private:
    TTF_Font* AtSize(int size);
    std::vector<std::string> Wrap(TTF_Font* font, const std::string& text, int maxWidth);
    Mask Render(TTF_Font* font, const std::string& line);

    std::string file_;
    bool ok_ = false;
    std::map<int, TTF_Font*> sizes_;
};

}  // namespace catalogue
