#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Math.h"

class GameScript;

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace testing_support {

// Plays the game through the same input routing as a player: it steps frames at a fixed
// interval, finds objects by name, clicks them where they are drawn, and reads what the screen
// shows. Game-scene helpers answer a turn right or wrong; every wait is bounded, so a game that
// stalls fails the caller instead of hanging it.
class ScriptedPlayer {
public:
    explicit ScriptedPlayer(engine::Application& app, double interval = 1.0 / 60.0);

    engine::Application& App() { return app_; }
    double Interval() const { return interval_; }
    // Scaled seconds of game time since the application started.
    double Now() const;

    void Frames(int n);
    // Steps frames for `seconds` of real (unscaled) time.
    void Seconds(double seconds);
    // Steps frames until `done` holds, for at most `seconds` of real time; answers whether it
    // held.
    bool WaitFor(const std::function<bool()>& done, double seconds);
    bool WaitForObject(std::string_view name, double seconds);
    // Waits until the active scene is `scene` (a load happens at the end of a frame).
    bool WaitForScene(std::string_view scene, double seconds);

    // Presses and releases the pointer on the active object `name`; answers whether a button
    // took the click.
    bool Click(std::string_view name);
    // The text of the first text label at or below the active object `name`; empty when there
    // is none (the object is missing or inactive).
    std::string Label(std::string_view name) const;
    bool Active(std::string_view name) const;

    // ---- the game scene ----
    // The quiz of the active scene, or null.
    GameScript* Game() const;
    // The name of answer button `index` (0 to 3) as the scene names it.
    static std::string AnswerButtonName(int index);
    // Waits until the frame cube has landed and the answer countdown runs.
    bool WaitForLanding(double seconds = 10);
    // Waits until the answer buttons take clicks (the frame has landed and they have faded in).
    bool WaitForAnswerButtons(double seconds = 10);
    // Clicks the right title (or a wrong one) once the buttons take clicks; answers whether
    // the click was taken.
    bool Answer(bool right);
    // Answers right and waits for what follows: the next film's buttons, the break menu or the
    // end menu. Answers which of "turn", "break" and "end" came, or "" when nothing did.
    std::string PlayRightTurn();
    // Leaves a break menu: waits for Continue and clicks it.
    bool ContinueAfterBreak(double seconds = 12);
    bool InBreakMenu() const;
    bool InEndMenu() const;
    // Plays a game from its first landing to the end menu: `rights` right answers, leaving each
    // break by its Continue, then a wrong one. `afterRight` sees each right turn's outcome
    // ("turn" or "break") before a break is left. Answers whether the end menu came with a
    // score of `rights`.
    bool PlayGame(int rights, const std::function<void(const std::string&)>& afterRight = {});

private:
    engine::Application& app_;
    double interval_;
};

}  // namespace testing_support
