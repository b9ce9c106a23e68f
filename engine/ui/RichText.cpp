/*
 * Turns label markup into styled runs of text. ParseRichText scans for angle brackets and feeds
 * plain stretches and tag contents to a Parser, which keeps a list of open tags and derives the
 * current style from it. Whatever the Parser refuses as a tag is fed back as plain text, so no
 * input is lost or reported as an error.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <utility>

#include "engine/core/Hex.h"

namespace engine {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // Taking each byte as unsigned char matters, because std::tolower is undefined for negative
    // values such as UTF-8 bytes in a signed char.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view Unquote(std::string_view v) {
    // Only a matching pair is removed; a single or mismatched quote stays and makes the value fail
    // to parse later.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

std::optional<float> ParseSize(std::string_view v) {
    v = Unquote(v);
    // Accepts "40px" as 40; a bare "px" keeps its letters and fails as a number.
    if (v.size() > 2 && Lower(v.substr(v.size() - 2)) == "px")
        v.remove_suffix(2);
    float n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // The number must use up the whole value, so "40pt" fails. Writing the test as !(n > 0) also
    // rejects NaN.
    if (ec != std::errc() || end != v.data() + v.size() || !(n > 0) || n > 1000)
        return std::nullopt;
    return n;
}

enum class TagKind { Bold, Color, Size };

// One open tag and the value it sets.
struct OpenTag {
    // Decides which of the two values below counts; the other is a filler.
    TagKind kind;
    Color color;
    float size;
};

class Parser {
public:
    explicit Parser(const TextStyle& base) : base_(base), style_(base) {}

    void Text(std::string_view s) {
        if (s.empty())
            return;
        // Merging here means that "a<b></b>b" yields one run, "ab", since the style is back to the
        // base before "b" arrives.
        if (!runs_.empty() && runs_.back().style == style_) {
            runs_.back().text += s;
        } else {
            runs_.push_back({std::string(s), style_});
        }
    }

    // Applies a tag's inner text ("b", "/color", "size=40"); false: not a tag we know.
    bool Tag(std::string_view inner) {
        // Splits at the first "="; without one, the name is the whole inner text.
        const auto eq = inner.find('=');
        const std::string name = Lower(inner.substr(0, eq));
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view{} : inner.substr(eq + 1);
        const bool hasValue = eq != std::string_view::npos;
        if (name == "br" || name == "br/" || name == "br /") {
            if (hasValue)
                return false;
            Text("\n");
            return true;
        }
        if (!name.empty() && name[0] == '/') {
            if (hasValue)
                return false;
            const std::string closed = name.substr(1);
            if (closed == "b")
                return Close(TagKind::Bold);
            if (closed == "color")
                return Close(TagKind::Color);
            if (closed == "size")
                return Close(TagKind::Size);
            return false;
        }
        if (name == "b" && !hasValue) {
            Open({TagKind::Bold, {}, 0});
            return true;
        }
        if (name == "color" && hasValue) {
            const auto c = ParseTextColor(Unquote(value));
            // Refused before anything is opened, so a bad colour leaves the style alone and the
            // tag shows as text.
            if (!c)
                return false;
            Open({TagKind::Color, *c, 0});
            return true;
        }
        if (name == "size" && hasValue) {
            const auto n = ParseSize(value);
            if (!n)
                return false;
            Open({TagKind::Size, {}, *n});
            return true;
        }
        return false;
    }

    std::vector<TextRun> Take() { return std::move(runs_); }

private:
    void Open(const OpenTag& tag) {
        open_.push_back(tag);
        Restyle();
    }

    // Closes the innermost open tag of this kind; tags opened inside it stay in force, so
    // crossed tags such as <b><color=red>x</b>y</color> still close cleanly.
    bool Close(TagKind kind) {
        for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
            if (it->kind != kind)
                continue;
            // A reverse iterator's base() points one past its element, hence the step back.
            // Erasing invalidates the iterators, so the loop has to end here.
            open_.erase(std::prev(it.base()));
            Restyle();
            return true;
        }
        return false;
    }

    // Rebuilds the style from the base by applying the open tags in order, so the latest of a kind
    // wins. With sizes 40 and then 20 open the text is 20; closing the inner one brings back 40
    // without storing old styles.
    void Restyle() {
        style_ = base_;
        for (const auto& t : open_) {
            if (t.kind == TagKind::Bold)
                style_.bold = true;
            if (t.kind == TagKind::Color)
                style_.color = t.color;
            if (t.kind == TagKind::Size)
                style_.size = t.size;
        }
    }

    TextStyle base_;
    TextStyle style_;
    std::vector<OpenTag> open_;
    std::vector<TextRun> runs_;
};

}  // namespace

std::optional<Color> ParseTextColor(std::string_view value) {
    if (!value.empty() && value[0] == '#') {
        // Six or eight digits after the "#"; the short three-digit form is refused.
        if (value.size() != 7 && value.size() != 9)
            return std::nullopt;
        // Alpha keeps its 1 when only six digits are given.
        float ch[4] = {1, 1, 1, 1};
        // Each step reads one pair of digits into channel i / 2: "#FF8000" gives 1, 128 / 255
        // (about 0.5) and 0.
        for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
            const int hi = HexDigitValue(value[i + 1]);
            const int lo = HexDigitValue(value[i + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{ch[0], ch[1], ch[2], ch[3]};
    }
    static const std::pair<const char*, Color> kNamed[] = {
        {"black", {0, 0, 0, 1}},         {"white", {1, 1, 1, 1}},
        {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},
        {"lime", {0, 1, 0, 1}},          {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}},
        {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},  {"brown", {0.65f, 0.16f, 0.16f, 1}},
    };
    const std::string name = Lower(value);
    for (const auto& [n, c] : kNamed) {
        if (name == n)
            return c;
    }
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base, bool markup) {
    Parser p(base);
    if (!markup) {
        // Even "<br>" stays literal here; an empty text gives no runs at all.
        p.Text(text);
        return p.Take();
    }
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lt = text.find('<', i);
        if (lt == std::string_view::npos) {
            p.Text(text.substr(i));
            break;
        }
        p.Text(text.substr(i, lt - i));
        const auto gt = text.find('>', lt + 1);
        const auto nextLt = text.find('<', lt + 1);
        // A "<" that meets another "<" before any ">" cannot start a tag. In "a < b <b>c</b>" the
        // first one becomes text and scanning resumes right behind it, so the real tag is still
        // found.
        if (gt == std::string_view::npos || (nextLt != std::string_view::npos && nextLt < gt)) {
            // No tag here: the "<" is plain text.
            p.Text("<");
            i = lt + 1;
            continue;
        }
        const std::string_view tag = text.substr(lt, gt - lt + 1);
        // Tags never closed stay in force to the end of the text.
        if (!p.Tag(tag.substr(1, tag.size() - 2)))
            p.Text(tag);
        i = gt + 1;
    }
    return p.Take();
}

}  // namespace engine
