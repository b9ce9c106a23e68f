#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LiveObject.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/services/ServiceTypes.h"

namespace engine {
class Button;
class TextLabel;
}  // namespace engine

// The leaderboard screen's script, and the one way the game talks to the leaderboards
// service. The static operations keep no state and never fail: every failure is logged and
// answered with the failure result (no entry, an empty list, a count without a value).
//
// The screen shows the all-time or today's board, as its best 100 entries or as the entries
// around the player, under a heading with the player's rank, the board's number of entries
// and the player's score. Every view asks the services again. It does no per-frame work and
// no timed wait, so it runs the same when an earlier scene left the time scale at 0.
class LeaderboardUIScript : public engine::Script {
public:
    // Filled in the scene file.
    engine::Handle<engine::SceneObject> entryTemplate;         // a row: image, three labels
    engine::Handle<engine::SceneObject> contentRoot;           // the rows are cloned under it
    engine::Handle<engine::SceneObject> boardTopTextPanel;     // its first label is the heading
    engine::Handle<engine::SceneObject> boardTableTitlePanel;  // column titles
    engine::Handle<engine::Button> buttonTop;
    engine::Handle<engine::Button> buttonTodayTop;
    engine::Handle<engine::Button> buttonShowMe;  // its first label says what a press shows
    engine::Handle<engine::Button> buttonExit;
    engine::Handle<engine::TextLabel> title;

    static constexpr const char* TopLeaderboardId = "leaderboard_all_time";
    static constexpr const char* TodayTopLeaderboardId = "leaderboard_day";

    using Entry = engine::LeaderboardEntry;

    // Sends the stored best for board `id` (the all-time best for TopLeaderboardId, today's
    // best for any other board); a best below 1 is not sent.
    static engine::Task<std::optional<Entry>> AddPlayerScore(std::string id);
    // The top `limit` entries. A page without a list gives a missing list.
    static engine::Task<std::optional<std::vector<Entry>>> GetScores(std::string id, int limit);
    // The entries around the signed-in player, up to `limit` above and below.
    static engine::Task<std::optional<std::vector<Entry>>> GetScoresWithPlayer(std::string id,
                                                                               int limit);
    // The board's number of entries.
    static engine::Task<std::optional<int>> GetTotalPlayers(std::string leaderboardId);

    // The heading for board `id` from the player's entry and the board's number of entries:
    // the rank, count and score placeholders of the board's template filled in, or the text for
    // no connection or for no entry. Only numbers and the string table reach the markup.
    static std::string HeadingText(const std::string& id, const std::optional<Entry>& entry,
                                   const std::optional<int>& total);

    // The exit button's click, bound in the scene file.
    void Exit();

    void OnCreate() override;
    void OnStart() override;

private:
    // Seconds of real time a view may wait for the services before the log says so and the
    // exit button is unlocked, so that a call that never answers cannot trap the player.
    static constexpr double ServiceWaitLimit = 10;
    static constexpr int Limit = 100;
    static constexpr int LimitWithPlayer = 5;

    std::vector<engine::Handle<engine::SceneObject>> tableItems;
    bool isPlayerOnBoard = false;
    bool isShownMe = false;
    std::string activeBoard;
    int viewNumber = 0;  // views begun; a wait warning checks that its view still runs
    bool viewLoading = false;

    engine::Task<> Open();
    void TopButton();
    void TodayTopButton();
    void ShowMeButton();
    engine::Task<> ShowTop(const char* titleKey, std::string board,
                           engine::Handle<engine::Button> LeaderboardUIScript::*otherBoardButton);
    engine::Task<> ShowMe();
    engine::Task<> GenerateTopText(std::string id);
    void ClearScoreTable();
    void GenerateScoreTable(const std::optional<std::vector<Entry>>& allEntries);

    void ReportMissingFields() const;
    void BeginView(const std::string& what);
    void EndView();
    void LockButtons();
    void SetHeading(const std::string& text);
    void SetShowMeLabel(const char* key);
};
