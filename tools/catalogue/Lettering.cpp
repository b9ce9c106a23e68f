/*
 * Loads one font file into a private Pango font map and renders titles with it as outlined,
 * shadowed letters on their own surface. The constructor either sets up map, context and family
 * name together or leaves the context null, which Ok reports and Title checks first. Title then
 * searches for a font size, measures the layout and paints it. It updates the shared context even
 * though it is const, so one object must not serve two threads at once.
 */
#include "Lettering.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cmath>

namespace catalogue {

// A file that can't be added, or that yields no font or family name, ends the setup early with the
// context still null.
Lettering::Lettering(const std::string& fontFile) {
    FcConfig* config = FcConfigCreate();
    const auto* file = reinterpret_cast<const FcChar8*>(fontFile.c_str());
    FcChar8* family = nullptr;
    FcFontSet* fonts = nullptr;
    if (!FcConfigAppFontAddFile(config, file) ||
        !(fonts = FcConfigGetFonts(config, FcSetApplication)) || fonts->nfont < 1 ||
        FcPatternGetString(fonts->fonts[0], FC_FAMILY, 0, &family) != FcResultMatch) {
        FcConfigDestroy(config);
        return;
    }
    // The name belongs to the font pattern inside the config, so it is copied before the config is
    // released.
    family_ = reinterpret_cast<const char*>(family);
    map_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map_), config);
    FcConfigDestroy(config);  // the font map holds its own reference
    context_ = pango_font_map_create_context(map_);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(context_, 96);
    pango_context_set_round_glyph_positions(context_, FALSE);
}

Lettering::~Lettering() {
    if (context_)
        g_object_unref(context_);
    if (map_)
        g_object_unref(map_);
}

Surface Lettering::Title(const std::string& text, int maxWidth, int maxHeight, int maxLines,
                         std::uint32_t fill) const {
    if (!Ok())
        return nullptr;
    PangoLayout* layout = pango_layout_new(context_);
    pango_layout_set_text(layout, text.c_str(), -1);
    pango_layout_set_width(layout, maxWidth * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_spacing(layout, 0);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, family_.c_str());
    int size = 72;
    PangoRectangle ink{}, logical{};
    // Tries sizes from 72 downwards in steps of 2 and stops at the first that passes all the
    // checks. The size is absolute, in pixels, so the resolution set on the context doesn't alter
    // it.
    for (; size > 12; size -= 2) {
        pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_layout_get_pixel_extents(layout, &ink, &logical);
        // A word wider than the line would be broken inside: take a smaller size then.
        int widest = 0;
        for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
            PangoRectangle lineInk{}, lineLogical{};
            pango_layout_line_get_pixel_extents(static_cast<PangoLayoutLine*>(l->data), &lineInk,
                                                &lineLogical);
            widest = std::max(widest, lineLogical.width);
        }
        bool wordBroken = false;
        for (GSList* l = pango_layout_get_lines_readonly(layout); l && l->next; l = l->next) {
            const auto* line = static_cast<PangoLayoutLine*>(l->data);
            const int end = line->start_index + line->length;
            // A line's end is a byte offset into the text, and a break is good if a space stands
            // on either side of it. In "Amber Comet" cut after "Amber ", the end is 6 and byte 5
            // is a space. Comparing bytes works for Cyrillic too, as no byte of a multi-byte UTF-8
            // character equals a space.
            wordBroken |= end > 0 && end < static_cast<int>(text.size()) && text[end - 1] != ' ' &&
                          text[end] != ' ';
        }
        if (pango_layout_get_line_count(layout) <= maxLines && logical.height <= maxHeight &&
            widest <= maxWidth && !wordBroken) {
            break;
        }
    }
    pango_font_description_free(font);
    // Leaves room for outline and shadow. At size 72 the pad is 9 + 4 = 13, while the shadow
    // reaches about 9.4 below the letters: 4.3 of offset and 5 of half its stroke.
    const int pad = static_cast<int>(std::ceil(size * 0.12)) + 4;
    const int width = logical.width + 2 * pad, height = logical.height + 2 * pad;
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cr = cairo_create(surface.get());
    pango_cairo_update_context(cr, context_);
    pango_layout_context_changed(layout);
    // Centred text starts somewhere inside the layout's full width, so its own offset is taken off
    // to bring it to the pad.
    cairo_translate(cr, pad - logical.x, pad - logical.y);
    // A soft drop shadow, then the dark outline, then the letters.
    cairo_save(cr);
    cairo_translate(cr, size * 0.05, size * 0.06);
    pango_cairo_layout_path(cr, layout);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_set_line_width(cr, size * 0.14);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    pango_cairo_layout_path(cr, layout);
    paint::SetColor(cr, paint::kInk);
    cairo_set_line_width(cr, size * 0.12);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The path is kept for the fill, which then covers the inner half of the stroke. At size 72
    // the outline is 8.6 wide and about 4.3 of it stays visible.
    cairo_stroke_preserve(cr);
    paint::SetColor(cr, fill);
    cairo_fill(cr);
    cairo_destroy(cr);
    g_object_unref(layout);
    cairo_surface_flush(surface.get());
    return surface;
}

}  // namespace catalogue
