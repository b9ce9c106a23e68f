/*
 * Lets tests read and steer a GameScript through static functions that forward to its private
 * members. The lists come back as references into the script, so they change with it and must not
 * outlive it. Textures and cubes come back as plain pointers taken from the script's handles.
 */
#pragma once

#include <utility>
#include <vector>

#include "GameScript.h"

// Reaches the private state and steps of GameScript for tests.
class GameScriptTestPeer {
public:
    // The caller's own handle is passed as stored, so a test can see in it what the step leaves
    // there.
    static void ApplyTextureToCube(GameScript& script, engine::SceneObject& cube,
                                   engine::Handle<engine::Texture>& stored,
                                   engine::Handle<engine::Texture> texture, bool setWidth) {
        script.ApplyTextureToCube(cube, stored, std::move(texture), setWidth);
    }

    static const std::vector<FilmOtion>& Options(const GameScript& s) { return s._filmOptions; }
    // The button index of the correct option; -1 before the first film.
    static int RightIndex(const GameScript& s) { return s.RightOptionIndex(); }
    static int Score(const GameScript& s) { return s._score; }
    static int Timer(const GameScript& s) { return s._timer; }
    static int TimerBreak(const GameScript& s) { return s._timerBreak; }
    static bool ShowingButtons(const GameScript& s) { return s._showButtons; }
    static bool AnswerJudged(const GameScript& s) { return s._answerSelected; }
    static const std::vector<std::string>& FramesNotShown(const GameScript& s) {
        return s._screenshotFiles;
    }
    static const std::vector<std::string>& PopularFrames(const GameScript& s) {
        return s._screenshotFilesPopular;
    }
    static engine::Texture* ScreenTexture(const GameScript& s) { return s._screenTexture.Get(); }
    static engine::Texture* PosterTexture(const GameScript& s) { return s._posterTexture.Get(); }
    static engine::SceneObject* ScreenCube(const GameScript& s) { return s._screenCube.Get(); }
    static engine::SceneObject* PosterCube(const GameScript& s) { return s._posterCube.Get(); }
    static void SetScore(GameScript& s, int score) { s._score = score; }
    // The rule takes no score of its own, so the wanted one is swapped into _score, the answer
    // taken and the former score put back. A test can thus ask about many scores in a row without
    // changing the script's state.
    static bool UsesPopularList(GameScript& s, int score) {
        const int kept = std::exchange(s._score, score);
        const bool popular = s.UsesPopularList();
        s._score = kept;
        return popular;
    }
};
