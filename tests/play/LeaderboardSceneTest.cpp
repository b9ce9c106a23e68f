// The leaderboard scene played headless through its scene file on the local services.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LeaderboardBoard.h"
#include "engine/ads/AdsSdk.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"

using namespace leaderboard_play;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Compared for exact equality with the colours read from the row objects, so the own row must
// carry just these components, not a near shade.
constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kBlack{0, 0, 0, 1};
// In the same order as Buttons() returns them. The button of the board on screen is the one that
// can't be pressed, so the first two entries differ in every loaded view.
const std::vector<bool> kAllTimeShown{false, true, false, true};  // top, today, show-me, exit
const std::vector<bool> kAllTimeShownMe{false, true, true, true};
const std::vector<bool> kTodayShown{true, false, false, true};
const std::vector<bool> kTodayShownMe{true, false, true, true};
// What a view shows while it loads. Loaded() wants exit and a board button interactable, so it
// can't succeed in this state.
const std::vector<bool> kLocked{false, false, false, false};

// Builds the expected heading from a localized template by swapping in the coloured numbers.
// Heading() returns the label's raw text, so the tags here must match the screen's character for
// character. A placeholder that the template lacks is passed over without a failure.
std::string Filled(std::string text, int rank, int count, int score) {
    auto put = [&](const std::string& placeholder, const std::string& value) {
        // The search resumes after the inserted value, so a replacement is never scanned again.
        // For rank 77, "<rank>" found at 10 becomes 32 characters and the next search starts at
        // 42.
        for (auto at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + value.size())) {
            text.replace(at, placeholder.size(), value);
        }
    };
    put("<rank>", "<b><color=#00B000>" + std::to_string(rank) + "</color></b>");
    put("<playerscount>", "<b><color=black>" + std::to_string(count) + "</color></b>");
    put("<score>", "<b><color=red>" + std::to_string(score) + "</color></b>");
    return text;
}

// Each test gets its own application through the LeaderboardBoard base. Tests that need other
// settings or several runs build a local board `b` and must then go through `b` throughout, since
// the unqualified helpers act on the fixture's application.
struct LeaderboardSceneTest : ::testing::Test, LeaderboardBoard {};

TEST_F(LeaderboardSceneTest, TheAllTimeViewShowsTheTop100InTheServicesOrderUnderTheHeading) {
    SignIn();
    SeedOthers(kAllTime, 150);
    // Players 76 to 150 are 75 better scores and the tied Player75 is the 76th, which leaves place
    // 77. The player's own entry makes the count 151.
    StoreBests(75, 3);  // ties with Player75, who sent first: the player is 77th of 151
    OpenLoaded();

    EXPECT_EQ(Title(), Text("all.time.top.scores"));
    EXPECT_EQ(Heading(), Filled(Text("congratulations.you.ranked.all.time.top"), 77, 151, 75));
    EXPECT_TRUE(ColumnTitlesShown());
    EXPECT_EQ(Buttons(), kAllTimeShownMe) << "77th: show-me is offered";
    EXPECT_EQ(ShowMeLabel(), Text("show.me"));
    EXPECT_EQ(FirstTextLabel(Object("Canvas/ButtonTop"))->text, Text("all.time"));
    EXPECT_EQ(FirstTextLabel(Object("Canvas/ButtonExit"))->text, Text("exit"));
    EXPECT_EQ(FirstTextLabel(Object("Canvas/BoardTableTitlePanel/PointsTitle"))->text,
              Text("points"));

    const auto rows = Rows();
    // The service's own answer is the reference for the order, so the test doesn't have to repeat
    // the tie rule for each row.
    const auto top = ServiceTop(kAllTime, 100);
    ASSERT_EQ(rows.size(), 100u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // The service counts ranks from 0 and the screen from 1. Its scores are doubles, which the
        // rows show as whole numbers.
        EXPECT_EQ(rows[i].rank, "#" + std::to_string(top[i].rank + 1));
        EXPECT_EQ(rows[i].name, Shown(top[i].playerName));
        EXPECT_EQ(rows[i].score, std::to_string(static_cast<int>(top[i].score)));
    }
    EXPECT_EQ(rows[0].name, "Player150 (p150)");
    EXPECT_EQ(rows[76].name, "Brave (12)");
    // The log keeps the full service name with its "#0042", while the row shows the name cut at
    // the "#" and with a blank before the bracket.
    EXPECT_TRUE(App().Log().Contains("Rank 1: Player150(p150)#0042 - 150"));
    EXPECT_EQ(LogCount("Rank "), 100);
    EXPECT_THAT(App().Log().Texts(engine::LogLevel::Error), IsEmpty());
    // RowObjects() skips the inactive template, which is still a child of the content object,
    // hence the one extra.
    EXPECT_EQ(RowObjects().size() + 1, Object("Canvas/Scores/Content").ChildCount())
        << "one clone a row, beside the template";
    EXPECT_EQ(App().GetTime().TargetFrameRate(), 60);
    // The runner steps 0.01 s a frame, so this gives the banner 1.5 s to appear.
    Runner().Frames(150);
    EXPECT_EQ(App().Get<engine::ads::AdsSdk>().VisibleBanners().size(), 1u)
        << "the screen asks for the banner";
}

