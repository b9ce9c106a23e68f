#pragma once

#include <cstdint>
#include <string>

#include "Paint.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;

namespace catalogue {

// Title lettering shaped by Pango from one font file, Latin and Cyrillic alike. The font is
// the only one its private fontconfig set knows, with hinting off, so the same file gives the
// same pixels on every machine, whatever fonts and caches the system has.
class Lettering {
public:
    explicit Lettering(const std::string& fontFile);
    ~Lettering();
    Lettering(const Lettering&) = delete;
    Lettering& operator=(const Lettering&) = delete;

    bool Ok() const { return context_ != nullptr; }
    // The text in centred lines no wider than maxWidth, at most maxLines of them and no taller
    // than maxHeight, at the largest size that fits: `fill` letters outlined in dark ink on a
    // transparent surface.
    Surface Title(const std::string& text, int maxWidth, int maxHeight, int maxLines,
                  std::uint32_t fill) const;

private:
    PangoFontMap* map_ = nullptr;
    PangoContext* context_ = nullptr;
    std::string family_;
};

}  // namespace catalogue
