#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace engine {

// Shows a string table's text in the text label on its object, in the selected locale, and
// follows the locale when it changes. For labels that no code writes.
//
// Scene file: {"type": "LocalizedText", "table": "UI_Text", "key": "save"}
class LocalizedText : public Copyable<LocalizedText> {
public:
    std::string table = "UI_Text";
    std::string key;

    void OnStart() override;
    void OnUpdate() override;

private:
    void Refresh();
    std::uint64_t shownRevision_ = 0;
    bool shown_ = false;
};

}  // namespace engine