TEST_F(LeaderboardSceneTest, ShowMeIsOfferedFromTheTwelfthPlaceOn) {
    struct Case {
        int best;
        int place;
        bool offered;
    };
    // With 141, nine scores are higher and the tied Player141 also ranks ahead, so the player is
    // 11th. With 140 there are ten higher and one tie, so 12th. The two cases sit on either side
    // of the limit.
    for (const Case c : {Case{141, 11, false}, Case{140, 12, true}}) {
        SCOPED_TRACE(c.place);
        // A new application for each case, so neither the stored bests nor the entry sent by the
        // first case can affect the second place.
        LeaderboardBoard b;
        b.SignIn();
        b.SeedOthers(kAllTime, 150);
        b.StoreBests(c.best, 0);
        b.OpenLoaded();
        EXPECT_EQ(b.Heading(),
                  Filled(b.Text("congratulations.you.ranked.all.time.top"), c.place, 151, c.best));
        EXPECT_EQ(b.Buttons(), c.offered ? kAllTimeShownMe : kAllTimeShown);
        // The click itself must be refused when show-me is not offered, not just the flag be off.
        EXPECT_EQ(b.Click("ButtonShowMe"), c.offered);
    }
}

TEST_F(LeaderboardSceneTest, TwoShowMePressesShowThePlayersNeighboursThenTheTopAgain) {
    SignIn();
    SeedOthers(kAllTime, 150);
    StoreBests(75, 0);
    OpenLoaded();
    // Opening the scene has already sent the best once, so the later checks count from here.
    const int sent = LogCount("AddPlayerScore: ");

    ASSERT_TRUE(Press("ButtonShowMe"));
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 11u) << "five above, the player, five below";
    EXPECT_EQ(rows[5].name, "Brave (12)");
    EXPECT_EQ(rows[5].rank, "#77");
    // Five places above the player: 77 - 5 = 72, which puts the player at index 5 of the eleven
    // rows.
    EXPECT_EQ(rows[0].rank, "#72");
    // Both rects are measured for the same 540 by 960 window, so their bottom edges can be
    // compared directly.
    const engine::UiRect view = *engine::ScreenRect(Object("Canvas/Scores"), 540, 960);
    const engine::UiRect last = *engine::ScreenRect(*RowObjects().back(), 540, 960);
    EXPECT_LE(last.y + last.h, view.y + view.h) << "the eleven rows show without scrolling";
    EXPECT_EQ(ShowMeLabel(), Text("show.top.players"));
    EXPECT_EQ(Buttons(), kAllTimeShownMe);
    EXPECT_EQ(Title(), Text("all.time.top.scores"));
    EXPECT_EQ(Heading(), Filled(Text("congratulations.you.ranked.all.time.top"), 77, 151, 75));
    EXPECT_EQ(LogCount("AddPlayerScore: "), sent + 1) << "each press sends the best again";

    ASSERT_TRUE(Press("ButtonShowMe"));
    EXPECT_EQ(Rows().size(), 100u);
    EXPECT_EQ(ShowMeLabel(), Text("show.me"));
    EXPECT_EQ(Buttons(), kAllTimeShownMe);
    EXPECT_EQ(LogCount("AddPlayerScore: "), sent + 2);

    ASSERT_TRUE(Press("ButtonShowMe"));
    EXPECT_EQ(Rows().size(), 11u) << "and around the player once more";
}

