/*
 * Drives a game by stepping its frames in place of a main loop, so game time passes only inside
 * these calls. Each wait goes through WaitFor, which checks a condition while frames run and gives
 * up after a bounded count. Scene objects are looked up by name for clicks and labels, while the
 * quiz state (right index, timer, score) is read through GameScriptTestPeer. The turn helpers
 * build on each other: Answer waits for the buttons, PlayRightTurn adds the outcome, and PlayGame
 * repeats that for a whole game.
 */
#include "support/ScriptedPlayer.h"

#include "GameScript.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiQuery.h"
#include "game/GameScriptTestPeer.h"

namespace testing_support {

ScriptedPlayer::ScriptedPlayer(engine::Application& app, double interval)
    : app_(app), interval_(interval) {}

double ScriptedPlayer::Now() const {
    return app_.GetTime().Now();
}

void ScriptedPlayer::Frames(int n) {
    engine::HeadlessRunner(app_, interval_).Frames(n);
}

void ScriptedPlayer::Seconds(double seconds) {
    engine::HeadlessRunner(app_, interval_).Seconds(seconds);
}

bool ScriptedPlayer::WaitFor(const std::function<bool()>& done, double seconds) {
    // The cast drops a part frame, so one is added: 0.01 s at 1/60 is 0.6 frames, cut to 0, and
    // still gets 1.
    const int frames = static_cast<int>(seconds / interval_) + 1;
    return engine::HeadlessRunner(app_, interval_).Until(done, frames);
}

bool ScriptedPlayer::WaitForObject(std::string_view name, double seconds) {
    return WaitFor([&] { return Active(name); }, seconds);
}

bool ScriptedPlayer::WaitForScene(std::string_view scene, double seconds) {
    return WaitFor([&] { return app_.Scenes().ActiveName() == scene; }, seconds);
}

bool ScriptedPlayer::Click(std::string_view name) {
    return engine::ui::ClickObject(name);
}

std::string ScriptedPlayer::Label(std::string_view name) const {
    const engine::TextLabel* label = engine::FirstTextLabel(app_.Scenes().Find(name));
    return label ? label->text : std::string();
}

bool ScriptedPlayer::Active(std::string_view name) const {
    return app_.Scenes().Find(name) != nullptr;
}

GameScript* ScriptedPlayer::Game() const {
    GameScript* found = nullptr;
    app_.Scenes().Active().Visit(false, [&](const engine::SceneObject& o) {
        // The visit goes on after a match, so this test keeps the first GameScript found.
        if (!found)
            found = o.GetComponent<GameScript>();
    });
    return found;
}

std::string ScriptedPlayer::AnswerButtonName(int index) {
    return "ButtonAnswer" + std::to_string(index + 1);
}

bool ScriptedPlayer::WaitForLanding(double seconds) {
    return WaitFor(
        [&] {
            const GameScript* g = Game();
            // A negative timer means the countdown is not running, so showing buttons alone does
            // not count as landed.
            return g && GameScriptTestPeer::ShowingButtons(*g) &&
                   GameScriptTestPeer::Timer(*g) >= 0;
        },
        seconds);
}

bool ScriptedPlayer::WaitForAnswerButtons(double seconds) {
    return WaitFor(
        [&] {
            // Only the first answer button is examined and stands for all four. Its own flag, its
            // parents and its canvas group must all let input through.
            const engine::SceneObject* b = app_.Scenes().Find(AnswerButtonName(0));
            const auto* button = b ? b->GetComponent<engine::Button>() : nullptr;
            return button && button->interactable && button->IsInteractableInHierarchy() &&
                   engine::EffectiveGroup(*b).blocksInput;
        },
        seconds);
}

bool ScriptedPlayer::Answer(bool right) {
    if (!WaitForAnswerButtons())
        return false;
    const GameScript* game = Game();
    if (!game)
        return false;
    const int rightIndex = GameScriptTestPeer::RightIndex(*game);
    if (rightIndex < 0)
        return false;
    // The wrong choice is the next button, wrapping round: with the right one at 3, (3 + 1) % 4
    // picks 0.
    const int index = right ? rightIndex : (rightIndex + 1) % 4;
    return Click(AnswerButtonName(index));
}

bool ScriptedPlayer::InBreakMenu() const {
    return Active("TextBreakInfo");
}

bool ScriptedPlayer::InEndMenu() const {
    return Active("TextTitle");
}

std::string ScriptedPlayer::PlayRightTurn() {
    if (!Answer(true))
        return "";
    // The buttons go out of play at the click and come back with the next landing.
    std::string outcome;
    WaitFor(
        [&] {
            // The menus are tested before the buttons, so a menu on screen decides the outcome.
            // After 20 s without a match the outcome stays empty.
            if (InEndMenu())
                outcome = "end";
            else if (InBreakMenu())
                outcome = "break";
            else if (const GameScript* g = Game(); g && GameScriptTestPeer::ShowingButtons(*g) &&
                                                   GameScriptTestPeer::Timer(*g) >= 0)
                outcome = "turn";
            return !outcome.empty();
        },
        20);
    return outcome;
}

bool ScriptedPlayer::ContinueAfterBreak(double seconds) {
    if (!WaitForObject("ButtonContinue", seconds))
        return false;
    return Click("ButtonContinue");
}

bool ScriptedPlayer::PlayGame(int rights,
                              const std::function<void(const std::string&)>& afterRight) {
    for (int turn = 1; turn <= rights; ++turn) {
        const std::string outcome = PlayRightTurn();
        // An "end" here means the game finished before all right answers were given, which fails
        // just like a stall.
        if (outcome != "turn" && outcome != "break")
            return false;
        if (afterRight)
            afterRight(outcome);
        if (outcome == "break" && !(ContinueAfterBreak() && WaitForLanding()))
            return false;
    }
    // With `rights` at 0 the loop is skipped, and the game is this one wrong answer with an
    // expected score of 0.
    if (!Answer(false) || !WaitFor([&] { return InEndMenu(); }, 10))
        return false;
    const GameScript* game = Game();
    return game && GameScriptTestPeer::Score(*game) == rights;
}

}  // namespace testing_support
