// A board too large to read its ranks in a frame: the first rank of a run loads in the
// background, the game's frames go on meanwhile, and every rank still comes out right.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/ServicesHarness.h"

using namespace engine;
using testing_support::RestartableApp;

namespace {

constexpr const char* kAllTime = "leaderboard_all_time";
constexpr int kSize = ServicesStore::kBackgroundRankLoad + 500;

// Scores 0 .. kSize-1, each once, so a score's rank is plain: the entries above it.
void FillBoard(ServicesStore& store) {
    store.InTransaction([&] {
        for (int i = 0; i < kSize; ++i) {
            const std::string id = "p" + std::to_string(i);
            store.CreatePlayer({id, id + "#0000", "0000"});
            store.PutScore(kAllTime, "", id, i, "2026-12-27T12:00:00.000Z");
        }
    });
}

int RankOfScore(double score) {
    return kSize - 1 - static_cast<int>(score);
}

struct LargeBoardTest : ::testing::Test {
    RestartableApp t;
    void SetUp() override {
        FillBoard(t.Services().Backend().Store());
        t.Start();  // a new run: no rank index loaded yet
        t.SignedIn();
    }
    ServicesStore& Store() { return t.Services().Backend().Store(); }
    // Steps frames, a millisecond of real time apart, while the load runs on its own thread.
    template <class T>
    bool FinishInRealTime(Task<T>& task) {
        HeadlessRunner run{t.App(), 0.01};
        for (int frame = 0; frame < 5000 && !task.IsReady(); ++frame) {
            run.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return task.IsReady();
    }
};

TEST_F(LargeBoardTest, TheFirstSubmissionWaitsForTheRanksWithoutHoldingAFrame) {
    EXPECT_FALSE(Store().RanksReady(kAllTime, "")) << "the ranks load in the background";
    auto task = t.Services().Leaderboards().AddPlayerScore(kAllTime, kSize - 100.5);
    ASSERT_TRUE(FinishInRealTime(task));
    const LeaderboardEntry mine = task.Result();
    EXPECT_EQ(mine.rank, 100);  // below the scores kSize-1 .. kSize-100
    EXPECT_TRUE(Store().RanksReady(kAllTime, ""));

    // Once in, the index follows every change.
    const LeaderboardEntry better =
        t.Await(t.Services().Leaderboards().AddPlayerScore(kAllTime, kSize));
    EXPECT_EQ(better.rank, 0);
    auto around = t.Await(t.Services().Leaderboards().GetPlayerRange(kAllTime, {}));
    ASSERT_FALSE(around.results->empty());
    EXPECT_EQ(around.results->front().rank, 0);
}

TEST_F(LargeBoardTest, CallsMadeWhileTheRanksLoadWaitForThemAndAreCounted) {
    ASSERT_FALSE(Store().RanksReady(kAllTime, ""));
    // A direct write during the load, then a rank: both see the whole board.
    Store().PutScore(kAllTime, "", "p10", kSize + 1.0, "2026-12-27T12:00:01.000Z");
    const auto top = Store().PlayerEntry(kAllTime, "", "p10");
    ASSERT_TRUE(top);
    EXPECT_EQ(top->rank, 0);
    const auto middle = Store().PlayerEntry(kAllTime, "", "p5000");
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->rank, RankOfScore(5000) + 1) << "p10 moved above it";
    EXPECT_TRUE(Store().RanksReady(kAllTime, ""));
}

}  // namespace