TEST_F(LeaderboardSceneTest, TodaysViewShowsTodaysBoardWithTodaysBest) {
    SignIn();
    SeedOthers(kAllTime, 5);
    SeedOthers(kDay, 40, "d");
    // On today's board 33 scores (8 to 40) are higher and Player7 wins the tie, so 34 players rank
    // ahead. The all-time best of 50 beats all five others there. The two bests differ so that a
    // mix-up of the boards would show in the scores.
    StoreBests(50, 7);  // ties with Player7, who sent first: 35th of 41 today
    OpenLoaded();
    ASSERT_EQ(Buttons(), kAllTimeShown) << "first of 6 of all time";

    ASSERT_TRUE(Press("ButtonTodayTop"));
    EXPECT_EQ(Title(), Text("top.scores.of.the.day"));
    EXPECT_EQ(Heading(), Filled(Text("congratulations.you.ranked.today.top"), 35, 41, 7));
    EXPECT_EQ(Rows().size(), 41u);
    EXPECT_EQ(Rows()[0].name, "Player40 (d40)");
    EXPECT_EQ(Rows()[34].name, "Brave (12)");
    EXPECT_EQ(Rows()[34].score, "7") << "today's best went to today's board";
    EXPECT_EQ(Buttons(), kTodayShownMe);

    ASSERT_TRUE(Press("ButtonShowMe"));
    EXPECT_EQ(Heading(), Filled(Text("congratulations.you.ranked.today.top"), 35, 41, 7));
    EXPECT_EQ(Rows().size(), 11u);
    EXPECT_EQ(Rows()[5].rank, "#35");
    EXPECT_EQ(Buttons(), kTodayShownMe);

    // Pressed from the show-me view of today's board: switching boards goes back to the top list,
    // so the label offers show-me again.
    ASSERT_TRUE(Press("ButtonTop"));
    EXPECT_EQ(Title(), Text("all.time.top.scores"));
    EXPECT_EQ(Rows().size(), 6u);
    EXPECT_EQ(Buttons(), kAllTimeShown);
    EXPECT_EQ(ShowMeLabel(), Text("show.me"));
}

TEST_F(LeaderboardSceneTest, TheOwnRowIsGreenWithBlackLabelsAndNoOtherRowChanges) {
    SignIn();
    SeedOthers(kAllTime, 150);
    StoreBests(75, 0);
    OpenLoaded();
    const Row model = TemplateRow();
    // These two checks keep the test meaningful. If the template were already green or had a black
    // label, an unstyled own row could pass, or a wrongly styled other row go unnoticed.
    ASSERT_NE(model.image, kGreen);
    ASSERT_THAT(model.labels, testing::Not(testing::Contains(kBlack)));
    // `own` is an index into the rows, not a rank: 76 for place 77 in the top list, 5 in the
    // show-me view. Each row other than that one must equal the template in both image and label
    // colours.
    auto check = [&](const std::vector<Row>& rows, std::size_t own) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i].name);
            const bool mine = i == own;
            EXPECT_EQ(rows[i].image, mine ? kGreen : model.image);
            EXPECT_EQ(rows[i].labels, mine ? std::vector<engine::Color>(3, kBlack) : model.labels);
        }
    };
    check(Rows(), 76);
    ASSERT_TRUE(Press("ButtonShowMe"));
    check(Rows(), 5);
}

TEST_F(LeaderboardSceneTest, ABestOfZeroIsNotSentAndAsksThePlayerToPlay) {
    SignIn();
    SeedOthers(kAllTime, 150);
    StoreBests(0, 0);
    OpenLoaded();
    EXPECT_EQ(Heading(), "<b><size=39><color=#00B000>" + Text("play.to.secure.your.ranking") +
                             "</color></size></b>");
    EXPECT_EQ(LogCount("AddPlayerScore: "), 0);
    // The limit is well above the 150 seeded players, so an entry for the player would appear here
    // even in last place.
    EXPECT_EQ(ServiceTop(kAllTime, 1000).size(), 150u) << "the player is not on the board";
    EXPECT_EQ(Rows().size(), 100u);
    EXPECT_EQ(Buttons(), kAllTimeShown) << "show-me is not offered";
}

