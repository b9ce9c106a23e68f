/*
 * Checks the start-up that initialises the online services, signs a player in anonymously and sets
 * the player name from the stored user name and number. Which road a call takes depends on the
 * state it finds: uninitialised services get the full sequence, while a call on services already
 * set up by an earlier one compares names and renames if they differ. Failures are caught inside
 * and logged, so the tests judge a run by its log lines and the resulting state, and force faults
 * to break single steps.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utils.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/ServicesHarness.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing_support::RestartableApp;

namespace {

// The opening parenthesis and quotation mark are part of the logged text.
const std::string kNotSignedIn = "(\"!!!!!!!!! InitializeServices: Not SignedIn";

class InitializeServicesTest : public ::testing::Test {
protected:
    RestartableApp t;

    void StoreUser(const std::string& name, const std::string& number) {
        auto& store = t.App().Get<engine::PreferenceStore>();
        store.SetString("username", name);
        store.SetString("usernumber", number);
        store.Save();
    }
    engine::AuthenticationService& Auth() { return t.Services().Authentication(); }
    // Runs one start-up to its end and answers the lines it logged.
    std::vector<std::string> Run() {
        // Lines from earlier runs are dropped, so a test can compare the whole result with the
        // lines of one start-up.
        t.App().Log().ClearCapture();
        engine::Task<> task = Utils::InitializeServices();
        EXPECT_TRUE(t.Finish(task));
        EXPECT_FALSE(task.Failed()) << "the start-up never passes a failure on";
        return t.App().Log().Texts();
    }
};

TEST_F(InitializeServicesTest, FirstCallInitialisesSignsInAndSetsTheServiceName) {
    EXPECT_EQ(kNotSignedIn.size(), 44u);
    StoreUser("Brave", "12");
    const auto lines = Run();
    EXPECT_EQ(t.Services().State(), engine::ServicesState::Initialized);
    EXPECT_EQ(t.Services().Environment(), "production");
    ASSERT_TRUE(Auth().IsSignedIn());
    // The name ends in # and four digits that the test cannot foresee, so the pattern leaves them
    // open.
    EXPECT_THAT(Auth().PlayerName(), MatchesRegex(R"(Brave\(12\)#[0-9]{4})"));
    EXPECT_THAT(lines, ElementsAre(kNotSignedIn, "Signed in as: " + Auth().PlayerId(),
                                   "Signed in as: " + Auth().PlayerName()));
}

TEST_F(InitializeServicesTest, NothingStoredGivesTheNameOfEmptyParts) {
    Run();
    EXPECT_THAT(Auth().PlayerName(), MatchesRegex(R"(\(\)#[0-9]{4})"));
}

TEST_F(InitializeServicesTest, SameNameSendsNothingAndLogsOnlyTheCut) {
    StoreUser("Brave", "12");
    Run();
    // A name update would fail now; no failure line proves none is sent.
    t.Services().Faults().FailNext("UpdatePlayerName", "must not be called");
    const auto lines = Run();
    // The tag is cut from the player name before comparing; left on, it would differ from the
    // stored Brave(12) at every call.
    EXPECT_THAT(lines, ElementsAre("222 PlayerNameToUsername: Brave(12)"));
}

TEST_F(InitializeServicesTest, ChangedStoredNameRenamesOnTheRenameRoad) {
    StoreUser("Brave", "12");
    Run();
    // The last five characters are # and the four digits. The rename changes the part in front and
    // keeps this tag.
    const std::string tag = Auth().PlayerName().substr(Auth().PlayerName().size() - 5);
    StoreUser("Bold", "12");
    const auto lines = Run();
    EXPECT_EQ(Auth().PlayerName(), "Bold(12)" + tag);
    EXPECT_THAT(lines, ElementsAre("222 PlayerNameToUsername: Brave(12)",
                                   "222 Signed in as: " + Auth().PlayerId(),
                                   "222 Signed in as: Bold(12)" + tag));
}

TEST_F(InitializeServicesTest, FailedSignInIsLoggedAndNotRetriedLater) {
    StoreUser("Brave", "12");
    t.Services().Faults().FailNext("SignInAnonymously", "auth server down");
    EXPECT_THAT(Run(),
                ElementsAre(kNotSignedIn, "CatchError in InitializeServices: auth server down"));
    EXPECT_FALSE(Auth().IsSignedIn());
    EXPECT_EQ(t.Services().State(), engine::ServicesState::Initialized);

    // Initialised without a player: the next call only tries the rename, which fails.
    const auto later = Run();
    // The empty player name differs from Brave(12), so a rename is tried. The services already
    // count as initialised, which keeps this call off the sign-in road.
    EXPECT_THAT(later, ElementsAre("222 PlayerNameToUsername: ",
                                   "CatchError in InitializeServices: No player is signed in"));
    EXPECT_FALSE(Auth().IsSignedIn());
}

TEST_F(InitializeServicesTest, RestoredSessionCompletesWithoutFurtherCalls) {
    StoreUser("Brave", "12");
    Run();
    const std::string id = Auth().PlayerId();
    StoreUser("Bold", "12");
    // Restarts with a signed-in session behind it and a new stored name waiting, so finding Brave
    // afterwards shows that this road leaves the name as it was.
    t.Start();
    const auto lines = Run();
    // lines.front() is evaluated only if the check fails, and then the vector is not empty.
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_EQ(Auth().PlayerId(), id);
    EXPECT_THAT(Auth().PlayerName(), HasSubstr("Brave(12)#")) << "no rename on this road";
}

TEST_F(InitializeServicesTest, FailuresOfTheInitialisationAreLoggedAndRetriedByTheNextCall) {
    t.App().MutableOptions().settings["offline"] = "1";
    EXPECT_THAT(Run(), ElementsAre(std::string("CatchError in InitializeServices: ") +
                                   engine::Services::kOfflineMessage));
    // Being Uninitialized again is what lets the next call run the whole sequence; after a failed
    // sign-in the state stays Initialized and there is no such second chance.
    EXPECT_EQ(t.Services().State(), engine::ServicesState::Uninitialized);
    t.App().MutableOptions().settings.erase("offline");
    EXPECT_THAT(Run(), testing::Contains(kNotSignedIn));
    EXPECT_TRUE(Auth().IsSignedIn());
}

TEST_F(InitializeServicesTest, ACallDuringAnotherCallsInitialisationTakesTheRenameRoad) {
    StoreUser("Brave", "12");
    t.App().Log().ClearCapture();
    engine::Task<> first = Utils::InitializeServices();
    // Started while the first call is still initialising, so it takes the rename road and fails
    // there. Its failure must not disturb the first call, which still signs in and sets the name.
    engine::Task<> second = Utils::InitializeServices();
    ASSERT_TRUE(t.Finish(first));
    ASSERT_TRUE(t.Finish(second));
    const auto& log = t.App().Log();
    EXPECT_TRUE(log.Contains("222 PlayerNameToUsername: "));
    EXPECT_TRUE(
        log.ContainsPrefix("CatchError in InitializeServices: Services are not initialized"))
        << "the rename was asked before the services were ready";
    EXPECT_TRUE(log.Contains("Signed in as: " + Auth().PlayerName())) << "the first call went on";
    EXPECT_THAT(Run(), ElementsAre("222 PlayerNameToUsername: Brave(12)"));
}

}  // namespace
