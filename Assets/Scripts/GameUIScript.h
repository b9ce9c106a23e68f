#pragma once

#include "engine/core/Component.h"
#include "engine/core/LiveObject.h"
#include "engine/render/DirectionalLight.h"

// The game scene's second script: its frame rate, the front light's strength on this platform,
// and the end menu's buttons that leave the scene. None of them touches the time scale, so a
// scene opened from the end menu starts frozen until it sets the time scale itself.
class GameUIScript : public engine::Script {
public:
    engine::Handle<engine::DirectionalLight> directionalLightFront;

    static constexpr int kTargetFrameRate = 120;
    static constexpr float kLightIntensity = 3.7f;
    static constexpr float kLightIntensityAndroid = 1.2f;

    void OnCreate() override;
    void OnStart() override;

    // Bound to the end menu's buttons in the scene file.
    void Leaderboard();
    void MainMenuButton();
    void RestartButton();
};
