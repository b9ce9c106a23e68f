/*
 * Finds menu objects by name and then the part wanted on them, with Object as the first step of
 * both Label and ButtonOf, so that a failed name search is logged there and its null travels on
 * without a second line.
 */
#include "UiLookup.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiQuery.h"

namespace {

void Missing(std::string_view script, std::string_view what) {
    engine::Log::Error(std::string(script) + ": " + std::string(what));
}

}  // namespace

engine::SceneObject* UiLookup::Object(std::string_view script, std::string_view name) {
    engine::SceneObject* object = engine::FindObject(name);
    if (!object)
        Missing(script, "no active object named \"" + std::string(name) + "\"");
    return object;
}

engine::TextLabel* UiLookup::LabelOf(std::string_view script, engine::SceneObject* object) {
    // Null is a normal input here, since Label passes on whatever Object answered; the test also
    // has to come before object->Name() in the message below.
    if (!object)
        return nullptr;
    engine::TextLabel* label = engine::FirstTextLabel(object);
    if (!label)
        Missing(script, "\"" + object->Name() + "\" has no text label");
    return label;
}

engine::TextLabel* UiLookup::Label(std::string_view script, std::string_view name) {
    return LabelOf(script, Object(script, name));
}

engine::Button* UiLookup::ButtonOf(std::string_view script, std::string_view name) {
    engine::SceneObject* object = Object(script, name);
    if (!object)
        return nullptr;
    auto* button = object->GetComponent<engine::Button>();
    // The object exists at this point, so this line in the log means a wrong component rather than
    // a wrong name.
    if (!button)
        Missing(script, "\"" + object->Name() + "\" has no button");
    return button;
}