TEST_F(LeaderboardSceneTest, UnreachableServicesSayToConnectAndDrawNoRows) {
    // There is no SignIn() here: the scene's own start-up has to run into the unreachable
    // services, which the InitializeServices log line below confirms.
    LeaderboardBoard b(Settings{{"offline", "1"}});
    b.StoreBests(20, 20);
    b.OpenLoaded();
    EXPECT_EQ(b.Heading(), b.Text("connect.to.the.internet"));
    EXPECT_THAT(b.Rows(), IsEmpty());
    EXPECT_FALSE(b.ColumnTitlesShown());
    EXPECT_EQ(b.Buttons(), kAllTimeShown);
    EXPECT_TRUE(b.App().Log().ContainsPrefix("CatchError in InitializeServices: "));
    EXPECT_TRUE(b.App().Log().ContainsPrefix("CatchError in GetTotalPlayers: "));

    // Press() also waits for the view to load, so this shows that a failed view gives the buttons
    // back and another can be started.
    ASSERT_TRUE(b.Press("ButtonTodayTop"));
    EXPECT_EQ(b.Heading(), b.Text("connect.to.the.internet"));
    EXPECT_EQ(b.Buttons(), kTodayShown);
}

TEST_F(LeaderboardSceneTest, NoCountSaysToConnectEvenWhenTheScoreWasSent) {
    SignIn();
    SeedOthers(kAllTime, 150);
    StoreBests(75, 0);
    // Only the next GetScores call fails. The count is asked for before the rows, so it takes the
    // failure and the row request after it succeeds, which is why 100 rows still appear under the
    // connect message.
    Services().Faults().FailNext("GetScores", "count refused");  // the count; the rows go on
    OpenLoaded();
    EXPECT_EQ(Heading(), Text("connect.to.the.internet"));
    EXPECT_EQ(LogCount("AddPlayerScore: "), 1);
    EXPECT_TRUE(App().Log().Contains("CatchError in GetTotalPlayers: count refused"));
    EXPECT_EQ(Rows().size(), 100u);
    EXPECT_EQ(Buttons(), kAllTimeShown) << "no show-me without a heading built from the entry";
}

TEST_F(LeaderboardSceneTest, SwitchingBoardsDestroysTheRowsAtOnceAndShowsLoading) {
    SignIn();
    SeedOthers(kAllTime, 30);
    SeedOthers(kDay, 3, "d");
    // Bests of zero are not sent, so the player joins neither board and the row counts equal the
    // seeded 30 and 3.
    StoreBests(0, 0);
    OpenLoaded();
    // Handles can be tested after their objects are gone, where plain pointers would dangle.
    std::vector<engine::Handle<engine::SceneObject>> old;
    for (auto* o : RowObjects())
        old.emplace_back(o);
    ASSERT_EQ(old.size(), 30u);

    // No frame is stepped between this click and the checks up to Loaded(), so the rows must go,
    // the heading change and the buttons lock inside the click handler itself.
    ASSERT_TRUE(Click("ButtonTodayTop"));
    for (const auto& o : old)
        EXPECT_FALSE(o) << "destroyed in the click";
    EXPECT_TRUE(Loading());
    EXPECT_FALSE(ColumnTitlesShown());
    EXPECT_EQ(Buttons(), kLocked);
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(Rows().size(), 3u);
    Runner().Frames(1);
    EXPECT_EQ(Object("Canvas/Scores/Content").ChildCount(), 4u) << "three rows and the template";
}

TEST_F(LeaderboardSceneTest, TheScreenRunsWithTheTimeScaleAtZero) {
    SignIn();
    SeedOthers(kAllTime, 150);
    SeedOthers(kDay, 20, "d");
    StoreBests(75, 5);
    // Scaled time stands still from here on, so a load that waited on it would never finish and
    // OpenLoaded() would fail.
    App().GetTime().SetTimeScale(0);  // as the quiz's end menu leaves it
    OpenLoaded();
    EXPECT_EQ(Rows().size(), 100u);
    ASSERT_TRUE(Press("ButtonShowMe"));
    EXPECT_EQ(Rows().size(), 11u);
    ASSERT_TRUE(Press("ButtonTodayTop"));
    EXPECT_EQ(Rows().size(), 21u);
    EXPECT_EQ(App().GetTime().TimeScale(), 0) << "the screen sets no time scale";
}

