/*
 * Sends the player's stored best to a board, fetches that board's entries and fills a scrolling
 * table with them. Open waits for the services, binds three buttons and starts the all-time view;
 * after that a press runs ShowTop or ShowMe as a detached coroutine. A view calls BeginView, locks
 * the buttons, clears the table, waits for the heading and then for the list, and finishes with
 * EndView. After each wait it tests a handle to the script, because the scene may be gone. The
 * flag isShownMe, shared by both views, holds what the next show-me press will load.
 */
#include "LeaderboardUIScript.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "Ads.h"
#include "Utils.h"
#include "UtilsValues.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/services/Services.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiQuery.h"

namespace {

engine::LeaderboardsService& Leaderboards() {
    return engine::Application::Current().Get<engine::Services>().Leaderboards();
}

// The text names the operation, as in "CatchError in GetScores: timeout". The callers then return
// their failure result instead of passing the exception on.
void LogFailure(const char* operation, const std::exception& e) {
    engine::Log::Info(std::string("CatchError in ") + operation + ": " + e.what());
}

}  // namespace

// The id is taken by value because the coroutine can outlive the expression that starts it; a
// reference to a temporary string would dangle after the first wait.
engine::Task<std::optional<LeaderboardUIScript::Entry>> LeaderboardUIScript::AddPlayerScore(
    std::string id) {
    try {
        const int best =
            id == TopLeaderboardId ? UtilsValues::GetHighScore() : UtilsValues::GetHighScoreDay();
        // The caller cannot tell this from a failed send: both give no entry, and HeadingText then
        // invites the player to play.
        if (best < 1)
            co_return std::nullopt;
        Entry entry = co_await Leaderboards().AddPlayerScore(id, static_cast<double>(best));
        engine::Log::Info("AddPlayerScore: " + nlohmann::json(entry).dump());
        co_return entry;
    } catch (const std::exception& e) {
        LogFailure("AddPlayerScore", e);
    }
    co_return std::nullopt;
}

engine::Task<std::optional<std::vector<LeaderboardUIScript::Entry>>> LeaderboardUIScript::GetScores(
    std::string id, int limit) {
    try {
        engine::GetScoresOptions options;
        options.limit = limit;
        auto page = co_await Leaderboards().GetScores(id, options);
        co_return std::move(page.results);
    } catch (const std::exception& e) {
        LogFailure("GetScores", e);
    }
    // A failure gives an empty list, while a page without a list gives no value;
    // GenerateScoreTable adds no rows for either.
    co_return std::vector<Entry>{};
}

engine::Task<std::optional<std::vector<LeaderboardUIScript::Entry>>>
LeaderboardUIScript::GetScoresWithPlayer(std::string id, int limit) {
    try {
        engine::GetPlayerRangeOptions options;
        options.rangeLimit = limit;
        auto scores = co_await Leaderboards().GetPlayerRange(id, options);
        co_return std::move(scores.results);
    } catch (const std::exception& e) {
        LogFailure("GetScoresWithPlayer", e);
    }
    co_return std::vector<Entry>{};
}

engine::Task<std::optional<int>> LeaderboardUIScript::GetTotalPlayers(std::string leaderboardId) {
    try {
        engine::GetScoresOptions options;
        // One row is enough, because only the page's total is read and the row itself is dropped.
        options.limit = 1;
        auto page = co_await Leaderboards().GetScores(leaderboardId, options);
        co_return page.total;
    } catch (const std::exception& e) {
        LogFailure("GetTotalPlayers", e);
    }
    co_return std::nullopt;
}

// ---- the screen ---------------------------------------------------------------------------------

