#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/files/PackagedFiles.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/TestApp.h"

namespace catalogue_testing {

// A fresh application whose packaged-assets folder is an empty temp folder that a test fills
// with a small catalogue.
class CatalogueFixture {
public:
    testing_support::TestApp t;
    std::filesystem::path folder = t.dir.Path() / "Films";

    CatalogueFixture() {
        std::filesystem::create_directories(folder);
        t.app.MutableOptions().filmsDir = folder;
    }

    // Writes a file at a catalogue path ("\" between parts).
    void Write(std::string catalogPath, const std::string& bytes) const {
        std::replace(catalogPath.begin(), catalogPath.end(), '\\', '/');
        const auto file = folder / catalogPath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    void WriteList(const std::vector<std::string>& lines, const std::string& ending = "\n") const {
        std::string text;
        for (const auto& line : lines)
            text += line + ending;
        Write("AllFiles.txt", text);
    }

    void UsePlatform(engine::Platform platform) {
        t.app.Get<engine::PackagedFiles>().SetPlatform(platform);
    }
    void SetLocalization(int value) {
        t.app.Get<engine::PreferenceStore>().SetInt("Localization", value);
    }
    bool Logged(const std::string& line) { return t.app.Log().Contains(line); }
    bool LoggedPrefix(const std::string& prefix) { return t.app.Log().ContainsPrefix(prefix); }
    std::size_t Count(engine::LogLevel level) { return t.app.Log().Texts(level).size(); }
};

// A generator whose draws are scripted: it answers `answers` in order (0 once they run out)
// and records the range of every draw.
class ScriptedRandom : public engine::Random {
public:
    explicit ScriptedRandom(std::vector<int> answers) : answers_(std::move(answers)) {}
    int Next(int n) override {
        ranges.push_back(n);
        return next_ < answers_.size() ? answers_[next_++] : 0;
    }
    std::vector<int> ranges;  // n of each draw, in order

private:
    std::vector<int> answers_;
    std::size_t next_ = 0;
};

}  // namespace catalogue_testing
