// Any bytes as the services file: the back end either opens it (or a fresh one in place of a
// damaged one) or fails with an error, and no request crashes.
#include <exception>

#include "FuzzEnv.h"
#include "engine/services/LocalBackend.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::Env env;
    static const auto boards = engine::ParseBoardConfig(engine::DefaultBoardConfig());
    const auto file = env.Fresh("services.sqlite", data, size);
    try {
        engine::UtcClock clock;
        clock.SetDate("2026-12-27");
        engine::LocalBackend backend(file, boards, clock);
        const auto restored = backend.RestoreSession();
        const auto player = backend.SignInAnonymously();
        for (const char* board : {"leaderboard_all_time", "leaderboard_day"}) {
            try {
                backend.AddPlayerScore(board, player.id, 5);
                backend.AddPlayerScore(board, player.id, 8);
                backend.GetScores(board, {});
                backend.GetPlayerRange(board, player.id, {});
            } catch (const std::exception&) {
            }
        }
        backend.SetPlayerName(player.id, "Brave");
        backend.CallEndpoint("CountUser", player.id);
        backend.SignOut();
    } catch (const std::exception&) {
        // A failure the services hand on to the game as a failed request.
    }
    return 0;
}