namespace {

using Self = engine::Handle<LeaderboardUIScript>;

// The scene file refers to these names, so renaming one here also needs a change there. Exit is
// registered as a method because its button is bound in the scene file; the other three buttons
// get their handlers in Open.
const engine::Registrar<LeaderboardUIScript> reg("LeaderboardUIScript", [](auto& t) {
    t.Field("entryTemplate", &LeaderboardUIScript::entryTemplate)
        .Field("contentRoot", &LeaderboardUIScript::contentRoot)
        .Field("boardTopTextPanel", &LeaderboardUIScript::boardTopTextPanel)
        .Field("boardTableTitlePanel", &LeaderboardUIScript::boardTableTitlePanel)
        .Field("buttonTop", &LeaderboardUIScript::buttonTop)
        .Field("buttonTodayTop", &LeaderboardUIScript::buttonTodayTop)
        .Field("buttonShowMe", &LeaderboardUIScript::buttonShowMe)
        .Field("buttonExit", &LeaderboardUIScript::buttonExit)
        .Field("title", &LeaderboardUIScript::title)
        .Method("Exit", &LeaderboardUIScript::Exit);
});

std::string Text(const char* key) {
    return engine::Application::Current().Get<engine::Localization>().Get("UI_Text", key);
}

// The place shown for a rank (0 for the first), wide enough for any rank a service sends.
long long Place(int rank) {
    // Widened before the addition: rank 0 gives 1, and rank 2147483647 gives 2147483648 instead of
    // overflowing a 32-bit int.
    return static_cast<long long>(rank) + 1;
}

// A score as the rows and the heading show it: whole numbers as plain digits.
std::string ScoreText(double score) {
    return fmt::format("{}", score);
}

// Every occurrence of `placeholder` in `text` replaced by `value`; what is put in is not
// searched again.
void ReplacePlaceholder(std::string& text, std::string_view placeholder, std::string_view value) {
    // With "%" as placeholder and "xy" as value, "a%b" matches at 1, becomes "axyb", and the
    // search resumes at 3, behind the new text. The placeholder must not be empty: an empty one
    // matches at every position and the loop would not end.
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
}

// A player's name for one log line: control characters are written as \xNN, so a name cannot
// start a line of its own in the log.
std::string LogSafe(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        // Where char is signed, the bytes of a non-ASCII UTF-8 letter are negative and would pass
        // the test for being below 0x20. As unsigned values they are 0x80 or more and are copied
        // unchanged, while a line feed becomes \x0A.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            out += fmt::format("\\x{:02X}", u);
        } else {
            out += c;
        }
    }
    return out;
}

// Whether the script is still there after a wait; the scene may have been left meanwhile, and
// then nothing of it may be touched.
bool StillOnScreen(const Self& self, const char* what) {
    // The handle turns empty when the script is destroyed, so this test reads nothing of the
    // script itself.
    if (self)
        return true;
    engine::Log::Info(std::string("LeaderboardUIScript: the scene was left while ") + what +
                      " was loading; its answer is dropped");
    return false;
}

void SetInteractable(const engine::Handle<engine::Button>& button, bool interactable) {
    if (button)
        button->interactable = interactable;
}

void SetActive(const engine::Handle<engine::SceneObject>& object, bool active) {
    if (object)
        object->SetActive(active);
}

// The signed-in player's own row gets a green image with black text; the other rows keep the
// template's colours.
constexpr engine::Color kOwnRowColour{0, 1, 0, 1};
constexpr engine::Color kOwnRowTextColour{0, 0, 0, 1};

}  // namespace

std::string LeaderboardUIScript::HeadingText(const std::string& id,
                                             const std::optional<Entry>& entry,
                                             const std::optional<int>& total) {
    // The count is tested first, so a missing count gives the connection text even when the
    // player's entry did arrive.
    if (!total)
        return Text("connect.to.the.internet");
    if (!entry) {
        return "<b><size=39><color=#00B000>" + Text("play.to.secure.your.ranking") +
               "</color></size></b>";
    }
    std::string text = Text(id == TopLeaderboardId ? "congratulations.you.ranked.all.time.top"
                                                   : "congratulations.you.ranked.today.top");
    // The three replacements do not disturb each other, because the inserted values hold only
    // numbers and style tags, never one of the later placeholders. An entry with rank 0 is shown
    // as place 1.
    ReplacePlaceholder(text, "<rank>",
                       "<b><color=#00B000>" + std::to_string(Place(entry->rank)) + "</color></b>");
    ReplacePlaceholder(text, "<playerscount>",
                       "<b><color=black>" + std::to_string(*total) + "</color></b>");
    ReplacePlaceholder(text, "<score>",
                       "<b><color=red>" + ScoreText(entry->score) + "</color></b>");
    return text;
}

