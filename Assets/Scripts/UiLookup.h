#pragma once

#include <string_view>

namespace engine {
class Button;
class SceneObject;
class TextLabel;
}  // namespace engine

// The menu screens find their objects by name when they open. A missing or inactive object is
// an error of the scene file: each lookup that fails says so in one log line, naming the
// script that asked, and answers null so the screen carries on without that part.
class UiLookup {
public:
    UiLookup() = delete;

    // The first active object with this name.
    static engine::SceneObject* Object(std::string_view script, std::string_view name);
    // The text label on that object or below it.
    static engine::TextLabel* Label(std::string_view script, std::string_view name);
    // The button on that object.
    static engine::Button* ButtonOf(std::string_view script, std::string_view name);
    // The text label on or below an object found before; logs when it has none.
    static engine::TextLabel* LabelOf(std::string_view script, engine::SceneObject* object);
};
