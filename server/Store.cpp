/*
 * Turns store requests into prepared statements and the resulting rows into Player and Entry
 * values. The score methods take the key that Board returns, together with a period. Submit leaves
 * the writing and counting to submit_score, and Total, Page and EntryOf read the counts it keeps.
 * Around starts from an Entry that already carries its rank; ranks count from 0 throughout.
 * CreatePlayer and Claim open transactions of their own, so neither belongs inside another one.
 */
#include "Store.h"

#include <algorithm>
#include <charconv>

namespace cinecube_server {

namespace {

// With the double overload beside it, a plain int would be ambiguous, so callers cast to long long
// first.
std::string Num(long long v) {
    return std::to_string(v);
}

// A double as text that reads back as the same double.
std::string Num(double v) {
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Hashes inside the database, so the table holds no plain token. It names $1, so a statement using
// it must pass the token as its first parameter.
#define TOKEN_HASH "sha256(convert_to($1, 'UTF8'))"
#define UTC_TEXT(column) \
    "to_char(" column " AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"')"
// An entry's columns: id, name, score, updated time, earliness.
#define ENTRY_COLUMNS_ONLY "p.id, p.name, s.score, " UTC_TEXT("s.updated_at") ", s.earliness"
#define ENTRY_COLUMNS ENTRY_COLUMNS_ONLY " FROM scores s JOIN players p ON p.pk = s.player "

// Relies on the column order of ENTRY_COLUMNS_ONLY. The rank comes from the caller, as Page and
// Around work it out from positions.
Entry ReadEntry(const Rows& rows, int row, long long rank) {
    return Entry{rows.Text(row, 0), rows.Text(row, 1), rank, rows.Double(row, 2),
                 rows.Text(row, 3)};
}

}  // namespace

Player Store::CreatePlayer(const std::string& id, const std::string& name,
                           const std::string& token) {
    return InTransaction(c_, [&] {
        // The tag is the last four bytes of the name: "Mika0042" gives "0042". The name needs at
        // least four, else the subtraction wraps around and substr throws.
        Rows made = c_.Exec("player_create",
                            "INSERT INTO players (id, tag, name) VALUES ($1, $2, $3) RETURNING pk",
                            {id, name.substr(name.size() - 4), name});
        const long long pk = made.Int(0, 0);
        c_.Exec("session_create",
                "INSERT INTO sessions (token_hash, player) VALUES (" TOKEN_HASH ", $2)",
                {token, Num(pk)});
        return Player{pk, id, name};
    });
}

std::optional<Player> Store::PlayerOfToken(const std::string& token) {
    Rows rows =
        c_.Exec("session_player",
                "SELECT p.pk, p.id, p.name FROM sessions s JOIN players p ON p.pk = s.player "
                "WHERE s.token_hash = " TOKEN_HASH,
                {token});
    if (rows.Count() == 0)
        return std::nullopt;
    return Player{rows.Int(0, 0), rows.Text(0, 1), rows.Text(0, 2)};
}

void Store::EndSession(const std::string& token) {
    c_.Exec("session_end", "DELETE FROM sessions WHERE token_hash = " TOKEN_HASH, {token});
}

std::string Store::TagOf(long long pk) {
    return c_.Exec("player_tag", "SELECT tag FROM players WHERE pk = $1", {Num(pk)}).Text(0, 0);
}

void Store::SetName(long long pk, const std::string& fullName) {
    c_.Exec("player_rename", "UPDATE players SET name = $2 WHERE pk = $1", {Num(pk), fullName});
}

// DO UPDATE also makes RETURNING give the row of an existing board, which DO NOTHING would not.
int Store::Board(const std::string& name, bool resetDaily) {
    Rows rows = c_.Exec("board_put",
                        "INSERT INTO boards (name, reset_daily) VALUES ($1, $2) "
                        "ON CONFLICT (name) DO UPDATE SET reset_daily = excluded.reset_daily "
                        "RETURNING id",
                        {name, resetDaily ? "true" : "false"});
    return static_cast<int>(rows.Int(0, 0));
}

// The answer describes the kept best, which need not be this submission: with 120 stored, sending
// 100 or 120 returns 120 with its old time and its rank.
Entry Store::Submit(int board, int period, const Player& player, double score,
                    const std::string& now) {
    // One statement: the best, its counts and its rank in one transaction.
    Rows rows = c_.Exec("score_submit",
                        "SELECT r.score, " UTC_TEXT(
                            "r.updated_at") ", r.rank FROM submit_score($1, $2, $3, $4, $5) r",
                        {Num(static_cast<long long>(board)), Num(static_cast<long long>(period)),
                         Num(player.pk), Num(score), now});
    return Entry{player.id, player.name, rows.Int(0, 2), rows.Double(0, 0), rows.Text(0, 1)};
}

long long Store::Total(int board, int period) {
    return c_
        .Exec("board_total",
              "SELECT COALESCE(sum(n), 0) FROM rank_buckets WHERE board = $1 AND period = $2",
              {Num(static_cast<long long>(board)), Num(static_cast<long long>(period))})
        .Int(0, 0);
}

std::vector<Entry> Store::Page(int board, int period, long long offset, int limit) {
    const std::string b = Num(static_cast<long long>(board)),
                      p = Num(static_cast<long long>(period));
    // page_start gives the top of a block and how many of its entries to skip. If the first two
    // blocks hold 3 and 4 entries, offset 5 falls in the second and 2 are skipped, so OFFSET stays
    // within one block however deep the page is.
    Rows start = c_.Exec("page_start", "SELECT * FROM page_start($1, $2, $3)", {b, p, Num(offset)});
    std::vector<Entry> entries;
    // An offset at or past the end finds no bucket and gives an empty page.
    if (start.Count() == 0 || start.IsNull(0, 0))
        return entries;
    Rows rows =
        c_.Exec("page_rows",
                "SELECT " ENTRY_COLUMNS
                "WHERE s.board = $1 AND s.period = $2 AND (s.score, s.earliness) <= ($3, $4) "
                "ORDER BY s.score DESC, s.earliness DESC OFFSET $5 LIMIT $6",
                {b, p, start.Text(0, 0), start.Text(0, 1), start.Text(0, 2),
                 Num(static_cast<long long>(limit))});
    for (int i = 0; i < rows.Count(); ++i)
        entries.push_back(ReadEntry(rows, i, offset + i));
    return entries;
}

// rank_of runs within the same statement, so it sees the same snapshot as the row it ranks.
std::optional<Entry> Store::EntryOf(int board, int period, const Player& player) {
    Rows rows = c_.Exec(
        "entry_of",
        "SELECT " ENTRY_COLUMNS_ONLY
        ", rank_of($1, $2, s.score, s.earliness) "
        "FROM scores s JOIN players p ON p.pk = s.player "
        "WHERE s.board = $1 AND s.period = $2 AND s.player = $3",
        {Num(static_cast<long long>(board)), Num(static_cast<long long>(period)), Num(player.pk)});
    if (rows.Count() == 0)
        return std::nullopt;
    return ReadEntry(rows, 0, rows.Int(0, 5));
}

std::vector<Entry> Store::Around(int board, int period, const Entry& player, int limit) {
    const std::string b = Num(static_cast<long long>(board)),
                      p = Num(static_cast<long long>(period));
    // The player's key, read again in this statement's terms.
    Rows me = c_.Exec("around_key",
                      "SELECT s.score, s.earliness FROM scores s JOIN players p ON p.pk = s.player "
                      "WHERE s.board = $1 AND s.period = $2 AND p.id = $3",
                      {b, p, player.playerId});
    std::vector<Entry> entries;
    if (me.Count() == 0)
        return entries;
    const std::vector<std::string> key = {b, p, me.Text(0, 0), me.Text(0, 1),
                                          Num(static_cast<long long>(limit))};
    // Ascending order makes LIMIT keep the entries nearest the player; the loop that adds them
    // walks backwards to put the best first.
    Rows above =
        c_.Exec("around_above",
                "SELECT " ENTRY_COLUMNS
                "WHERE s.board = $1 AND s.period = $2 AND (s.score, s.earliness) > ($3, $4) "
                "ORDER BY s.score ASC, s.earliness ASC LIMIT $5",
                key);
    Rows below =
        c_.Exec("around_below",
                "SELECT " ENTRY_COLUMNS
                "WHERE s.board = $1 AND s.period = $2 AND (s.score, s.earliness) < ($3, $4) "
                "ORDER BY s.score DESC, s.earliness DESC LIMIT $5",
                key);
    // With rank 5 and two entries above, i goes 1, 0 and gives ranks 3, 4; those below get 6, 7.
    for (int i = above.Count() - 1; i >= 0; --i)
        entries.push_back(ReadEntry(above, i, player.rank - 1 - i));
    entries.push_back(player);
    for (int i = 0; i < below.Count(); ++i)
        entries.push_back(ReadEntry(below, i, player.rank + 1 + i));
    return entries;
}

// Gives a player the same number on each call: the first player gets 1, the next 2, and the first
// again 1.
long long Store::Claim(const std::string& counter, const Player& player) {
    return InTransaction(c_, [&] {
        const std::vector<std::string> key = {counter, Num(player.pk)};
        // A first run of the same player elsewhere waits here until that one commits.
        Rows fresh =
            c_.Exec("claim_take",
                    "INSERT INTO counter_claims (name, player, value) VALUES ($1, $2, NULL) "
                    "ON CONFLICT DO NOTHING RETURNING player",
                    key);
        if (fresh.Count() == 0) {
            return c_
                .Exec("claim_read",
                      "SELECT value FROM counter_claims WHERE name = $1 AND player = $2", key)
                .Int(0, 0);
        }
        // The upsert locks the counter's row until commit, so claims on one counter queue up, and
        // a rollback takes the increment back, leaving no gap.
        const long long value =
            c_.Exec("counter_next",
                    "INSERT INTO counters AS c (name, value) VALUES ($1, 1) "
                    "ON CONFLICT (name) DO UPDATE SET value = c.value + 1 RETURNING value",
                    {counter})
                .Int(0, 0);
        c_.Exec("claim_set", "UPDATE counter_claims SET value = $3 WHERE name = $1 AND player = $2",
                {counter, Num(player.pk), Num(value)});
        return value;
    });
}

}  // namespace cinecube_server