// OnCreate cannot wait, so the opening runs on as a detached task and checks for itself whether
// the script still exists.
void LeaderboardUIScript::OnCreate() {
    engine::Detach(Open());
}

void LeaderboardUIScript::OnStart() {
    Ads::Show();
}

void LeaderboardUIScript::Exit() {
    engine::Application::Current().Scenes().Load("MainScene");
}

engine::Task<> LeaderboardUIScript::Open() {
    // Taken before the first wait: once the coroutine has been suspended, "this" may point to a
    // destroyed script, and only the handle can tell.
    const Self self(this);
    engine::Application::Current().GetTime().SetTargetFrameRate(60);
    tableItems.clear();
    ReportMissingFields();
    SetActive(boardTopTextPanel, true);
    SetActive(boardTableTitlePanel, false);
    // The template is itself an object in the scene; left active, it would show as an extra row.
    SetActive(entryTemplate, false);

    co_await Utils::InitializeServices();
    if (!StillOnScreen(self, "the services start-up"))
        co_return;
    // The handlers hold a handle, not the script: the buttons may outlive it by a frame.
    const auto bind = [&self](const engine::Handle<engine::Button>& button,
                              void (LeaderboardUIScript::*handler)()) {
        if (!button)
            return;
        // The listener copies the handle, since "self" here refers to a local of Open that is gone
        // once Open has finished.
        button->onClick.AddListener([self, handler] {
            if (self)
                (self.Get()->*handler)();
        });
    };
    bind(buttonTop, &LeaderboardUIScript::TopButton);
    bind(buttonTodayTop, &LeaderboardUIScript::TodayTopButton);
    bind(buttonShowMe, &LeaderboardUIScript::ShowMeButton);
    // The first view starts only after the services are up and the buttons are bound, so the lock
    // and unlock steps of ShowTop cover buttons that already work.
    TopButton();
}

// The screen works with what the layout gives it; what it lacks is said once, here.
void LeaderboardUIScript::ReportMissingFields() const {
    std::string missing;
    // Names are joined with commas in the order of the checks: without contentRoot and title the
    // log ends in "contentRoot, title".
    const auto check = [&missing](bool set, const char* name) {
        if (!set)
            missing += (missing.empty() ? "" : ", ") + std::string(name);
    };
    check(static_cast<bool>(entryTemplate), "entryTemplate");
    check(static_cast<bool>(contentRoot), "contentRoot");
    check(static_cast<bool>(boardTopTextPanel), "boardTopTextPanel");
    check(static_cast<bool>(boardTableTitlePanel), "boardTableTitlePanel");
    check(static_cast<bool>(buttonTop), "buttonTop");
    check(static_cast<bool>(buttonTodayTop), "buttonTodayTop");
    check(static_cast<bool>(buttonShowMe), "buttonShowMe");
    check(static_cast<bool>(buttonExit), "buttonExit");
    check(static_cast<bool>(title), "title");
    if (!missing.empty())
        engine::Log::Error("LeaderboardUIScript: the layout does not set " + missing);
}

// The last argument names the one board button that ShowTop unlocks at the end. The button of the
// board on show stays disabled, so the same list cannot be requested twice in a row.
void LeaderboardUIScript::TopButton() {
    engine::Detach(
        ShowTop("all.time.top.scores", TopLeaderboardId, &LeaderboardUIScript::buttonTodayTop));
}

void LeaderboardUIScript::TodayTopButton() {
    engine::Detach(
        ShowTop("top.scores.of.the.day", TodayTopLeaderboardId, &LeaderboardUIScript::buttonTop));
}

void LeaderboardUIScript::ShowMeButton() {
    engine::Detach(ShowMe());
}