TEST_F(LeaderboardSceneTest, AHostileNameIsShownAsTypedAndStyledLikeAnyOther) {
    SignIn();
    StoreBests(5, 0);
    // Markup without a "#", which would end the shown name.
    const std::string hostile = "<color=lime><size=200><b>Evil</b></size></color><br></color>\n[x]";
    AddOther("h", "", kAllTime, 10);
    // AddOther() appends "(h)#0042" to the name it is given, so the exact name is set afterwards.
    // The shown name ends at the "#", which leaves just the typed text.
    Services().Backend().Store().SetPlayerName("h", hostile + "#0042");
    AddOther("n", "Next", kAllTime, 9);
    OpenLoaded();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, hostile);
    // Index 1 is the name label, in the same rank, name, score order that RowOf() reads. One run
    // holding the whole string means that no tag was taken as markup and split off.
    engine::TextLabel* name = engine::TextLabels(*RowObjects()[0])[1];
    ASSERT_EQ(name->Runs().size(), 1u) << "no markup read";
    EXPECT_EQ(name->Runs()[0].text, hostile);
    EXPECT_EQ(name->Runs()[0].style.color, rows[1].labels[1]) << "its row's colour";
    EXPECT_FLOAT_EQ(name->Runs()[0].style.size, name->fontSize);
    EXPECT_FALSE(name->Runs()[0].style.bold);
    EXPECT_EQ(rows[1].name, "Next (n)");
    for (const Row& r : {rows[0], rows[1]}) {
        EXPECT_EQ(r.image, TemplateRow().image) << "no row changes its look";
        EXPECT_EQ(r.labels, TemplateRow().labels);
    }
    EXPECT_EQ(rows[2].name, "Brave (12)");
    EXPECT_EQ(rows[2].image, kGreen) << "the own row only by its player id";
    EXPECT_EQ(Heading(), Filled(Text("congratulations.you.ranked.all.time.top"), 3, 3, 5));
    // The line break in the name appears in the log as the four characters \x0A.
    EXPECT_TRUE(App().Log().Contains(
        "Rank 1: <color=lime><size=200><b>Evil</b></size></color><br></color>\\x0A[x]#0042 - 10"))
        << "the log line keeps the name on one line";
}

