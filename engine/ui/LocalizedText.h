#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace engine {

// Keeps the text label on its object showing the text of `key` in the string table `table` for
// the selected locale, looked up when the object is created and again whenever the selected
// locale or the key changes (an empty key writes nothing). For the fixed words of a screen (button
// titles, headings); code that writes the label itself should not use it.
//
// Scene file: {"type": "LocalizedText", "key": "main.menu"} ("table" defaults to "UI_Text").
class LocalizedText : public Copyable<LocalizedText> {
public:
    std::string table = "UI_Text";
    std::string key;

    void OnCreate() override { Refresh(); }
    void OnUpdate() override;

private:
    void Refresh();
    std::optional<std::uint64_t> revision_;
    std::string shownKey_;
};

}  // namespace engine