engine::Task<> LeaderboardUIScript::ShowTop(
    const char* titleKey, std::string board,
    engine::Handle<engine::Button> LeaderboardUIScript::*otherBoardButton) {
    const Self self(this);
    BeginView("the top list of " + board);
    if (title)
        title->text = Text(titleKey);
    SetShowMeLabel("show.me");
    LockButtons();
    // ShowMe has no board argument and reads this member, so it must be set before the show-me
    // button can be pressed again.
    activeBoard = board;
    // GenerateTopText only ever clears this flag, so it has to be true before that call; otherwise
    // the result for the previous board would carry over.
    isPlayerOnBoard = true;
    isShownMe = false;
    ClearScoreTable();

    // The heading comes first because it also sends the player's score, so the list requested
    // afterwards can already contain it.
    co_await GenerateTopText(board);
    if (!StillOnScreen(self, "the top list"))
        co_return;
    const auto entries = co_await GetScores(board, Limit);
    if (!StillOnScreen(self, "the top list"))
        co_return;
    GenerateScoreTable(entries);
    SetInteractable(buttonExit, true);
    SetInteractable(this->*otherBoardButton, true);
    // The show-me button is unlocked only if the player's place is 12 or beyond. Setting isShownMe
    // makes the first press load the entries around the player; in the other cases, a failed
    // request included, the button stays locked.
    if (!isPlayerOnBoard) {
        isShownMe = true;
        SetInteractable(buttonShowMe, true);
    }
    EndView();
}

engine::Task<> LeaderboardUIScript::ShowMe() {
    const Self self(this);
    // A local copy, so the view keeps its board across the waits without reading a member of a
    // script that may be gone.
    const std::string board = activeBoard;
    BeginView((isShownMe ? "the entries around the player on " : "the top list of ") + board);
    LockButtons();
    ClearScoreTable();

    co_await GenerateTopText(board);
    if (!StillOnScreen(self, "the show-me view"))
        co_return;
    // Both calls return the same task type, so one wait serves either list. The flag still has the
    // value from before this press; it is flipped further down.
    auto rows = isShownMe ? GetScoresWithPlayer(board, LimitWithPlayer) : GetScores(board, Limit);
    const auto entries = co_await rows;
    if (!StillOnScreen(self, "the show-me view"))
        co_return;
    GenerateScoreTable(entries);
    SetInteractable(board == TopLeaderboardId ? buttonTodayTop : buttonTop, true);
    SetInteractable(buttonExit, true);
    SetInteractable(buttonShowMe, true);
    // From here the flag describes the next press, and the label must follow it. After the entries
    // around the player it turns false and the button offers the top list; after the top list it
    // turns true and the button offers "show.me" again.
    isShownMe = !isShownMe;
    SetShowMeLabel(isShownMe ? "show.me" : "show.top.players");
    EndView();
}

engine::Task<> LeaderboardUIScript::GenerateTopText(std::string id) {
    const Self self(this);
    const std::optional<Entry> entry = co_await AddPlayerScore(id);
    if (!self)
        co_return;  // the view that waits for the heading says so
    // Asked after the score was sent, so that the count can include an entry the player has only
    // just gained.
    const std::optional<int> total = co_await GetTotalPlayers(id);
    if (!self)
        co_return;
    // Rank 10 is place 11 and leaves the flag alone; rank 11 is place 12 and clears it. Without an
    // entry or a count nothing is known about the place, and the flag also stays as it was.
    if (total && entry && Place(entry->rank) >= 12)
        isPlayerOnBoard = false;
    SetHeading(HeadingText(id, entry, total));
}

void LeaderboardUIScript::ClearScoreTable() {
    SetHeading("<size=39>" + Text("loading.top.scores") + "</size>");
    SetActive(boardTableTitlePanel, false);
    for (const auto& row : tableItems) {
        if (row)
            row->Destroy();
    }
    tableItems.clear();
    // The next rows start at the top of the list.
    for (engine::SceneObject* o = contentRoot.Get(); o; o = o->Parent()) {
        // The climb starts at contentRoot itself and stops at the nearest scroll view. An unset
        // contentRoot gives a null start, and the loop ends at once.
        if (auto* scroll = o->GetComponent<engine::ScrollView>()) {
            scroll->scrollPosition = 0;
            break;
        }
    }
}

