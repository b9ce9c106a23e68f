#include "MainUIScript.h"

#include <string>

#include "Ads.h"
#include "UiLookup.h"
#include "Utils.h"
#include "UtilsValues.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "engine/files/PackagedFiles.h"
#include "engine/platform/AndroidRuntime.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiQuery.h"

namespace {

constexpr const char* kScript = "MainUIScript";

std::string Text(const char* key) {
    return engine::Application::Current().Get<engine::Localization>().Get("UI_Text", key);
}

}  // namespace

struct MainUIScriptRegistration {
    static void Describe(engine::ComponentRegistry::Builder<MainUIScript>& t) {
        t.Method("StartGame", &MainUIScript::StartGame)
            .Method("Leaderboard", &MainUIScript::Leaderboard)
            .Method("Settings", &MainUIScript::Settings)
            .Method("ExitGame", &MainUIScript::ExitGame)
            .Method("ChangeTitleColor", &MainUIScript::ChangeTitleColor);
    }
};

namespace {
const engine::Registrar<MainUIScript> reg("MainUIScript", MainUIScriptRegistration::Describe);
}  // namespace

void MainUIScript::OnCreate() {
    engine::Application::Current().GetTime().SetTargetFrameRate(60);
    // Keeps the service player name in step with the stored user; it logs its own failures
    // and the menu needs nothing from it.
    engine::Detach(Utils::InitializeServices());
}

void MainUIScript::OnStart() {
    auto& app = engine::Application::Current();
    // The quiz's end menu leaves game time stopped.
    app.GetTime().SetTimeScale(1);
    Ads::Show();
    app.Get<engine::Localization>().SelectLocale(UtilsValues::GetLocalization());
    engine::AudioListener::Current().SetPaused(UtilsValues::GetSound() == 0);
    ShowGreeting();
    ShowScores();

    titleText = engine::Handle<engine::SceneObject>(UiLookup::Object(kScript, "TitleText"));
    UiLookup::LabelOf(kScript, titleText.Get());  // a title without a label is said once, here
    selectedColors = UtilsValues::GetSelectedColors();
    InvokeRepeating("ChangeTitleColor", 0, 2);
}

void MainUIScript::ShowGreeting() {
    std::string user = UtilsValues::GetUser();
    if (user.empty())
        user = Text("film.buff");
    if (engine::TextLabel* label = UiLookup::Label(kScript, "UsernameText"))
        label->text = Text("hello") + ", " + user + "\n";
}

void MainUIScript::ShowScores() {
    // Both are read before any test: the first opening on a new day stores today's best as 0.
    const int highScore = UtilsValues::GetHighScore();
    const int highScoreDay = UtilsValues::GetHighScoreDay();
    std::string scoreText;
    if (highScore >= 1) {
        scoreText = Text("highest.score") + ": " + std::to_string(highScore) + "\n" +
                    Text("todays.highest.score") + ": " + std::to_string(highScoreDay);
    }
    engine::SceneObject* box = UiLookup::Object(kScript, "ImageScore");
    if (!box)
        return;
    if (scoreText.empty()) {
        box->SetActive(false);
        return;
    }
    box->SetActive(true);
    if (engine::TextLabel* label = UiLookup::Label(kScript, "HighScoreText"))
        label->text = scoreText;
}

void MainUIScript::ChangeTitleColor() {
    const int k = random->Next(static_cast<int>(selectedColors.size()));
    if (selectedColors.empty())
        return;
    // Looked up at every call: the label may have come or gone since.
    engine::TextLabel* label = engine::FirstTextLabel(titleText.Get());
    if (!label)
        return;  // said once when the menu opened
    const engine::Color32 c = selectedColors[k];
    label->color = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

void MainUIScript::StartGame() {
    engine::Application::Current().Scenes().Load("GameScene");
}

void MainUIScript::Leaderboard() {
    engine::Application::Current().Scenes().Load("LeaderboardScene");
}

void MainUIScript::Settings() {
    engine::Application::Current().Scenes().Load("SettingsScene");
}

void MainUIScript::ExitGame() {
    auto& app = engine::Application::Current();
    if (app.Get<engine::PackagedFiles>().CurrentPlatform() == engine::Platform::Android) {
        // The task goes to the background and keeps its state; the phone's own way to leave.
        app.Get<engine::AndroidRuntime>().MoveTaskToBack(true);
        return;
    }
    app.Quit();
}
