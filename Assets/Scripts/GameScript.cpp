/*
 * Runs the film quiz as a loop of falling cubes. NextFilm draws a frame and drops it on a cube;
 * the landing, seen by OnTouchStarted, shows the four titles and starts the countdown. A click
 * drops a poster cube, whose touch on the frame reaches HandleCubeCollision, where the answer is
 * coloured and scored. Meanwhile a timed sequence clears the cubes and goes on to NextFilm, a
 * break or the end menu. A negative _timer means that no countdown runs, and menuMode tells Ads
 * whether a loaded banner may show.
 */
#include "GameScript.h"

#include <algorithm>
#include <memory>

#include "Ads.h"
#include "CollisionBroadcaster.h"
#include "LeaderboardUIScript.h"
#include "Utils.h"
#include "UtilsCube.h"
#include "UtilsFile.h"
#include "UtilsFilm.h"
#include "UtilsValues.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureStore.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/UiQuery.h"

engine::ProcessValue<bool> GameScript::menuMode{false};

namespace {

const engine::Registrar<GameScript> kRegistered("GameScript", [](auto& t) {
    t.Field("buttonGroups", &GameScript::buttonGroups)
        .Field("myButton1", &GameScript::myButton1)
        .Field("myButton2", &GameScript::myButton2)
        .Field("myButton3", &GameScript::myButton3)
        .Field("myButton4", &GameScript::myButton4)
        .Field("textTimer", &GameScript::textTimer)
        .Field("imageScore", &GameScript::imageScore)
        .Field("buttonBack", &GameScript::buttonBack)
        .Field("buttonContinue", &GameScript::buttonContinue)
        .Field("textBreakSeconds", &GameScript::textBreakSeconds)
        .Field("mainCanvas", &GameScript::mainCanvas)
        .Field("menuCanvas", &GameScript::menuCanvas)
        .Field("breakMenuCanvas", &GameScript::breakMenuCanvas);
});

constexpr float kCubeSide = 6.3f;
constexpr float kCubeDepth = 2.5f;
constexpr engine::Vec3 kFrameDrop{0, 15, 0};
constexpr engine::Vec3 kPosterDrop{0, 16.3f, 0};
constexpr engine::Vec3 kBack{0, 0, -1};
constexpr engine::Vec3 kDown{0, -1, 0};
constexpr float kFallLimit = -10;
constexpr double kFadeSeconds = 0.5;
constexpr int kBlankPosterWidth = 600;
constexpr int kBlankPosterHeight = 900;
constexpr engine::Color32 kBlankPoster{48, 52, 68, 255};

bool Contains(const std::string& line, const std::string& part) {
    return line.find(part) != std::string::npos;
}

// Frames are told by exclusion: a catalogue line with either language mark is not one.
bool IsFrame(const std::string& line) {
    return !Contains(line, "en)") && !Contains(line, "ru)");
}

// Removes every line that contains `path`, keeping the order of the others.
void RemoveContaining(std::vector<std::string>& lines, const std::string& path) {
    // The path must not be empty, since empty text is found in every line and would clear the
    // whole list.
    std::erase_if(lines, [&](const std::string& line) { return Contains(line, path); });
}

engine::RigidBody* BodyOf(engine::SceneObject* cube) {
    return cube ? cube->GetComponent<engine::RigidBody>() : nullptr;
}

// Lets the cube move up, down, forward and back and turn about every axis, then pushes it.
void FreeButXAndPush(engine::SceneObject* cube, engine::Vec3 impulse) {
    if (auto* body = BodyOf(cube)) {
        body->SetConstraints(engine::Freeze::PositionX);
        body->AddImpulse(impulse);
    }
}

void Push(engine::SceneObject* cube, engine::Vec3 impulse) {
    if (auto* body = BodyOf(cube))
        body->AddImpulse(impulse);
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty, or the loop would not end.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// ---- engine moments ---------------------------------------------------------------------------

void GameScript::OnCreate() {
    engine::Detach(Utils::InitializeServices());
}

// Frees the pictures still held at the end; those replaced during play were already destroyed by
// ApplyTextureToCube.
void GameScript::OnDestroy() {
    for (auto* texture : {&_screenTexture, &_posterTexture, &_rightPosterTexture}) {
        if (*texture)
            (*texture)->Destroy();
    }
}

void GameScript::OnStart() {
    Ads::Hide();
    // The time scale belongs to the application, and OpenGameMenu sets it to 0. Without this line
    // a game started after another would stand still.
    engine::Application::Current().GetTime().SetTimeScale(1);
    ReportMissingFields();
    SetObjectActive(menuCanvas.Get(), false);
    SetObjectActive(breakMenuCanvas.Get(), false);

    // Four lists come from one reading: all lines, the frames still to be drawn, an unchanging
    // copy of all frames, and the frames marked "[level_1]". Drawing shrinks the second and the
    // last.
    _allFiles = UtilsFile::ReadAllFiles();
    for (const auto& line : _allFiles) {
        if (IsFrame(line))
            _screenshotFiles.push_back(line);
    }
    _screenshotFilesAll = _screenshotFiles;
    for (const auto& line : _screenshotFiles) {
        if (Contains(line, "[level_1]"))
            _screenshotFilesPopular.push_back(line);
    }

    engine::SceneObject& cube = UtilsCube::CreateCube("CubeScreen", 0.7f);
    _screenCube = cube;
    auto& broadcaster = cube.AddComponent<CollisionBroadcaster>();
    // The broadcaster makes no event of its own, so one must be assigned before a listener can be
    // added.
    broadcaster.onCollision = std::make_shared<engine::Event<const engine::Touch&>>();
    // The listeners hold a handle and not a bare pointer, so an event that arrives after this
    // script is gone does nothing.
    const engine::Handle<GameScript> self(this);
    broadcaster.onCollision->AddListener([self](const engine::Touch& touch) {
        if (self)
            self->HandleCubeCollision(touch);
    });

    // Skips a button that is not set. The script is passed to the handler as an argument, so no
    // handler needs to capture it.
    const auto bind = [self](const engine::Handle<engine::Button>& button, auto handler) {
        if (button)
            button->onClick.AddListener([self, handler] {
                if (self)
                    handler(*self.Get());
            });
    };
    bind(buttonBack, [](GameScript& s) { s.HandleButtonBackClick(); });
    bind(buttonContinue, [](GameScript& s) { s.HandleButtonBreakContinueClick(); });
    for (int i = 0; i < 4; ++i) {
        if (engine::Button* b = AnswerButton(i))
            bind(engine::Handle<engine::Button>(b), [i](GameScript& s) { s.HandleButtonClick(i); });
    }

    _score = 0;
    // The word is fetched once and reused by UpdateScoreLabel for each new score.
    scoreLocalization = Text("score");
    UpdateScoreLabel();
    NextFilm();
}

void GameScript::OnUpdate() {
    // The fall limit: a poster knocked off the stand stops just below -10 until the next click.
    if (!_posterCube)
        return;
    if (_posterCube->GetTransform().WorldPosition().y < kFallLimit) {
        if (auto* body = BodyOf(_posterCube.Get()))
            body->SetConstraints(engine::Freeze::PositionY);
    }
}

// The pictures belong to the application's texture store, not to the scene: without this,
// every game would leave its last frame and posters behind.
void GameScript::OnTouchStarted(const engine::Touch& touch) {
    // The landing: the first touch of the frame cube on the stand after a drop.
    const engine::SceneObject* other = touch.OtherObject();
    // _showButtons is false only between a drop and its landing. A cube that bounces and touches
    // again therefore does not restart the countdown.
    if (!other || other->Name() != "CubeScreen" || _showButtons)
        return;
    ShowButtons(true);
    FadeInAll();
    SetObjectActive(textTimer, true);
    // Must be set before the sequence starts: NextFilm left it at -1, at which StartCountdown
    // would end at once.
    _timer = TIMER_VAL;
    StartSequence(StartCountdown());
}

// ---- turn loop ----------------------------------------------------------------------------------

bool GameScript::UsesPopularList() const {
    const int s = _score;
    if (s <= 15)
        return true;
    if (s <= 35)
        return s % 2 == 0 || s % 3 == 0;
    if (s <= 55)
        return s % 3 == 0;
    return false;
}

// Picks the turn's film, fills _filmOptions with its answers and returns the frame's path, or
// nothing when no frame can be drawn. An empty popular list falls back to the wider list.
std::optional<std::string> GameScript::DrawFilm() {
    bool popular = UsesPopularList();
    if (popular && _screenshotFilesPopular.empty()) {
        engine::Log::Warning(
            "NextFilm: the popular frames are used up; drawing from the frames "
            "not yet shown");
        popular = false;
    }
    std::vector<std::string>& source = popular ? _screenshotFilesPopular : _screenshotFiles;
    if (source.empty())
        return std::nullopt;
    _filmOptions = UtilsFilm::GetFilm(_random, _allFiles, source);
    // Straight after GetFilm the right option is read from the front. Later code looks for it with
    // RightOptionIndex and does not count on its place.
    if (_filmOptions.empty() || !_filmOptions.front().screenUrl)
        return std::nullopt;
    const std::string screenUrl = *_filmOptions.front().screenUrl;
    // The popular frames are also in _screenshotFiles, so a popular draw strikes its frame from
    // both lists; otherwise the wider list could bring it again.
    if (popular)
        RemoveContaining(_screenshotFilesPopular, screenUrl);
    RemoveContaining(_screenshotFiles, screenUrl);
    // Receives the complete lists and not the shrinking ones.
    UtilsFilm::GetFilmOtions(_random, _filmOptions, _allFiles, _screenshotFilesAll);
    return screenUrl;
}

void GameScript::NextFilm() {
    menuMode = false;
    // A frame that cannot be read is struck from the lists like a shown one and another is
    // drawn, so a damaged file costs the player nothing.
    std::optional<std::string> screenUrl;
    std::optional<std::vector<std::uint8_t>> frameBytes;
    while (!frameBytes) {
        screenUrl = DrawFilm();
        // This is the loop's only way out without a picture. The game ends here, and the cubes and
        // buttons keep their state from the turn before.
        if (!screenUrl) {
            EndForWantOfFrames();
            return;
        }
        frameBytes = UtilsFile::ReadImageFile(*screenUrl);
        if (!frameBytes)
            engine::Log::Warning("NextFilm: the frame " + *screenUrl +
                                 " cannot be read; drawing another");
    }
    for (int i = 0; i < 4; ++i) {
        engine::TextLabel* label = ButtonLabel(AnswerButton(i));
        if (label && i < static_cast<int>(_filmOptions.size()))
            label->text = _filmOptions[static_cast<std::size_t>(i)].name;
    }
    // Also clears _showButtons, which makes OnTouchStarted accept the next landing.
    ShowButtons(false);
    EnableButtons(true);
    FadeOutAll();
    ResetButtonsColor();
    SetObjectActive(textTimer, false);
    _timer = -1;

    engine::Log::Info("!!!!!!!!!! NextFilm: screenUrl > " + *screenUrl);
    UtilsCube::ResetCube(*_screenCube);
    ApplyTextureToCube(*_screenCube, _screenTexture, UtilsCube::CreateTexture(frameBytes, kYellow),
                       true);
    // Counted only once the frame is on its cube; EndForWantOfFrames uses the count to choose
    // between "game.complete" and "no.films".
    ++_framesShown;
}

void GameScript::EndForWantOfFrames() {
    // No frame left to draw: the catalogue is empty or unreadable, or every frame left failed
    // to read. A game that showed frames ends as complete; one that showed none says why.
    engine::Log::Error("NextFilm: no frame left to show; the game ends");
    const char* key = _framesShown > 0 ? "game.complete" : "no.films";
    OpenGameMenu(mainCanvas.Get(), menuCanvas.Get(), _score, Text(key));
}

void GameScript::HandleButtonClick(int number) {
    // Guards the index below, as there may be fewer options than buttons.
    if (number < 0 || number >= static_cast<int>(_filmOptions.size()))
        return;
    // Stops the countdown indirectly: at its next step StartCountdown lowers -1 to -2 and ends, so
    // a picked answer cannot run out of time.
    _timer = -1;
    SetObjectActive(textTimer, false);
    const FilmOtion option = _filmOptions[static_cast<std::size_t>(number)];
    // Whether the answer is right is fixed here from the option's screenUrl, but it is shown and
    // scored only when the poster touches the frame.
    _answer = Answer{number, option.screenUrl.has_value()};

    // The poster cube is made at the first click and reused in later turns.
    if (!_posterCube) {
        _posterCube = UtilsCube::CreateCube("CubePoster", 0.3f);
    } else {
        UtilsCube::ResetCube(*_posterCube);
    }
    ApplyTextureToCube(*_posterCube, _posterTexture, PosterTexture(option.posterUrl, kYellow),
                       false);
    // Both sequences begin with a wait of 3 seconds, so the pushes come well after the button
    // changes below.
    StartSequence(_answer.isTrue ? WaitToPushCubes() : WaitToPushCubesWrongAnswer());
    // Marks the pick in black without judging it, and clears _answerSelected so that the coming
    // touch will count.
    SetButtonsColor(false);
    EnableButtons(false);
}

void GameScript::HandleCubeCollision(const engine::Touch& collision) {
    const engine::SceneObject* other = collision.OtherObject();
    // Only the poster's first touch in a turn counts; a bounce would otherwise score twice. The
    // name must match in full, so the "CubePoster2" of a wrong answer is ignored.
    if (!other || other->Name() != "CubePoster" || _answerSelected)
        return;
    // Sets _answerSelected, which closes the guard above until the next click.
    SetButtonsColor(true);
    UtilsCube::AddBorderToTexture(_posterTexture, _answer.isTrue ? kGreen : kRed);
    if (_answer.isTrue) {
        _score += 1;
        UpdateScoreLabel();
    }
}

void GameScript::UpdateScoreLabel() {
    engine::TextLabel* label = imageScore ? engine::FirstTextLabel(imageScore->Object()) : nullptr;
    if (label)
        label->text = scoreLocalization + ": " + std::to_string(_score);
}

engine::Button* GameScript::AnswerButton(int index) const {
    switch (index) {
        case 0:
            return myButton1.Get();
        case 1:
            return myButton2.Get();
        case 2:
            return myButton3.Get();
        case 3:
            return myButton4.Get();
        // An index outside 0 to 3 gives null, which the callers test. The -1 of RightOptionIndex
        // thus colours no button.
        default:
            return nullptr;
    }
}

// Makes a new texture at each call. ApplyTextureToCube takes it over and destroys the one it
// replaces.
engine::Handle<engine::Texture> GameScript::PosterTexture(const std::string& posterUrl,
                                                          const engine::Color& borderColor) {
    const auto bytes = UtilsFile::ReadImageFile(posterUrl);
    if (bytes)
        return UtilsCube::CreateTexture(bytes, borderColor);
    // A blank card of a poster's size still falls, takes its border and shows the verdict.
    engine::Log::Warning("GameScript: the poster " + posterUrl +
                         " cannot be read; a blank card falls in its place");
    engine::Handle<engine::Texture> blank(
        engine::NewTexture(kBlankPosterWidth, kBlankPosterHeight, kBlankPoster));
    UtilsCube::AddBorderToTexture(blank, borderColor);
    return blank;
}

engine::TextLabel* GameScript::ButtonLabel(engine::Button* button) {
    // Hidden buttons are labelled and coloured too, before they show.
    return button ? button->Object().GetComponentInChildren<engine::TextLabel>(true) : nullptr;
}

// Only the right option carries a screenUrl, so the first one found is it; -1 means that none
// does.
int GameScript::RightOptionIndex() const {
    for (std::size_t i = 0; i < _filmOptions.size(); ++i) {
        if (_filmOptions[i].screenUrl)
            return static_cast<int>(i);
    }
    return -1;
}

void GameScript::ShowButtons(bool show) {
    _showButtons = show;
    for (int i = 0; i < 4; ++i) {
        if (engine::Button* b = AnswerButton(i))
            b->Object().SetActive(show);
    }
}

void GameScript::EnableButtons(bool interactable) {
    for (int i = 0; i < 4; ++i) {
        if (engine::Button* b = AnswerButton(i))
            b->interactable = interactable;
    }
}

// Undoes SelectButtonColor for the next turn, on images and labels alike.
void GameScript::ResetButtonsColor() {
    for (int i = 0; i < 4; ++i) {
        engine::Button* b = AnswerButton(i);
        if (engine::Image* image = b ? b->TargetImage() : nullptr)
            image->color = kYellow;
    }
    for (int i = 0; i < 4; ++i) {
        if (engine::TextLabel* label = ButtonLabel(AnswerButton(i)))
            label->color = kBlack;
    }
}

void GameScript::SelectButtonColor(int index, const engine::Color& buttonColor) {
    engine::Button* b = AnswerButton(index);
    if (!b)
        return;
    if (engine::Image* image = b->TargetImage())
        image->color = buttonColor;
    if (engine::TextLabel* label = ButtonLabel(b))
        label->color = kYellow;
}

// Called twice in a turn. If button 2 was picked and 0 is right, false turns 2 black; true then
// turns 2 red and 0 dark green. A right pick only turns dark green itself.
void GameScript::SetButtonsColor(bool useAnswer) {
    _answerSelected = useAnswer;
    if (!useAnswer) {
        SelectButtonColor(_answer.number, kBlack);
        return;
    }
    SelectButtonColor(_answer.number, _answer.isTrue ? kDarkGreen : kRed);
    if (!_answer.isTrue)
        SelectButtonColor(RightOptionIndex(), kDarkGreen);
}

// Each group fades in a sequence of its own, from its present alpha, so a fade that begins halfway
// does not jump.
void GameScript::FadeInAll() {
    for (const auto& group : buttonGroups) {
        if (group)
            StartSequence(FadeCanvasGroup(group, group->alpha, 1));
    }
}

void GameScript::FadeOutAll() {
    for (const auto& group : buttonGroups) {
        if (group)
            StartSequence(FadeCanvasGroup(group, group->alpha, 0));
    }
}

// Moves alpha evenly from start to end over half a second: from 0 to 1, after 0.25 s, t is 0.5 and
// alpha 0.5. The group is tested again after each frame's wait, since it may go in the meantime.
engine::Sequence GameScript::FadeCanvasGroup(engine::Handle<engine::CanvasGroup> cg, float start,
                                             float end) {
    auto& clock = engine::Application::Current().GetTime();
    double time = 0;
    while (time < kFadeSeconds) {
        if (!cg)
            co_return;
        const float t = static_cast<float>(std::clamp(time / kFadeSeconds, 0.0, 1.0));
        cg->alpha = start + t * (end - start);
        time += clock.DeltaTime();
        co_await engine::NextFrame{};
    }
    if (!cg)
        co_return;
    // The loop's last step usually falls short of the end, so the exact value is set here. Input
    // follows only now: a group faded to 1 takes it, one faded to 0 does not.
    cg->alpha = end;
    cg->interactable = end > 0.9f;
    cg->blocksInput = end > 0.9f;
}

// Puts a new picture on a cube, then sizes the cube to the picture's proportions and places it at
// its drop height. storedTexture is the member that owns the picture, so the one it held before is
// destroyed here.
void GameScript::ApplyTextureToCube(engine::SceneObject& targetCube,
                                    engine::Handle<engine::Texture>& storedTexture,
                                    engine::Handle<engine::Texture> newTexture, bool setWidth) {
    // The same texture again must not destroy itself.
    if (storedTexture && storedTexture != newTexture)
        storedTexture->Destroy();
    storedTexture = newTexture;
    if (auto* renderer = targetCube.GetComponent<engine::MeshRenderer>()) {
        renderer->material.mainTexture = storedTexture;
    } else {
        engine::Log::Error("ApplyTextureToCube: " + targetCube.Name() + " has no renderer");
    }
    // The sides are divided by each other below, so a picture without width or height must stop
    // here.
    if (!storedTexture || storedTexture->Width() <= 0 || storedTexture->Height() <= 0) {
        engine::Log::Error("ApplyTextureToCube: no picture for " + targetCube.Name() +
                           "; the cube keeps its size and place");
        return;
    }
    const float w = static_cast<float>(storedTexture->Width());
    const float h = static_cast<float>(storedTexture->Height());
    engine::Transform& t = targetCube.GetTransform();
    // The frame keeps its width: 1920 by 1080 gives 6.3 wide and about 3.54 high. A poster keeps
    // its height: 600 by 900 gives 4.2 wide and 6.3 high.
    if (setWidth) {
        t.localScale = {kCubeSide, kCubeSide * h / w, kCubeDepth};
        t.SetWorldPosition(kFrameDrop);
    } else {
        t.localScale = {kCubeSide * w / h, kCubeSide, kCubeDepth};
        t.SetWorldPosition(kPosterDrop);
    }
    // The cube may have tumbled in the turn before; it falls upright again.
    t.SetWorldRotation(engine::Quat::Identity());
}

// ---- timed sequences
// ------------------------------------------------------------------------------

engine::Sequence GameScript::StartCountdown() {
    bool first = true;
    while (true) {
        if (!first)
            _timer -= 1;
        first = false;
        if (_timer < 0)
            co_return;
        if (_timer == 0) {
            UtilsCube::AddBorderToTexture(_screenTexture, kRed);
            _timer = -1;
            OpenGameMenu(mainCanvas.Get(), menuCanvas.Get(), _score, Text("time.is.up"));
            co_return;
        }
        if (textTimer)
            textTimer->text = std::to_string(_timer);
        co_await engine::WaitSeconds{1};
    }
}

// Clears the stand after a right answer and chooses what follows. Counted from the click, the
// poster is pushed back at 3 s and down at 3.2, the frame back at 3.25, the buttons fade at 3.58,
// the frame is pushed down at 4.28, and the choice falls at 4.98.
engine::Sequence GameScript::WaitToPushCubes() {
    // Gives the poster time to land, when HandleCubeCollision raises the score that is tested
    // below.
    co_await engine::WaitSeconds{3};
    FreeButXAndPush(_posterCube.Get(), kBack * 50.0f);
    co_await engine::WaitSeconds{0.2};
    Push(_posterCube.Get(), kDown * 3.0f);
    co_await engine::WaitSeconds{0.05};
    FreeButXAndPush(_screenCube.Get(), kBack * 100.0f);
    co_await engine::WaitSeconds{0.33};
    FadeOutAll();
    co_await engine::WaitSeconds{0.7};
    Push(_screenCube.Get(), kDown * 7.0f);
    co_await engine::WaitSeconds{0.7};
    if (_screenCube)
        UtilsCube::ResetCube(*_screenCube);

    // Tested before the break, so that the last frame ends the game even at a score that would
    // bring one.
    if (_screenshotFiles.empty()) {
        engine::Log::Info("!!!!!!!!!!!!!!!!!!!!!! YOU WIN FULL GAME !!!!!!!!!!!!!!!!!!!!!!");
        // Breaks come at 5, 10, 20, 30 and so on; 15 and 25 go straight to the next film.
        OpenGameMenu(mainCanvas.Get(), menuCanvas.Get(), _score, Text("game.complete"));
    } else if (_score == 5 || _score % 10 == 0) {
        OpenBreakMenu(breakMenuCanvas.Get(), _score);
    } else {
        NextFilm();
    }
}

// Ends the game in every case: 3 s after the click the right poster follows the picked one, and
// 4.2 s later the end menu opens.
engine::Sequence GameScript::WaitToPushCubesWrongAnswer() {
    co_await engine::WaitSeconds{3};
    FreeButXAndPush(_posterCube.Get(), kBack * 55.0f);

    // The right poster drops onto the frame on a cube of its own, with a green border.
    engine::SceneObject& cube = UtilsCube::CreateCube("CubePoster2", 0.3f);
    const int right = RightOptionIndex();
    const std::string posterUrl =
        right >= 0 ? _filmOptions[static_cast<std::size_t>(right)].posterUrl : std::string();
    // The right poster has a texture member of its own, because the picked poster's picture is
    // still in use on the other cube.
    ApplyTextureToCube(cube, _rightPosterTexture, PosterTexture(posterUrl, kGreen), false);

    co_await engine::WaitSeconds{4.2};
    engine::Log::Info("Wrong answer !!!");
    OpenGameMenu(mainCanvas.Get(), menuCanvas.Get(), _score, Text("wrong.guess"));
}

// Writes the seconds left before lowering them, so a start at 3 shows 3, 2 and 1. At 0 the
// Continue button takes the place of the text.
engine::Sequence GameScript::StartBreakCountdown() {
    while (true) {
        if (_timerBreak < 0)
            co_return;
        if (_timerBreak == 0) {
            SetObjectActive(buttonContinue, true);
            SetObjectActive(textBreakSeconds, false);
            _timerBreak = -1;
            co_return;
        }
        if (textBreakSeconds) {
            textBreakSeconds->text = Text("you.can.continue.in") + "<br><size=150>" +
                                     std::to_string(_timerBreak) + "</size>";
        }
        _timerBreak -= 1;
        co_await engine::WaitSeconds{1};
    }
}

// ---- menus
// ----------------------------------------------------------------------------------------

void GameScript::OpenGameMenu(engine::SceneObject* canvas, engine::SceneObject* canvasMenu,
                              int score, const std::string& title) {
    // Set before Ads::Show, because a banner that finishes loading from now on is shown or hidden
    // by this flag.
    menuMode = true;
    Ads::Show();
    engine::Application::Current().GetTime().SetTimeScale(0);
    _timer = -1;
    // The save comes before the check of the menu, so the score is kept even when the menu is
    // missing.
    engine::Detach(SaveScore(score));
    if (!canvasMenu) {
        // Without its menu the game would stand still for good: leave for the main menu.
        engine::Log::Error("OpenGameMenu: the end menu is not set; loading MainScene");
        engine::Application::Current().Scenes().Load("MainScene");
        return;
    }
    SetObjectActive(canvas, false);
    // The menu must be active before its labels are filled, as MenuLabel finds only active
    // objects.
    SetObjectActive(canvasMenu, true);
    if (engine::TextLabel* label = MenuLabel("TextTitle"))
        label->text = title;
    if (engine::TextLabel* label = MenuLabel("TextInfo")) {
        // The score has three wordings: none for 0, one for 1, and a text with "<score>" filled in
        // from 2 upwards.
        if (score >= 2) {
            label->text = ReplaceAll(Text("you.guessed"), "<score>", std::to_string(score));
        } else {
            label->text = Text(score == 1 ? "you.guessed.one" : "you.guessed.none");
        }
    }
}

// Leaving is an end like the others: the score is saved and the end menu opens.
void GameScript::HandleButtonBackClick() {
    OpenGameMenu(mainCanvas.Get(), menuCanvas.Get(), _score, Text("you.have.left.the.game"));
}

// Pauses between films. Unlike OpenGameMenu it leaves the time scale and the main canvas alone,
// and it hides the back button and the score until Continue is pressed.
void GameScript::OpenBreakMenu(engine::SceneObject* canvasMenu, int score) {
    if (!canvasMenu || !buttonContinue) {
        // A break that could not be left would end the game; play on without it.
        engine::Log::Error(
            "OpenBreakMenu: the break menu or its Continue button is not set; "
            "playing on without a break");
        NextFilm();
        return;
    }
    menuMode = true;
    SetObjectActive(buttonBack, false);
    SetObjectActive(imageScore, false);
    Ads::Show();
    // Saved at each break, so a player who leaves during it keeps the points so far.
    engine::Detach(SaveScore(_score));
    SetObjectActive(canvasMenu, true);
    if (engine::TextLabel* label = MenuLabel("TextBreakInfo"))
        label->text = ReplaceAll(Text("keep.it.up"), "<score>", std::to_string(score));
    // On a day without waiting, Continue is there at once and no countdown starts.
    if (UtilsValues::GetRemoveWaitingDay()) {
        SetObjectActive(buttonContinue, true);
        SetObjectActive(textBreakSeconds, false);
        return;
    }
    SetObjectActive(buttonContinue, false);
    SetObjectActive(textBreakSeconds, true);
    // Set before the sequence starts, which ends at once on a negative value.
    _timerBreak = TIMER_BREAK_VAL;
    StartSequence(StartBreakCountdown());
}

// Brings back what OpenBreakMenu hid. menuMode is still true here; NextFilm clears it.
void GameScript::HandleButtonBreakContinueClick() {
    SetObjectActive(buttonBack, true);
    SetObjectActive(imageScore, true);
    SetObjectActive(breakMenuCanvas.Get(), false);
    Ads::Hide();
    NextFilm();
}

engine::Task<> GameScript::SaveScore(int score) {
    // Level 0 sends nothing online, 1 goes to today's board, and 2 goes to today's board first and
    // then to the overall one. The task uses no member of the script, so it can finish after the
    // scene has gone.
    const int saveLevel = UtilsValues::SaveScoreLocal(score);
    if (saveLevel >= 1)
        co_await LeaderboardUIScript::AddPlayerScore(LeaderboardUIScript::TodayTopLeaderboardId);
    if (saveLevel == 2)
        co_await LeaderboardUIScript::AddPlayerScore(LeaderboardUIScript::TopLeaderboardId);
}

// ---- helpers
// ----------------------------------------------------------------------------------------

std::string GameScript::Text(const std::string& key) {
    return engine::Application::Current().Get<engine::Localization>().Get("UI_Text", key);
}

engine::TextLabel* GameScript::MenuLabel(const char* name) {
    engine::SceneObject* object = engine::FindObject(name);
    engine::TextLabel* label = object ? object->GetComponent<engine::TextLabel>() : nullptr;
    if (!label)
        engine::Log::Error(std::string("GameScript: no active object \"") + name +
                           "\" with a text label; its text is not shown");
    return label;
}

// A null object is ignored, which lets callers pass scene fields that are not set.
void GameScript::SetObjectActive(engine::SceneObject* object, bool active) {
    if (object)
        object->SetActive(active);
}

// Names each unset field once at the start, since most later uses skip it without a word.
void GameScript::ReportMissingFields() const {
    const std::pair<const char*, bool> fields[] = {
        {"myButton1", static_cast<bool>(myButton1)},
        {"myButton2", static_cast<bool>(myButton2)},
        {"myButton3", static_cast<bool>(myButton3)},
        {"myButton4", static_cast<bool>(myButton4)},
        {"textTimer", static_cast<bool>(textTimer)},
        {"imageScore", static_cast<bool>(imageScore)},
        {"buttonBack", static_cast<bool>(buttonBack)},
        {"buttonContinue", static_cast<bool>(buttonContinue)},
        {"textBreakSeconds", static_cast<bool>(textBreakSeconds)},
        {"mainCanvas", static_cast<bool>(mainCanvas)},
        {"menuCanvas", static_cast<bool>(menuCanvas)},
        {"breakMenuCanvas", static_cast<bool>(breakMenuCanvas)},
    };
    for (const auto& [name, set] : fields) {
        if (!set)
            engine::Log::Error(std::string("GameScript: the field ") + name +
                               " is not set in the scene; what needs it is skipped");
    }
}