// Leaving the scene while a view waits for the services: the answer is dropped with a log
// line, nothing of the old scene is touched, and no task is left behind.
TEST_F(LeaderboardSceneTest, LeavingWhileAViewLoadsDropsItsAnswer) {
    // `when` names the step being waited on and only labels a failure; `what` is the wording
    // expected in the log, which is the same for the last three steps.
    struct Case {
        const char* when;
        bool signedIn;  // else the start-up initialises and signs in
        const char* what;
        std::function<bool(LeaderboardBoard&)> reached;
    };
    // The cases follow the order of a load. The heading is empty until start-up is done, then says
    // loading while the score is sent. The AddPlayerScore line marks the wait for the count, and a
    // heading with the result marks the wait for the rows.
    const std::vector<Case> cases = {
        {"the services start-up", false, "the services start-up",
         [](LeaderboardBoard& b) { return b.Heading() == ""; }},
        {"the submission", true, "the top list", [](LeaderboardBoard& b) { return b.Loading(); }},
        {"the count", true, "the top list",
         [](LeaderboardBoard& b) { return b.LogCount("AddPlayerScore: ") == 1; }},
        {"the rows", true, "the top list",
         [](LeaderboardBoard& b) { return !b.Loading() && b.Heading() != ""; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        LeaderboardBoard b;
        if (c.signedIn)
            b.SignIn();
        b.SeedOthers(kAllTime, 150);
        b.StoreBests(75, 0);
        // Open() and not OpenLoaded(), since the scene has to be left before the view is complete.
        b.Open();
        ASSERT_TRUE(b.Runner().Until([&] { return c.reached(b); }, 300));
        b.App().Scenes().OpenEmpty("Elsewhere");
        // Time for the pending answer to arrive after the scene is gone, 0.6 s at 0.01 s a frame.
        // The checks below would prove little if they ran before it.
        b.Runner().Frames(60);
        EXPECT_TRUE(b.App().Log().Contains("LeaderboardUIScript: the scene was left while " +
                                           std::string(c.what) +
                                           " was loading; its answer is dropped"));
        EXPECT_EQ(b.LogCount("Rank "), 0);
        EXPECT_EQ(b.App().DetachedTasks(), 0u) << "every task of the screen has ended";
        EXPECT_THAT(b.App().Log().Texts(engine::LogLevel::Error), IsEmpty());
    }
}

TEST_F(LeaderboardSceneTest, LeavingWhileTheShowMeViewLoads) {
    SignIn();
    SeedOthers(kAllTime, 150);
    StoreBests(75, 0);
    OpenLoaded();
    ASSERT_TRUE(Click("ButtonShowMe"));
    // The heading is replaced once the count has arrived, while the rows are still to come, so the
    // scene is left in the middle of the show-me load.
    ASSERT_TRUE(Runner().Until([&] { return !Loading(); }, 300));
    App().Scenes().OpenEmpty("Elsewhere");
    Runner().Frames(60);
    EXPECT_TRUE(App().Log().Contains(
        "LeaderboardUIScript: the scene was left while the show-me view was loading; its answer "
        "is dropped"));
    EXPECT_EQ(App().DetachedTasks(), 0u);
}

TEST_F(LeaderboardSceneTest, ALateAnswerFinishesTheViewAndOneThatNeverComesUnlocksExit) {
    {
        SCOPED_TRACE("late");
        // At 0.01 s a frame a 4 s call takes about 400 frames. Three in a row take 12 s, which
        // passes the 10 s notice and still fits in the 3000 frames allowed below.
        LeaderboardBoard b(Settings{{"services-latency-ms", "4000"}});
        b.SignIn();
        b.SeedOthers(kAllTime, 20);
        b.StoreBests(5, 0);
        b.Open();
        ASSERT_TRUE(b.Runner().Until([&] { return b.Loading(); }, 2000));
        EXPECT_EQ(b.Buttons(), kLocked);
        // The notice at 10 s unlocks exit alone, which does not satisfy Loaded(); it also needs a
        // board button, so it waits for the real end of the view.
        ASSERT_TRUE(b.Loaded(3000)) << "three calls of 4 s each";
        EXPECT_EQ(b.Rows().size(), 21u);
        EXPECT_TRUE(
            b.App().Log().ContainsPrefix("LeaderboardUIScript: the top list of "
                                         "leaderboard_all_time has waited 10 s"));
        // The best of 5 has 15 higher scores and one tie ahead of it, so the player is 17th and
        // show-me is offered.
        EXPECT_EQ(b.Buttons(), kAllTimeShownMe);
    }
    {
        SCOPED_TRACE("never");
        LeaderboardBoard b;
        b.SignIn();
        b.SeedOthers(kAllTime, 20);
        b.StoreBests(5, 0);
        // The count is the first GetScores call of the view, so the load stops there with the
        // loading heading still up.
        b.Services().Faults().NeverAnswerNext("GetScores");
        b.Open();
        ASSERT_TRUE(b.Runner().Until([&] { return b.Loading(); }, 100));
        b.Runner().Frames(900);  // 9 s
        EXPECT_EQ(b.Buttons(), kLocked);
        EXPECT_FALSE(b.App().Log().ContainsPrefix("LeaderboardUIScript: the top list"));
        // The 200 frames bring the wait from about 9 s to 11 s, so the two sets of checks lie on
        // either side of the 10 s limit.
        b.Runner().Frames(200);
        EXPECT_TRUE(b.App().Log().Contains(
            "LeaderboardUIScript: the top list of leaderboard_all_time has waited 10 s for the "
            "online services; the exit button is unlocked meanwhile"));
        EXPECT_EQ(b.Buttons(), (std::vector<bool>{false, false, false, true}));
        EXPECT_TRUE(b.Loading());
        ASSERT_TRUE(b.Click("ButtonExit"));
        // The click only requests the scene change; it is still pending because no frame has run
        // since.
        EXPECT_TRUE(b.App().Scenes().LoadPending());
    }
}

TEST_F(LeaderboardSceneTest, ExitLoadsTheMainMenu) {
    SignIn();
    StoreBests(0, 0);
    OpenLoaded();
    ASSERT_TRUE(Click("ButtonExit"));
    Runner().Frames(1);
    EXPECT_EQ(App().Scenes().ActiveName(), "MainScene");
}

}  // namespace

namespace {

TEST_F(LeaderboardSceneTest, TheListScrollsWithTheWheelAndByDraggingAndStartsAtTheTop) {
    SignIn();
    SeedOthers(kAllTime, 150);
    // Today's list must be long as well. A short one could not hold a scroll offset, and the check
    // for 0 at the end would say nothing about a reset.
    SeedOthers(kDay, 150, "d");
    StoreBests(0, 0);
    OpenLoaded();
    auto& input = App().Get<engine::ui::UiInput>();
    // Pointer positions are in window pixels, so the window must have the size used for the rects.
    // It is half the reference screen, so one pixel is two canvas units.
    input.SetWindowSize(540, 960);
    auto* scroll = Object("Canvas/Scores").GetComponent<engine::ScrollView>();
    const engine::UiRect view = *engine::ScreenRect(Object("Canvas/Scores"), 540, 960);
    const float x = view.x + view.w / 2, y = view.y + view.h / 2;
    const float firstRowTop = engine::ScreenRect(*RowObjects()[0], 540, 960)->y;

    EXPECT_TRUE(input.Wheel(x, y, -2));
    EXPECT_FLOAT_EQ(scroll->scrollPosition, 2 * scroll->wheelStep);
    input.PointerDown(x, y);
    input.PointerMove(x, y - 30);
    input.PointerMove(x, y - 100);  // 100 pixels up: 200 canvas units further down the list
    input.PointerUp(x, y - 100);
    EXPECT_FLOAT_EQ(scroll->scrollPosition, 2 * scroll->wheelStep + 200);
    // Rows move up as the position grows. The position is in canvas units and the rect in pixels,
    // hence the division by 2.
    EXPECT_FLOAT_EQ(engine::ScreenRect(*RowObjects()[0], 540, 960)->y,
                    firstRowTop - scroll->scrollPosition / 2);
    // Far more steps than the list is long, so the position has to stop at the end of the content.
    input.Wheel(x, y, -1000);
    ASSERT_EQ(RowObjects().size(), 100u);
    // At least 10 pixels of the last row must lie inside the view, not the whole row.
    EXPECT_LE(engine::ScreenRect(*RowObjects().back(), 540, 960)->y + 10, view.y + view.h)
        << "the last row can be scrolled into view";

    ASSERT_TRUE(Press("ButtonTodayTop"));
    EXPECT_EQ(scroll->scrollPosition, 0) << "a new list starts at its top";
}

TEST_F(LeaderboardSceneTest, ALayoutWithoutItsObjectsSaysSoOnceAndRunsAnyway) {
    SignIn();
    StoreBests(5, 0);
    engine::Scene& scene = App().Scenes().OpenEmpty("Bare");
    // The component is created with none of its fields set, so all nine references are missing.
    ASSERT_TRUE(engine::BuildSceneFromJson(
        scene,
        nlohmann::json::parse(
            R"({"objects": [{"name": "Board", "components": [{"type": "LeaderboardUIScript"}]}]})")));
    scene.Roots()[0]->RunCreateRecursive();  // as loading a scene does
    Runner().Frames(60);
    // ElementsAre with one string requires exactly one error in the log: all missing fields in a
    // single line, and no further errors from the view that runs without them.
    EXPECT_THAT(App().Log().Texts(engine::LogLevel::Error),
                ElementsAre("LeaderboardUIScript: the layout does not set entryTemplate, "
                            "contentRoot, boardTopTextPanel, boardTableTitlePanel, buttonTop, "
                            "buttonTodayTop, buttonShowMe, buttonExit, title"));
    EXPECT_EQ(LogCount("AddPlayerScore: "), 1) << "the first view ran";
    EXPECT_EQ(App().DetachedTasks(), 0u);
}

}  // namespace
