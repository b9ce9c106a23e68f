// One preference write and its durable save, beside one bare SQLite commit of the same row in
// WAL mode with synchronous=FULL. Both files live beside the player's real data folder (a
// scratch folder next to it, on the same file system), never on a temp file system.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Paired.h"
#include "engine/core/Application.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

struct ScratchBesideDataFolder {
    fs::path dir = engine::AppOptions::DefaultDataDir().parent_path() /
                   ("cinecube-bench-" + std::to_string(::getpid()));
    ScratchBesideDataFolder() { fs::create_directories(dir); }
    ~ScratchBesideDataFolder() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// The anchor: one upsert in its own transaction, committed to a WAL file synced in full.
class BareWalCommit {
public:
    explicit BareWalCommit(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_,
                     "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                     "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL,"
                     " int_value INTEGER, text_value TEXT)",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_,
                           "INSERT INTO prefs (key, int_value, text_value) VALUES (?1, ?2, NULL)"
                           " ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value,"
                           " text_value = excluded.text_value",
                           -1, &upsert_, nullptr);
    }
    ~BareWalCommit() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    void Commit(int value) {
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(upsert_, 1, "HighScore", -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, value);
        sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

void BM_PreferenceWriteAndSave(benchmark::State& state) {
    ScratchBesideDataFolder scratch;
    engine::PreferenceStore store(scratch.dir / "prefs.sqlite");
    BareWalCommit bare(scratch.dir / "anchor.sqlite");
    state.SetLabel(scratch.dir.parent_path().string());
    int score = 0;
    bench_support::Paired paired(state);
    for (auto _ : state) {
        ++score;
        paired.Iteration(
            [&] {
                store.SetInt("HighScore", score);
                store.Save();
            },
            [&] { bare.Commit(score); });
    }
}
BENCHMARK(BM_PreferenceWriteAndSave)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
