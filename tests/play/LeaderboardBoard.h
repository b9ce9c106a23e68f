#pragma once

// The leaderboard screen played headless on the local services: a board seeded with other
// players, the player's stored bests, and what the screen shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LeaderboardUIScript.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiQuery.h"
#include "support/ServicesHarness.h"

namespace leaderboard_play {

constexpr const char* kAllTime = LeaderboardUIScript::TopLeaderboardId;
constexpr const char* kDay = LeaderboardUIScript::TodayTopLeaderboardId;
constexpr const char* kToday = "2026-12-27";
using Settings = testing_support::RestartableApp::Settings;

// One row as the screen shows it.
struct Row {
    std::string rank, name, score;
    engine::Color image;
    std::vector<engine::Color> labels;
};

class LeaderboardBoard {
public:
    explicit LeaderboardBoard(Settings settings = {}) : t(std::move(settings)) {
        t.App().Clock().SetDate(kToday);
    }

    engine::Application& App() { return t.App(); }
    engine::Services& Services() { return t.Services(); }
    std::string Text(const char* key) {
        return App().Get<engine::Localization>().Get("UI_Text", key);
    }

    // The player as the services start-up leaves them: signed in, with the stored name.
    void SignIn(const std::string& name = "Brave", const std::string& number = "12") {
        auto& store = App().Get<engine::PreferenceStore>();
        store.SetString("username", name);
        store.SetString("usernumber", number);
        store.Save();
        t.SignedIn();
        t.Await(Services().Authentication().UpdatePlayerName(name + "(" + number + ")"));
    }
    void StoreBests(int allTime, int day) {
        auto& store = App().Get<engine::PreferenceStore>();
        store.SetInt("HighScore", allTime);
        store.SetInt("HighScoreDay", day);
        store.SetString("HighScoreDayDate", kToday);
        store.Save();
    }
    // Players "Player<i>(<i>)" with the scores 1 .. n on `board`, each sent before the player's
    // own, so a tie ranks them first.
    void SeedOthers(const char* board, int n, const std::string& prefix = "p") {
        auto& backend = Services().Backend();
        backend.Store().InTransaction([&] {
            for (int i = 1; i <= n; ++i)
                AddOther(prefix + std::to_string(i), "Player" + std::to_string(i), board, i);
        });
    }
    void AddOther(const std::string& id, const std::string& name, const char* board, double score) {
        auto& backend = Services().Backend();
        if (!backend.Store().FindPlayer(id))
            backend.Store().CreatePlayer({id, name + "(" + id + ")#0042", "0042"});
        backend.AddPlayerScore(board, id, score);
    }
    std::string PlayerId() { return Services().Authentication().PlayerId(); }

    void Open() { ASSERT_TRUE(App().Scenes().OpenFirst("LeaderboardScene")); }
    // Steps frames until a view has loaded: each one ends with the exit button and one of the
    // board buttons interactable.
    bool Loaded(int maxFrames = 600) {
        return Runner().Until(
            [&] {
                return Exit().interactable &&
                       (Button("ButtonTop").interactable || Button("ButtonTodayTop").interactable);
            },
            maxFrames);
    }
    void OpenLoaded() {
        Open();
        ASSERT_TRUE(Loaded()) << "the first view never loaded";
    }
    bool Click(const char* name) { return engine::ui::ClickObject(name); }
    bool Press(const char* name) {
        if (!Click(name))
            return false;
        return Loaded();
    }
    engine::HeadlessRunner Runner() { return engine::HeadlessRunner(App(), 0.01); }

    engine::SceneObject& Object(const char* path) {
        engine::SceneObject* o = engine::ActiveScene().FindPath(path);
        if (!o)
            throw std::runtime_error(std::string("no object ") + path);
        return *o;
    }
    engine::Button& Button(const char* name) {
        return *Object((std::string("Canvas/") + name).c_str()).GetComponent<engine::Button>();
    }
    engine::Button& Exit() { return Button("ButtonExit"); }
    std::string Heading() {
        return engine::FirstTextLabel(Object("Canvas/BoardTopTextPanel"))->text;
    }
    std::string Title() { return engine::FirstTextLabel(Object("Canvas/Title"))->text; }
    std::string ShowMeLabel() {
        return engine::FirstTextLabel(Object("Canvas/ButtonShowMe"))->text;
    }
    bool Loading() { return Heading() == "<size=39>" + Text("loading.top.scores") + "</size>"; }
    bool ColumnTitlesShown() { return Object("Canvas/BoardTableTitlePanel").ActiveSelf(); }

    // Interactable states of all-time, today, show-me and exit.
    std::vector<bool> Buttons() {
        return {Button("ButtonTop").interactable, Button("ButtonTodayTop").interactable,
                Button("ButtonShowMe").interactable, Exit().interactable};
    }

    std::vector<engine::SceneObject*> RowObjects() {
        std::vector<engine::SceneObject*> out;
        for (engine::SceneObject* o : Object("Canvas/Scores/Content").Children()) {
            if (o->IsAlive() && o->ActiveSelf())
                out.push_back(o);
        }
        return out;
    }
    static Row RowOf(const engine::SceneObject& o) {
        const auto labels = o.GetComponentsInChildren<engine::TextLabel>(true);
        Row r{labels.at(0)->text,
              labels.at(1)->text,
              labels.at(2)->text,
              o.GetComponent<engine::Image>()->color,
              {}};
        for (const auto* l : labels)
            r.labels.push_back(l->color);
        return r;
    }
    std::vector<Row> Rows() {
        std::vector<Row> out;
        for (engine::SceneObject* o : RowObjects())
            out.push_back(RowOf(*o));
        return out;
    }
    // The row template as the layout made it (it stays hidden).
    Row TemplateRow() { return RowOf(Object("Canvas/Scores/Content/EntryTemplate")); }
    // The top of `board` as the service itself answers it.
    std::vector<engine::LeaderboardEntry> ServiceTop(const char* board, int limit) {
        engine::GetScoresOptions options;
        options.limit = limit;
        return *Services().Backend().GetScores(board, options).results;
    }
    // A service player name in the form a row shows: cut at "#", a blank before "(".
    static std::string Shown(const std::string& playerName) {
        std::string out;
        for (const char c : playerName.substr(0, playerName.find('#'))) {
            if (c == '(')
                out += ' ';
            out += c;
        }
        return out;
    }
    int LogCount(const std::string& prefix) {
        int n = 0;
        for (const auto& line : App().Log().Texts()) {
            if (line.rfind(prefix, 0) == 0)
                ++n;
        }
        return n;
    }

    testing_support::RestartableApp t;
};

}  // namespace leaderboard_play
