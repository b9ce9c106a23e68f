/*
 * Makes the script's light field and button methods available to scene data by name, sets the
 * frame rate on creation and the light's intensity on start, and sends the three buttons through
 * one scene-loading helper.
 */
#include "GameUIScript.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/files/PackagedFiles.h"
#include "engine/scenefile/ComponentRegistry.h"

namespace {

// These strings are what the scene file binds to, so renaming one here means changing the scene
// too.
const engine::Registrar<GameUIScript> kRegistered("GameUIScript", [](auto& t) {
    t.Field("directionalLightFront", &GameUIScript::directionalLightFront)
        .Method("Leaderboard", &GameUIScript::Leaderboard)
        .Method("MainMenuButton", &GameUIScript::MainMenuButton)
        .Method("RestartButton", &GameUIScript::RestartButton);
});

void Load(const char* scene) {
    engine::Application::Current().Scenes().Load(scene);
}

}  // namespace

void GameUIScript::OnCreate() {
    engine::Application::Current().GetTime().SetTargetFrameRate(kTargetFrameRate);
}

void GameUIScript::OnStart() {
    // An unset light costs only the intensity adjustment; the frame rate is set separately in
    // OnCreate.
    if (!directionalLightFront) {
        engine::Log::Error("GameUIScript: directionalLightFront is not set");
        return;
    }
    const bool android =
        engine::Application::Current().Get<engine::PackagedFiles>().CurrentPlatform() ==
        engine::Platform::Android;
    // Overwrites whatever intensity the light had: 1.2 on Android, 3.7 on every other platform.
    directionalLightFront->intensity = android ? kLightIntensityAndroid : kLightIntensity;
}

void GameUIScript::Leaderboard() {
    Load("LeaderboardScene");
}

void GameUIScript::MainMenuButton() {
    Load("MainScene");
}

void GameUIScript::RestartButton() {
    Load("GameScene");
}
