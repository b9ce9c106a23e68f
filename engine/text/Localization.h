#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"

namespace engine {

// One language the string tables are written in.
struct LocaleInfo {
    std::string code;     // "en": also the suffix of the table files, "UI_Text.en.json"
    std::string name;     // "English"
    std::string icuName;  // the ICU locale whose casing rules apply
};

// The string tables, the available locales and the process-wide selected locale.
//
// A table is a set of files <assetsRoot>/Localization/<table>.<code>.json, one per locale, each a
// flat JSON object of key -> text, read once on the table's first lookup. A lookup falls back
// from the selected locale to English (index 0); a key missing everywhere answers a visible
// marker, "#missing:<key>#", so the gap shows on screen instead of an empty label.
class Localization : public Module {
public:
    explicit Localization(Application& app);

    const std::vector<LocaleInfo>& AvailableLocales() const { return locales_; }
    int SelectedIndex() const { return selected_; }
    const LocaleInfo& SelectedLocale() const { return locales_[selected_]; }
    // An index outside the available locales is logged and keeps the current locale.
    void SelectLocale(int index);
    // Counts selection changes, so labels that show a key can tell when to look it up again.
    std::uint64_t SelectionRevision() const { return revision_; }

    // The text of `key` in `table` for the selected locale, with the fallback described above.
    std::string Get(const std::string& table, const std::string& key);

    static std::string MissingMarker(const std::string& key) { return "#missing:" + key + "#"; }

private:
    using Texts = std::map<std::string, std::string>;
    // One table: its texts per locale, in the order of `locales_`.
    using Table = std::vector<Texts>;

    const Table& LoadTable(const std::string& table);
    Texts ReadFile(const std::string& table, const LocaleInfo& locale) const;

    std::filesystem::path folder_;
    std::vector<LocaleInfo> locales_;
    int selected_ = 0;
    std::uint64_t revision_ = 0;
    std::map<std::string, Table> tables_;
    std::set<std::pair<std::string, std::string>> reportedMissing_;
};

}  // namespace engine
