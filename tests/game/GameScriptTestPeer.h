#pragma once

#include <utility>

#include "GameScript.h"

// Reaches the private steps of GameScript for tests.
class GameScriptTestPeer {
public:
    static void ApplyTextureToCube(GameScript& script, engine::SceneObject& cube,
                                   engine::Handle<engine::Texture>& stored,
                                   engine::Handle<engine::Texture> texture, bool setWidth) {
        script.ApplyTextureToCube(cube, stored, std::move(texture), setWidth);
    }
};
