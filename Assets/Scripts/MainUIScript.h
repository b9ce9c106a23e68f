#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LiveObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

// The main menu: greets the player by the stored name, shows the all-time and today's bests,
// gives the title a colour drawn at random every 2 seconds, and leads to the game, the
// leaderboard and the settings. It also starts the services start-up and asks for the banner.
// Its objects are found by name when it opens: "UsernameText", "ImageScore", "HighScoreText"
// (under the score box), "TitleText".
class MainUIScript : public engine::Script {
public:
    // The four menu buttons, bound in the scene file.
    void StartGame();
    void Leaderboard();
    void Settings();
    // Sends the application to the background on Android, and quits everywhere else.
    void ExitGame();

    void OnCreate() override;
    void OnStart() override;

private:
    friend struct MainUIScriptRegistration;  // binds the private colour change by name
    friend class MainUIScriptTestPeer;       // tests script the colour draws

    // Called by the repeating call, by name, every 2 seconds of game time.
    void ChangeTitleColor();
    void ShowGreeting();
    void ShowScores();

    engine::Handle<engine::SceneObject> titleText;
    std::vector<engine::Color32> selectedColors;
    std::unique_ptr<engine::Random> random = std::make_unique<engine::Random>();
};
