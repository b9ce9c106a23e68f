#pragma once

#include "engine/core/Component.h"
#include "engine/core/ProcessValue.h"

// The script of the game scene: one game from the scene's opening to its end menu.
class GameScript : public engine::Script {
public:
    // True from the opening of an end or break menu until the next film starts, across scene
    // changes too; false when the process starts.
    static engine::ProcessValue<bool> menuMode;
};
