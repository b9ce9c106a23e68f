#pragma once

#include <optional>
#include <string>
#include <vector>

#include "FilmOtion.h"
#include "engine/core/Component.h"
#include "engine/core/LiveObject.h"
#include "engine/core/Math.h"
#include "engine/core/ProcessValue.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

// The option picked in the current turn.
struct Answer {
    int number = 0;       // the index of the chosen option and of its button
    bool isTrue = false;  // the chosen option is the correct one
};

// The script of the game scene, on the stand: one game from the scene's opening to its end
// menu. A turn drops the frame cube, shows four titles and a countdown when it lands, drops the
// chosen poster, gives the verdict at the poster's first touch, and clears the stand in a timed
// sequence that leads to the next film, the break menu or the end menu.
class GameScript : public engine::Script {
public:
    // Filled in the scene file.
    std::vector<engine::Handle<engine::CanvasGroup>> buttonGroups;  // fade with the buttons
    engine::Handle<engine::Button> myButton1;
    engine::Handle<engine::Button> myButton2;
    engine::Handle<engine::Button> myButton3;
    engine::Handle<engine::Button> myButton4;
    engine::Handle<engine::TextLabel> textTimer;
    engine::Handle<engine::Image> imageScore;
    engine::Handle<engine::Button> buttonBack;
    engine::Handle<engine::Button> buttonContinue;
    engine::Handle<engine::TextLabel> textBreakSeconds;
    engine::Handle<engine::SceneObject> mainCanvas;
    engine::Handle<engine::SceneObject> menuCanvas;
    engine::Handle<engine::SceneObject> breakMenuCanvas;

    // True from the opening of an end or break menu until the next film starts, across scene
    // changes too; false when the process starts.
    static engine::ProcessValue<bool> menuMode;

    // Stores the score locally and submits every board whose stored best it improved: the
    // day's board first, then the all-time board. Holds nothing of the scene, so it may finish
    // after the scene has gone; callers leave it to run.
    static engine::Task<> SaveScore(int score);

    void FadeInAll();
    void FadeOutAll();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnTouchStarted(const engine::Touch& touch) override;
    // The pictures of the cubes go with the scene, or every game would leave its last ones
    // behind in the application's texture store.
    void OnDestroy() override;

    static constexpr engine::Color kYellow{1, 0.92156863f, 0.015686275f, 1};
    static constexpr engine::Color kBlack{0, 0, 0, 1};
    static constexpr engine::Color kDarkGreen{0, 0.39215687f, 0, 1};
    static constexpr engine::Color kRed{1, 0, 0, 1};
    static constexpr engine::Color kGreen{0, 1, 0, 1};

private:
    // Tests reach the private steps of a turn through this peer.
    friend class GameScriptTestPeer;

    static constexpr int TIMER_VAL = 15;
    static constexpr int TIMER_BREAK_VAL = 10;

    // ---- turn loop ----
    void NextFilm();
    // Draws the turn's film and its options from the list the score selects and strikes the
    // frame from the lists; answers the frame's path, none when no frame is left.
    std::optional<std::string> DrawFilm();
    bool UsesPopularList() const;
    void HandleButtonClick(int number);
    void HandleCubeCollision(const engine::Touch& collision);
    void ShowButtons(bool show);
    void EnableButtons(bool interactable);
    void ResetButtonsColor();
    void SelectButtonColor(int index, const engine::Color& buttonColor);
    void SetButtonsColor(bool useAnswer);
    engine::Sequence FadeCanvasGroup(engine::Handle<engine::CanvasGroup> cg, float start,
                                     float end);
    void UpdateScoreLabel();
    engine::Button* AnswerButton(int index) const;
    static engine::TextLabel* ButtonLabel(engine::Button* button);
    // The poster's picture with a border; a blank card of a poster's size when it cannot be read.
    static engine::Handle<engine::Texture> PosterTexture(const std::string& posterUrl,
                                                         const engine::Color& borderColor);
    int RightOptionIndex() const;

    // Puts `newTexture` on the cube and keeps it in `storedTexture`, destroying the texture held
    // there before; sizes the cube to the picture and places it, unturned, above the stand: a
    // frame (`setWidth`) 6.3 wide at height 15, a poster 6.3 tall at height 16.3. Velocities
    // are left alone.
    void ApplyTextureToCube(engine::SceneObject& targetCube,
                            engine::Handle<engine::Texture>& storedTexture,
                            engine::Handle<engine::Texture> newTexture, bool setWidth);

    // ---- timed sequences and menus ----
    engine::Sequence StartCountdown();
    engine::Sequence WaitToPushCubes();
    engine::Sequence WaitToPushCubesWrongAnswer();
    engine::Sequence StartBreakCountdown();
    void OpenGameMenu(engine::SceneObject* canvas, engine::SceneObject* canvasMenu, int score,
                      const std::string& title);
    void OpenBreakMenu(engine::SceneObject* canvasMenu, int score);
    void HandleButtonBackClick();
    void HandleButtonBreakContinueClick();
    // The end menu when the game cannot go on for want of a frame.
    void EndForWantOfFrames();
    void ReportMissingFields() const;

    static std::string Text(const std::string& key);
    // The text label of the active object `name`; null, with an error, when there is none.
    static engine::TextLabel* MenuLabel(const char* name);
    static void SetObjectActive(engine::SceneObject* object, bool active);
    template <class C>
    static void SetObjectActive(const engine::Handle<C>& component, bool active) {
        if (component)
            SetObjectActive(&component->Object(), active);
    }

    engine::Handle<engine::SceneObject> _screenCube;
    engine::Handle<engine::Texture> _screenTexture;
    engine::Handle<engine::SceneObject> _posterCube;
    engine::Handle<engine::Texture> _posterTexture;
    // The right poster's picture after a wrong answer, kept only to be freed with the scene.
    engine::Handle<engine::Texture> _rightPosterTexture;
    std::vector<std::string> _allFiles;
    std::vector<std::string> _screenshotFiles;
    std::vector<std::string> _screenshotFilesAll;
    std::vector<std::string> _screenshotFilesPopular;
    std::vector<FilmOtion> _filmOptions;
    engine::Random _random;
    Answer _answer;
    bool _showButtons = false;
    bool _answerSelected = false;
    int _timer = 0;
    int _timerBreak = 0;
    int _score = 0;
    std::string scoreLocalization;
    int _framesShown = 0;  // frames dropped in this game
};
