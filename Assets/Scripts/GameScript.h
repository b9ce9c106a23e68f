#pragma once

#include "engine/core/Component.h"
#include "engine/core/LiveObject.h"
#include "engine/core/ProcessValue.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"

// The script of the game scene: one game from the scene's opening to its end menu.
class GameScript : public engine::Script {
public:
    // True from the opening of an end or break menu until the next film starts, across scene
    // changes too; false when the process starts.
    static engine::ProcessValue<bool> menuMode;

private:
    // Tests reach the private steps of a turn through this peer.
    friend class GameScriptTestPeer;

    // Puts `newTexture` on the cube and keeps it in `storedTexture`, destroying the texture held
    // there before; sizes the cube to the picture and places it, unturned, above the stand: a
    // frame (`setWidth`) 6.3 wide at height 15, a poster 6.3 tall at height 16.3. Velocities
    // are left alone.
    void ApplyTextureToCube(engine::SceneObject& targetCube,
                            engine::Handle<engine::Texture>& storedTexture,
                            engine::Handle<engine::Texture> newTexture, bool setWidth);
};
