#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Application.h"

struct sqlite3;

namespace engine {

// The preference store: integers and texts under text keys, kept in an SQLite file in the user
// data folder. Writes are held in memory until Save(), which makes every write before it
// durable in one transaction; a write that was never saved may be lost when the process dies.
// An orderly end of the application saves once more.
class PreferenceStore : public Module {
public:
    explicit PreferenceStore(Application& app);  // opens <dataDir>/prefs.sqlite
    explicit PreferenceStore(const std::filesystem::path& file);
    ~PreferenceStore() override;

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key) const;             // 0 when missing
    std::string GetString(const std::string& key) const;  // empty when missing
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void Save();
    void OnShutdown() override { Save(); }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
