#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace engine {

// Fills the text label on its object with the text of `key` in the string table `table` for
// the selected locale, and again whenever another locale is selected (checked once a frame), so
// fixed captions such as a button's follow the language without a script.
//
// Scene file: {"type": "LocalizedLabel", "key": "play", "table": "UI_Text"}
class LocalizedLabel : public Copyable<LocalizedLabel> {
public:
    std::string table = "UI_Text";
    std::string key;

    void OnCreate() override { Refresh(); }
    void OnUpdate() override;

    // Looks the text up now and puts it on the label.
    void Refresh();

private:
    std::optional<std::uint64_t> shownRevision_;
};

}  // namespace engine
