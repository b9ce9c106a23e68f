/*
 * Keeps players, the current session, leaderboard scores and named counters in one SQLite file,
 * and serves ranks from in-memory indexes built from the score rows. The constructor opens and
 * checks the file, then prepares every statement; the methods bind, step and reset those shared
 * statements. Score writes change the tables first and mirror the change into a rank index if one
 * is loaded, so a later rank lookup need not reread the board. A rollback discards all the
 * indexes, because they cannot be undone along with the tables. Order is by score from high to
 * low, then by the lower sequence number.
 */
#include "engine/services/ServicesStore.h"

#include <sqlite3.h>

#include <map>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SqliteFile.h"
#include "engine/services/RankIndex.h"
#include "engine/services/SqliteStatement.h"

namespace engine {

namespace {

// Runs on every open, so each statement must tolerate tables that exist already; editing a column
// here does not change an existing file. The CHECK limits the session to one row, and the UNIQUE
// constraint limits a player to one score per board and period. The scores_by_rank index has the
// same order as the ranking queries.
constexpr const char* kSchema = R"sql(
PRAGMA journal_mode=WAL;
PRAGMA synchronous=NORMAL;
CREATE TABLE IF NOT EXISTS players(
    id TEXT PRIMARY KEY, name TEXT NOT NULL, tag TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS session(
    slot INTEGER PRIMARY KEY CHECK (slot = 0), player TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS scores(
    seq INTEGER PRIMARY KEY, board TEXT NOT NULL, period TEXT NOT NULL, player TEXT NOT NULL,
    score REAL NOT NULL, updated_at TEXT NOT NULL, UNIQUE (board, period, player));
CREATE INDEX IF NOT EXISTS scores_by_rank ON scores(board, period, score DESC, seq);
CREATE TABLE IF NOT EXISTS totals(
    board TEXT NOT NULL, period TEXT NOT NULL, total INTEGER NOT NULL,
    PRIMARY KEY (board, period)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;
)sql";

// The columns every entry query selects, in this order.
#define ENTRY_COLUMNS                                                                    \
    "SELECT s.player, COALESCE(p.name, ''), s.score, s.updated_at, s.seq FROM scores s " \
    "LEFT JOIN players p ON p.id = s.player "

// Resets a statement when the scope that uses it ends, also on a failure.
class Using {
public:
    explicit Using(SqliteStatement& s) : s_(s) {}
    // A statement left on a row would keep its read transaction open, and the next user needs to
    // start from the first row.
    ~Using() { s_.Reset(); }
    SqliteStatement* operator->() { return &s_; }

private:
    SqliteStatement& s_;
};

}  // namespace

struct ServicesStore::Impl {
    // Also when the constructor fails half way. The statements are finalised after this
    // body runs; close_v2 frees the connection with the last of them.
    ~Impl() { Close(); }
    // SQLite ignores a null handle, so the destructor may call this again after the constructor
    // has already closed a damaged file.
    void Close() {
        sqlite3_close_v2(db);
        db = nullptr;
    }

    // Opens and checks the file and lays out the tables; answers SQLite's code and, on a
    // failure, why. The full check also finds damaged indexes, which the lookups rely on.
    int Open(const std::filesystem::path& file, std::string& why) {
        // SQLite normally hands back a connection even when opening fails, and the error text is
        // read from it. The handle is null only when there was no memory for it.
        if (sqlite3_open(file.string().c_str(), &db) != SQLITE_OK) {
            why = db ? sqlite3_errmsg(db) : "out of memory";
            return db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
        }
        // Waits up to 2000 ms for a lock held by another connection before giving up. It is set
        // before the check and the schema so that both benefit.
        sqlite3_busy_timeout(db, 2000);
        if (const int rc = sqlitefile::CheckIntegrity(db, why); rc != SQLITE_OK)
            return rc;
        if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
            why = sqlite3_errmsg(db);
            return sqlite3_extended_errcode(db);
        }
        return SQLITE_OK;
    }

    sqlite3* db = nullptr;
    // Prepared once and reused. Each has a single cursor, so a method must end its Using before it
    // calls another method that runs the same statement.
    std::unique_ptr<SqliteStatement> createPlayer, findPlayer, renamePlayer, session, setSession,
        clearSession, findEntry, deleteEntry, insertEntry, bumpTotal, total, dropPeriods,
        dropTotals, orderOf, page, tiesAbove, above, tiesBelow, below, nextCount;
    // Number of InTransaction calls now running, used to give each nested savepoint its own name.
    int savepointDepth = 0;
    // Rank indexes of the (board, period) pairs asked for a rank so far, loaded on first use.
    std::map<std::pair<std::string, std::string>, RankIndex> ranks;

    // Answers the pair's index, reading all its scores on the first request; a pair without scores
    // gets an empty index that is kept too. The reference is valid until a rollback clears the map
    // or the period is dropped.
    RankIndex& Ranks(const std::string& board, const std::string& period) {
        auto [it, fresh] = ranks.try_emplace({board, period});
        if (fresh) {
            Using load(*orderOf);
            load->Bind(1, board).Bind(2, period);
            while (load->Step())
                it->second.Insert({load->Double(0), load->Int(1)});
        }
        return it->second;
    }
    // Never loads anything. Null tells a writer that there is no index to keep in step, since a
    // later load will read the new rows from the table.
    RankIndex* LoadedRanks(const std::string& board, const std::string& period) {
        auto it = ranks.find({board, period});
        return it == ranks.end() ? nullptr : &it->second;
    }

    std::unique_ptr<SqliteStatement> Prepare(const char* sql) {
        return std::make_unique<SqliteStatement>(db, sql);
    }

    // Relies on the column order of ENTRY_COLUMNS. The rank is not stored in a row, so the caller
    // works it out; the sequence number in column 4 is read separately where needed.
    static LeaderboardEntry ReadEntry(SqliteStatement& s, int rank) {
        LeaderboardEntry e;
        e.playerId = s.Text(0);
        e.playerName = s.Text(1);
        e.score = s.Double(2);
        e.updatedTime = s.Text(3);
        e.rank = rank;
        return e;
    }
};

ServicesStore::ServicesStore(const std::filesystem::path& file) : impl_(std::make_unique<Impl>()) {
    std::error_code ec;
    // A bare file name has no parent to create. The error code is not looked at here, as a missing
    // folder makes the open below fail with its own message.
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    std::string why;
    int rc = impl_->Open(file, why);
    // Only damage leads to a new file. Other failures, such as a lock that outlasts the timeout,
    // go on to the throw below and leave the file in place.
    if (sqlitefile::IsDamage(rc)) {
        // Left in place, a damaged file would keep the online features dead on every start.
        impl_->Close();
        const auto aside = sqlitefile::SetAside(file, ec);
        if (aside.empty()) {
            throw std::runtime_error("Services data " + file.string() + " is damaged (" + why +
                                     ") and cannot be moved aside: " + ec.message());
        }
        Log::Error("Services: " + file.string() + " is damaged (" + why + "); kept it as " +
                   aside.string() + " and started a new file");
        // The second attempt gets no further recovery: whatever it answers is judged by the check
        // below.
        rc = impl_->Open(file, why);
    }
    if (rc != SQLITE_OK)
        throw std::runtime_error("Cannot open services data " + file.string() + ": " + why);
    auto& i = *impl_;
    i.createPlayer = i.Prepare("INSERT INTO players(id, name, tag) VALUES (?1, ?2, ?3)");
    i.findPlayer = i.Prepare("SELECT id, name, tag FROM players WHERE id = ?1");
    i.renamePlayer = i.Prepare("UPDATE players SET name = ?2 WHERE id = ?1");
    i.session = i.Prepare("SELECT player FROM session WHERE slot = 0");
    i.setSession = i.Prepare("INSERT OR REPLACE INTO session(slot, player) VALUES (0, ?1)");
    i.clearSession = i.Prepare("DELETE FROM session");
    // Finds one row at most, through the UNIQUE constraint. The left join still yields the entry,
    // with an empty name, when the player has no row in players.
    i.findEntry = i.Prepare(ENTRY_COLUMNS "WHERE s.board = ?1 AND s.period = ?2 AND s.player = ?3");
    i.deleteEntry = i.Prepare("DELETE FROM scores WHERE seq = ?1");
    i.insertEntry = i.Prepare(
        "INSERT INTO scores(board, period, player, score, updated_at) VALUES (?1, ?2, ?3, ?4, ?5)");
    // The first score of a period creates the row with 1, and each later run adds 1.
    i.bumpTotal = i.Prepare(
        "INSERT INTO totals(board, period, total) VALUES (?1, ?2, 1) "
        "ON CONFLICT(board, period) DO UPDATE SET total = total + 1");
    i.total = i.Prepare("SELECT total FROM totals WHERE board = ?1 AND period = ?2");
    // Periods compare as text, so their names must sort in time order: "9" would count as later
    // than "10".
    i.dropPeriods = i.Prepare("DELETE FROM scores WHERE board = ?1 AND period < ?2");
    i.dropTotals = i.Prepare("DELETE FROM totals WHERE board = ?1 AND period < ?2");
    i.orderOf = i.Prepare(
        "SELECT score, seq FROM scores WHERE board = ?1 AND period = ?2 ORDER BY score DESC, seq");
    i.page = i.Prepare(ENTRY_COLUMNS
                       "WHERE s.board = ?1 AND s.period = ?2 "
                       "ORDER BY s.score DESC, s.seq ASC LIMIT ?3 OFFSET ?4");
    // Neighbours walk outwards from the player: nearest first.
    i.tiesAbove = i.Prepare(ENTRY_COLUMNS
                            "WHERE s.board = ?1 AND s.period = ?2 AND s.score = ?3 AND s.seq < ?4 "
                            "ORDER BY s.seq DESC LIMIT ?5");
    // The exact reverse of rank order. For a player with 80 below 100 (seq 1), 90 (seq 2) and 90
    // (seq 5), it gives 90 (seq 5), 90 (seq 2), then 100.
    i.above = i.Prepare(ENTRY_COLUMNS
                        "WHERE s.board = ?1 AND s.period = ?2 AND s.score > ?3 "
                        "ORDER BY s.score ASC, s.seq DESC LIMIT ?5");
    i.tiesBelow = i.Prepare(ENTRY_COLUMNS
                            "WHERE s.board = ?1 AND s.period = ?2 AND s.score = ?3 AND s.seq > ?4 "
                            "ORDER BY s.seq ASC LIMIT ?5");
    i.below = i.Prepare(ENTRY_COLUMNS
                        "WHERE s.board = ?1 AND s.period = ?2 AND s.score < ?3 "
                        "ORDER BY s.score DESC, s.seq ASC LIMIT ?5");
    // Adds and reads in one statement, so a new counter answers 1 and the next call 2.
    i.nextCount = i.Prepare(
        "INSERT INTO counters(name, value) VALUES (?1, 1) "
        "ON CONFLICT(name) DO UPDATE SET value = value + 1 RETURNING value");
}

ServicesStore::~ServicesStore() = default;

// Runs the work so that either all its writes stay or none do. Calls may nest: the outermost
// savepoint is work0, one inside it work1, and a failure in work1 undoes only that part unless the
// exception travels further out.
void ServicesStore::InTransaction(const std::function<void()>& work) {
    const std::string name = "work" + std::to_string(impl_->savepointDepth);
    SqliteExec(impl_->db, ("SAVEPOINT " + name).c_str());
    ++impl_->savepointDepth;
    try {
        work();
    } catch (...) {
        --impl_->savepointDepth;
        // ROLLBACK TO undoes the writes but leaves the savepoint on the stack, so it must be
        // released as well or the transaction would stay open.
        SqliteExec(impl_->db, ("ROLLBACK TO " + name + "; RELEASE " + name).c_str());
        impl_->ranks.clear();  // they may hold what was rolled back; reloaded when needed
        throw;
    }
    --impl_->savepointDepth;
    SqliteExec(impl_->db, ("RELEASE " + name).c_str());
}

void ServicesStore::CreatePlayer(const Player& player) {
    Using s(*impl_->createPlayer);
    s->Bind(1, player.id).Bind(2, player.name).Bind(3, player.tag).Run();
}

std::optional<ServicesStore::Player> ServicesStore::FindPlayer(const std::string& id) {
    Using s(*impl_->findPlayer);
    s->Bind(1, id);
    if (!s->Step())
        return std::nullopt;
    return Player{s->Text(0), s->Text(1), s->Text(2)};
}

// An unknown id matches no row and changes nothing.
void ServicesStore::SetPlayerName(const std::string& id, const std::string& fullName) {
    Using s(*impl_->renamePlayer);
    s->Bind(1, id).Bind(2, fullName).Run();
}

std::optional<std::string> ServicesStore::SessionPlayer() {
    Using s(*impl_->session);
    if (!s->Step())
        return std::nullopt;
    return s->Text(0);
}

void ServicesStore::SetSessionPlayer(const std::string& id) {
    Using s(*impl_->setSession);
    s->Bind(1, id).Run();
}

void ServicesStore::ClearSession() {
    Using clear(*impl_->clearSession);
    clear->Run();
}

LeaderboardEntry ServicesStore::AddScore(const std::string& board, const std::string& period,
                                         const std::string& playerId, double score,
                                         const std::string& updatedTime) {
    // The entry answered is the stored best, not always this score: adding 80 after 100 answers
    // the 100 with its earlier time.
    PutScore(board, period, playerId, score, updatedTime);
    auto entry = PlayerEntry(board, period, playerId);
    if (!entry)
        throw std::runtime_error("Services storage failed: the score just stored cannot be read");
    return *entry;
}

// Stores the score if it beats the player's best in this period and answers whether it did. An
// improvement replaces the row rather than updating it, to obtain a new sequence number.
bool ServicesStore::PutScore(const std::string& board, const std::string& period,
                             const std::string& playerId, double score,
                             const std::string& updatedTime) {
    bool changed = false;
    InTransaction([&] {
        std::optional<RankIndex::Key> old;
        {
            Using find(*impl_->findEntry);
            find->Bind(1, board).Bind(2, period).Bind(3, playerId);
            if (find->Step()) {
                // An equal score stops here too, so repeating a best does not cost the player
                // their place among ties. The return leaves only the lambda, and the savepoint is
                // still released.
                if (find->Double(2) >= score)
                    return;  // the best stands
                old = RankIndex::Key{find->Double(2), find->Int(4)};
            }
        }
        // Taken without loading: a score write alone should not read a whole board.
        RankIndex* ranks = impl_->LoadedRanks(board, period);
        if (old) {
            // The old row must go before the insert, or the UNIQUE constraint would reject the new
            // one. The total stays as it is, because it counts players and not submissions.
            Using drop(*impl_->deleteEntry);
            drop->Bind(1, old->seq).Run();
            if (ranks)
                ranks->Erase(*old);
        } else {
            Using count(*impl_->bumpTotal);
            count->Bind(1, board).Bind(2, period).Run();
        }
        // A new row takes a sequence number above every other, so ties rank it last.
        Using insert(*impl_->insertEntry);
        // If A has 90 at seq 1 and B has 100 at seq 2, A's new 100 gets seq 3 and ranks below B.
        insert->Bind(1, board).Bind(2, period).Bind(3, playerId).Bind(4, score);
        insert->Bind(5, updatedTime).Run();
        // seq is the table's integer primary key and so its rowid, which makes the last insert id
        // the key the index needs. Read it before any other insert on this connection.
        if (ranks)
            ranks->Insert({score, sqlite3_last_insert_rowid(impl_->db)});
        changed = true;
    });
    return changed;
}

std::optional<LeaderboardEntry> ServicesStore::PlayerEntry(const std::string& board,
                                                           const std::string& period,
                                                           const std::string& playerId) {
    LeaderboardEntry entry;
    long long seq = 0;
    {
        Using find(*impl_->findEntry);
        find->Bind(1, board).Bind(2, period).Bind(3, playerId);
        if (!find->Step())
            return std::nullopt;
        entry = Impl::ReadEntry(*impl_->findEntry, 0);
        seq = find->Int(4);
    }
    // Score and seq together place the entry among ties. The first call for a pair loads its whole
    // index, so it costs far more than later ones.
    entry.rank = static_cast<int>(impl_->Ranks(board, period).Above({entry.score, seq}));
    return entry;
}

std::vector<LeaderboardEntry> ServicesStore::Page(const std::string& board,
                                                  const std::string& period, int offset,
                                                  int limit) {
    std::vector<LeaderboardEntry> entries;
    Using page(*impl_->page);
    page->Bind(1, board).Bind(2, period).Bind(3, limit).Bind(4, offset);
    while (page->Step()) {
        // Ranks count from zero. The size is read before the entry is added, so with offset 20 the
        // first entry gets rank 20 and the next 21.
        entries.push_back(Impl::ReadEntry(*impl_->page, offset + static_cast<int>(entries.size())));
    }
    return entries;
}

// Answers up to `limit` neighbours on each side with the player between them, best first, or
// nothing if the player has no entry. The given score and rank are used as they are, so they must
// match what is stored now.
std::vector<LeaderboardEntry> ServicesStore::Around(const std::string& board,
                                                    const std::string& period,
                                                    const LeaderboardEntry& player, int limit) {
    long long seq = 0;
    {
        Using find(*impl_->findEntry);
        find->Bind(1, board).Bind(2, period).Bind(3, player.playerId);
        if (!find->Step())
            return {};
        seq = find->Int(4);
    }
    // Collects up to `limit` neighbours on one side: equal scores first, then the next scores.
    auto side = [&](SqliteStatement& ties, SqliteStatement& rest, int step) {
        std::vector<LeaderboardEntry> found;
        for (SqliteStatement* s : {&ties, &rest}) {
            // The second query only fills what the ties left open: with limit 3 and two ties
            // found, it asks for one more. A limit of zero or less asks for none, leaving the
            // player alone in the result.
            const int want = limit - static_cast<int>(found.size());
            if (want <= 0)
                break;
            Using query(*s);
            // The queries for other scores do not use ?4, but their ?5 makes SQLite count five
            // parameters, so one set of bindings fits both.
            query->Bind(1, board).Bind(2, period).Bind(3, player.score).Bind(4, seq);
            query->Bind(5, want);
            while (query->Step()) {
                const int distance = static_cast<int>(found.size()) + 1;
                // Counts outwards from the player: at rank 5, the neighbours above get 4, 3 and 2,
                // and those below 6, 7 and 8.
                found.push_back(Impl::ReadEntry(*s, player.rank + step * distance));
            }
        }
        return found;
    };
    auto above = side(*impl_->tiesAbove, *impl_->above, -1);
    auto below = side(*impl_->tiesBelow, *impl_->below, +1);
    // The upper side was collected nearest first, so it is reversed to read from the best rank
    // down.
    std::vector<LeaderboardEntry> entries(above.rbegin(), above.rend());
    entries.push_back(player);
    entries.insert(entries.end(), below.begin(), below.end());
    return entries;
}

// Reads the kept count instead of counting score rows. A period without scores has no row and
// answers 0.
int ServicesStore::Total(const std::string& board, const std::string& period) {
    Using s(*impl_->total);
    s->Bind(1, board).Bind(2, period);
    return s->Step() ? static_cast<int>(s->Int(0)) : 0;
}

// Deletes scores and totals together, so that a total never outlives the entries it counts. The
// current period itself stays.
void ServicesStore::DropPeriodsBefore(const std::string& board, const std::string& current) {
    InTransaction([&] {
        Using entries(*impl_->dropPeriods);
        entries->Bind(1, board).Bind(2, current).Run();
        Using totals(*impl_->dropTotals);
        totals->Bind(1, board).Bind(2, current).Run();
    });
    // The dropped periods' rank indexes would still hold the deleted entries, should the
    // clock ever come back to one of those days.
    std::erase_if(impl_->ranks, [&](const auto& item) {
        // The same text comparison as in the two deletes, so the indexes removed are those of the
        // deleted periods.
        return item.first.first == board && item.first.second < current;
    });
}

long long ServicesStore::NextCount(const std::string& name) {
    Using s(*impl_->nextCount);
    s->Bind(1, name);
    if (!s->Step())
        throw std::runtime_error("Counter " + name + " did not answer");
    const long long value = s->Int(0);
    // Steps on to the end so that the statement completes before it is reset.
    while (s->Step()) {
    }
    return value;
}

}  // namespace engine
#undef ENTRY_COLUMNS
