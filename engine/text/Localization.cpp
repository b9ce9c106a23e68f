/*
 * Answers text lookups from JSON files that are loaded on demand and cached per table. Get asks
 * LoadTable for the table, which calls ReadFile once per locale on the first request, then tries
 * the selected locale and English. All of it relies on a table's texts standing in the same order
 * as locales_, so one index serves both.
 */
#include "engine/text/Localization.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Table names become file names, so they are kept to a safe alphabet.
bool IsSafeTableName(const std::string& table) {
    if (table.empty())
        return false;
    // The unsigned type matters: std::isalnum is undefined for negative values, which bytes of
    // non-ASCII text can be as plain char. Dots and slashes are refused, so a name cannot lead out
    // of the folder.
    for (unsigned char c : table) {
        if (!(std::isalnum(c) || c == '_' || c == '-'))
            return false;
    }
    return true;
}

}  // namespace

Localization::Localization(Application& app)
    : folder_(app.Options().assetsRoot / "Localization"),
      locales_{{"en", "English", "en"}, {"ru", "Russian", "ru"}} {}

void Localization::SelectLocale(int index) {
    if (index < 0 || index >= static_cast<int>(locales_.size())) {
        Log::Warning("Localization: no locale at index " + std::to_string(index) + "; keeping " +
                     SelectedLocale().name);
        return;
    }
    // Selecting the current locale again leaves the revision alone, so labels are not looked up
    // anew for nothing.
    if (index != selected_)
        ++revision_;
    selected_ = index;
}

std::string Localization::Get(const std::string& table, const std::string& key) {
    const Table& texts = LoadTable(table);
    // With Russian selected this tries 1, then 0; with English it tries 0 twice, which is
    // harmless. A table with a refused name holds no locales, so both are skipped and the marker
    // is answered.
    for (int index : {selected_, 0}) {
        if (index >= static_cast<int>(texts.size()))
            continue;
        auto it = texts[index].find(key);
        // An empty entry is an unfinished translation: fall back as if it were missing.
        if (it != texts[index].end() && !it->second.empty())
            return it->second;
    }
    // Once per key: some screens look their texts up again every second.
    if (reportedMissing_.emplace(table, key).second) {
        Log::Warning("Localization: no text for key \"" + key + "\" in table \"" + table + "\"");
    }
    return MissingMarker(key);
}

const Localization::Table& Localization::LoadTable(const std::string& table) {
    auto it = tables_.find(table);
    if (it != tables_.end())
        return it->second;
    Table loaded;
    if (IsSafeTableName(table)) {
        // A file that cannot be read still adds an empty map, which keeps the later locales at
        // their own index.
        for (const auto& locale : locales_)
            loaded.push_back(ReadFile(table, locale));
    } else {
        Log::Error("Localization: \"" + table + "\" is not a valid string table name");
    }
    // Failed tables are cached too, so their errors are logged once and the files are not tried
    // again. Map nodes do not move, so the returned reference survives later loads.
    return tables_.emplace(table, std::move(loaded)).first->second;
}

Localization::Texts Localization::ReadFile(const std::string& table,
                                           const LocaleInfo& locale) const {
    const auto path = folder_ / (table + "." + locale.code + ".json");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Localization: cannot read " + path.string());
        return {};
    }
    // Without exceptions, bad syntax gives a discarded value, which is not an object and so ends
    // in the error below.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) {
        Log::Error("Localization: " + path.string() + " is not a JSON object of texts");
        return {};
    }
    Texts texts;
    for (const auto& [key, value] : doc.items()) {
        if (value.is_string()) {
            texts.emplace(key, value.get<std::string>());
        } else {
            Log::Warning("Localization: " + path.string() + ": the value of \"" + key +
                         "\" is not a text; skipped");
        }
    }
    return texts;
}

}  // namespace engine