void LeaderboardUIScript::GenerateScoreTable(const std::optional<std::vector<Entry>>& allEntries) {
    // The column titles stay hidden, as ClearScoreTable left them, and the heading alone tells the
    // player what happened.
    if (!allEntries || allEntries->empty())
        return;
    if (!entryTemplate || !contentRoot)
        return;  // reported when the scene opened
    SetActive(boardTableTitlePanel, true);
    auto& auth = engine::Application::Current().Get<engine::Services>().Authentication();
    const std::string me = auth.PlayerId();
    tableItems.reserve(allEntries->size());
    bool reportedLabels = false;
    for (const Entry& entry : *allEntries) {
        engine::SceneObject& row = engine::Clone(*entryTemplate, contentRoot.Get());
        // Open switched the template off, so its copy is switched on explicitly.
        row.SetActive(true);
        const std::string texts[] = {fmt::format("#{}", Place(entry.rank)),
                                     Utils::PlayerNameToDisplayName(entry.playerName),
                                     ScoreText(entry.score)};
        const auto labels = engine::TextLabels(row);
        if (labels.size() < std::size(texts) && !reportedLabels) {
            engine::Log::Error("LeaderboardUIScript: the row template has " +
                               std::to_string(labels.size()) + " text labels, not 3");
            reportedLabels = true;
        }
        // Without a player id no row is marked; otherwise an entry with an empty id would pass for
        // the player's own.
        const bool own = !me.empty() && entry.playerId == me;
        // Bounded by both counts: a template with two labels shows place and name only, and a
        // fourth label keeps its own text.
        for (std::size_t i = 0; i < labels.size() && i < std::size(texts); ++i) {
            // Names come from other players: shown as typed, never read as markup.
            labels[i]->richText = false;
            labels[i]->text = texts[i];
            if (own)
                labels[i]->color = kOwnRowTextColour;
        }
        if (own) {
            if (auto* image = row.GetComponent<engine::Image>())
                image->color = kOwnRowColour;
        }
        // ClearScoreTable finds the rows through these handles; a row not stored here would stay
        // on screen under the next list.
        tableItems.emplace_back(row);
        engine::Log::Info(fmt::format("Rank {}: {} - {}", Place(entry.rank),
                                      LogSafe(entry.playerName), ScoreText(entry.score)));
    }
}

void LeaderboardUIScript::BeginView(const std::string& what) {
    const int number = ++viewNumber;
    viewLoading = true;
    const Self self(this);
    engine::Application::Current().Queue().PostDelayed(ServiceWaitLimit, [self, number, what] {
        // The number guards against an old timer. If view 3 ends after 2 s and view 4 starts at 5
        // s, the timer of view 3 fires at 10 s while viewLoading is true again, but the number is
        // 4 and nothing happens.
        if (!self || !self->viewLoading || self->viewNumber != number)
            return;
        engine::Log::Warning(fmt::format(
            "LeaderboardUIScript: {} has waited {} s for the online services; the exit button "
            "is unlocked meanwhile",
            what, ServiceWaitLimit));
        SetInteractable(self->buttonExit, true);
    });
}

// A view whose scene was left does not get here; its timer then stops at the empty handle instead.
void LeaderboardUIScript::EndView() {
    viewLoading = false;
}

// While a view loads, no button can start a second one that would fill the same table. The timer
// in BeginView unlocks the exit button only, which keeps this true for a slow view.
void LeaderboardUIScript::LockButtons() {
    SetInteractable(buttonExit, false);
    SetInteractable(buttonTop, false);
    SetInteractable(buttonTodayTop, false);
    SetInteractable(buttonShowMe, false);
}

void LeaderboardUIScript::SetHeading(const std::string& text) {
    if (!boardTopTextPanel)
        return;  // reported when the scene opened
    engine::TextLabel* heading = engine::FirstTextLabel(boardTopTextPanel.Get());
    if (!heading) {
        engine::Log::Error("LeaderboardUIScript: boardTopTextPanel has no active text label");
        return;
    }
    heading->text = text;
}

void LeaderboardUIScript::SetShowMeLabel(const char* key) {
    if (!buttonShowMe)
        return;
    if (engine::TextLabel* label = engine::FirstTextLabel(buttonShowMe->Object()))
        label->text = Text(key);
}
