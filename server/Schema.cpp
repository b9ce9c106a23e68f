/*
 * Builds and upgrades the database tables and the SQL functions that keep ranks countable.
 * submit_score writes a player's best and moves its counts in rank_buckets and rank_blocks in the
 * same transaction; rank_of and page_start read those counts, so a write to scores that bypasses
 * them makes ranks and pages wrong. For a score of 7.5, rank_of sums the buckets from 8 up, then
 * the blocks ahead of it with scores under 8, then counts the entries ahead in its own block; the
 * leader gets 0. MigrateSchema applies the texts in list order, and a text's index plus one is its
 * version.
 */
#include "Schema.h"

#include <string>
#include <vector>

namespace cinecube_server {

namespace {

// Migrations in order; a migration once shipped is never edited, only followed by another.
//
// Ranks: a board keeps each player's best as one row of `scores`, ordered by score high to low
// and then by `earliness` high to low (2^62 minus the submission's sequence number, so the
// earlier submission ranks first and both columns sort the same way). A player's rank is the
// number of entries before it, taken from counts kept in the same transaction as every write:
//   rank_buckets  how many entries have a score in each whole-number bucket [b, b + 1);
//   rank_blocks   how many entries have each exact score within each block of 2^14
//                 earliness values;
// so a rank adds up the buckets above, the blocks above within its bucket, and counts at most
// one block of index entries. It stays fast however many entries share a score.
const std::vector<const char*> kMigrations = {
    // 1: players, sessions, boards, scores and their rank counts, counters.
    R"sql(
CREATE TABLE players (
    pk bigserial PRIMARY KEY,
    id text NOT NULL UNIQUE,
    tag text NOT NULL,
    name text NOT NULL,
    created_at timestamptz NOT NULL DEFAULT now()
);
CREATE TABLE sessions (
    token_hash bytea PRIMARY KEY,
    player bigint NOT NULL REFERENCES players(pk) ON DELETE CASCADE,
    created_at timestamptz NOT NULL DEFAULT now()
);
CREATE TABLE boards (
    id smallserial PRIMARY KEY,
    name text NOT NULL UNIQUE,
    reset_daily boolean NOT NULL
);
CREATE SEQUENCE score_order;
CREATE TABLE scores (
    board smallint NOT NULL REFERENCES boards(id),
    period integer NOT NULL,
    player bigint NOT NULL REFERENCES players(pk),
    score double precision NOT NULL,
    earliness bigint NOT NULL,
    updated_at timestamptz NOT NULL,
    PRIMARY KEY (board, period, player)
);
CREATE INDEX scores_by_rank ON scores (board, period, score DESC, earliness DESC) INCLUDE (player);
CREATE TABLE rank_buckets (
    board smallint NOT NULL, period integer NOT NULL, bucket bigint NOT NULL, n bigint NOT NULL,
    PRIMARY KEY (board, period, bucket)
);
CREATE TABLE rank_blocks (
    board smallint NOT NULL, period integer NOT NULL, score double precision NOT NULL,
    block bigint NOT NULL, n bigint NOT NULL,
    PRIMARY KEY (board, period, score, block)
);
CREATE TABLE counters (name text PRIMARY KEY, value bigint NOT NULL);
CREATE TABLE counter_claims (
    name text NOT NULL,
    player bigint NOT NULL REFERENCES players(pk) ON DELETE CASCADE,
    value bigint,  -- unset only inside the transaction that claims it
    PRIMARY KEY (name, player),
    UNIQUE (name, value)
);

-- Add `delta` to one count; a count that reaches 0 goes.
CREATE FUNCTION bucket_count(p_board smallint, p_period integer, p_bucket bigint,
                             p_delta integer)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    v_left bigint;
BEGIN
    IF p_delta > 0 THEN
        INSERT INTO rank_buckets AS b VALUES (p_board, p_period, p_bucket, p_delta)
            ON CONFLICT (board, period, bucket) DO UPDATE SET n = b.n + excluded.n;
        RETURN;
    END IF;
    UPDATE rank_buckets SET n = n + p_delta
        WHERE board = p_board AND period = p_period AND bucket = p_bucket
        RETURNING n INTO v_left;
    IF v_left <= 0 THEN
        DELETE FROM rank_buckets WHERE board = p_board AND period = p_period AND bucket = p_bucket;
    END IF;
END $$;
CREATE FUNCTION block_count(p_board smallint, p_period integer, p_score double precision,
                            p_block bigint, p_delta integer)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    v_left bigint;
BEGIN
    IF p_delta > 0 THEN
        INSERT INTO rank_blocks AS b VALUES (p_board, p_period, p_score, p_block, p_delta)
            ON CONFLICT (board, period, score, block) DO UPDATE SET n = b.n + excluded.n;
        RETURN;
    END IF;
    UPDATE rank_blocks SET n = n + p_delta
        WHERE board = p_board AND period = p_period AND score = p_score AND block = p_block
        RETURNING n INTO v_left;
    IF v_left <= 0 THEN
        DELETE FROM rank_blocks WHERE board = p_board AND period = p_period
            AND score = p_score AND block = p_block;
    END IF;
END $$;

-- How many entries rank above (score, earliness) on one board period.
CREATE FUNCTION rank_of(p_board smallint, p_period integer, p_score double precision,
                        p_earliness bigint)
RETURNS bigint LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_bucket bigint := floor(p_score);
    v_block bigint := p_earliness >> 14;
    v_rank bigint;
    v_more bigint;
BEGIN
    SELECT COALESCE(sum(n), 0) INTO v_rank FROM rank_buckets
        WHERE board = p_board AND period = p_period AND bucket > v_bucket;
    SELECT COALESCE(sum(n), 0) INTO v_more FROM rank_blocks
        WHERE board = p_board AND period = p_period
          AND score < v_bucket + 1 AND (score, block) > (p_score, v_block);
    v_rank := v_rank + v_more;
    SELECT count(*) INTO v_more FROM scores
        WHERE board = p_board AND period = p_period AND score = p_score
          AND earliness > p_earliness AND earliness <= ((v_block << 14) | 16383);
    RETURN v_rank + v_more;
END $$;

-- Where a page that starts at `p_offset` begins: the key of the first entry of the block it
-- falls in and how many entries of that block come before it.
CREATE FUNCTION page_start(p_board smallint, p_period integer, p_offset bigint)
RETURNS TABLE (start_score double precision, start_earliness bigint, skip bigint)
LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_bucket bigint;
    v_before bigint;
    v_score double precision;
    v_block bigint;
    v_within bigint;
BEGIN
    SELECT x.bucket, x.upto - x.n INTO v_bucket, v_before FROM (
        SELECT b.bucket, b.n, sum(b.n) OVER (ORDER BY b.bucket DESC) AS upto FROM rank_buckets b
            WHERE b.board = p_board AND b.period = p_period) x
        WHERE x.upto > p_offset ORDER BY x.bucket DESC LIMIT 1;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    SELECT y.score, y.block, y.upto - y.n INTO v_score, v_block, v_within FROM (
        SELECT b.score, b.block, b.n,
               sum(b.n) OVER (ORDER BY b.score DESC, b.block DESC) AS upto
            FROM rank_blocks b
            WHERE b.board = p_board AND b.period = p_period
              AND b.score >= v_bucket AND b.score < v_bucket + 1) y
        WHERE y.upto > p_offset - v_before ORDER BY y.score DESC, y.block DESC LIMIT 1;
    RETURN QUERY SELECT v_score, (v_block << 14) | 16383, p_offset - v_before - v_within;
END $$;

-- Keeps the player's best. Counts change in one order (buckets before blocks, the lower key
-- first: an improved score's old keys are below its new ones), so two submissions that swap
-- places never wait on each other in a circle.
CREATE FUNCTION submit_score(p_board smallint, p_period integer, p_player bigint,
                             p_score double precision, p_now timestamptz)
RETURNS TABLE (score double precision, updated_at timestamptz, rank bigint)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
    v_old scores%ROWTYPE;
    v_earliness bigint;
BEGIN
    LOOP
        SELECT * INTO v_old FROM scores s
            WHERE s.board = p_board AND s.period = p_period AND s.player = p_player FOR UPDATE;
        IF FOUND AND v_old.score >= p_score THEN
            RETURN QUERY SELECT v_old.score, v_old.updated_at,
                rank_of(p_board, p_period, v_old.score, v_old.earliness);
            RETURN;
        END IF;
        v_earliness := 4611686018427387904 - nextval('score_order');
        IF FOUND THEN
            UPDATE scores s SET score = p_score, earliness = v_earliness, updated_at = p_now
                WHERE s.board = p_board AND s.period = p_period AND s.player = p_player;
            IF floor(v_old.score) <> floor(p_score) THEN
                PERFORM bucket_count(p_board, p_period, floor(v_old.score)::bigint, -1);
                PERFORM bucket_count(p_board, p_period, floor(p_score)::bigint, 1);
            END IF;
            PERFORM block_count(p_board, p_period, v_old.score, v_old.earliness >> 14, -1);
            PERFORM block_count(p_board, p_period, p_score, v_earliness >> 14, 1);
            RETURN QUERY SELECT p_score, p_now, rank_of(p_board, p_period, p_score, v_earliness);
            RETURN;
        END IF;
        INSERT INTO scores AS s VALUES (p_board, p_period, p_player, p_score, v_earliness, p_now)
            ON CONFLICT DO NOTHING;
        IF FOUND THEN
            PERFORM bucket_count(p_board, p_period, floor(p_score)::bigint, 1);
            PERFORM block_count(p_board, p_period, p_score, v_earliness >> 14, 1);
            RETURN QUERY SELECT p_score, p_now, rank_of(p_board, p_period, p_score, v_earliness);
            RETURN;
        END IF;
        -- The same player's other submission inserted first: go again with its row.
    END LOOP;
END $$;
)sql",
};

}  // namespace

// Expects a connection with no transaction open, since each migration issues its own BEGIN and
// COMMIT. Calling it again on a current schema changes nothing and gives the same version. A
// failed migration is thrown on to the caller, with the schema left at the last version that was
// committed.
int MigrateSchema(Connection& c) {
    // The lock belongs to the session, not to a transaction, so it stays held across the commits
    // below, and everything up to the unlock must use this same connection. It is taken before the
    // try, so a failure to get it does not lead to unlocking a lock that is not held. The number
    // has to be the same in each server that migrates this database.
    c.Run("SELECT pg_advisory_lock(4242001)");
    try {
        // Created outside the migrations because the version has to be readable before the first
        // of them runs. IF NOT EXISTS makes this do nothing on later starts.
        c.Run(
            "CREATE TABLE IF NOT EXISTS schema_version (version integer PRIMARY KEY, "
            "applied_at timestamptz NOT NULL DEFAULT now())");
        // Read only once the lock is held: a server that waited sees the versions an earlier one
        // recorded and skips them. max over an empty table is NULL, which COALESCE turns into 0,
        // so a new database starts with migration 1.
        Rows current =
            c.Exec("schema_current", "SELECT COALESCE(max(version), 0) FROM schema_version", {});
        int version = static_cast<int>(current.Int(0, 0));
        // Versions count from 1 and the list from 0. With one migration and version 0, next is 1,
        // kMigrations[0] runs and the loop ends at 2. A database whose version is higher than the
        // list is long skips the loop and keeps its number.
        for (int next = version + 1; next <= static_cast<int>(kMigrations.size()); ++next) {
            // The migration and its version row commit together. If either fails, both are undone,
            // so a later start tries the same migration again with no half-made tables in its way;
            // migrations committed before it stay.
            InTransaction(c, [&] {
                // Goes through PQexec as one string, which lets a migration hold many statements
                // separated by semicolons, but no parameters. As it runs inside a transaction, the
                // text must not contain its own COMMIT, nor a command PostgreSQL refuses there,
                // such as CREATE INDEX CONCURRENTLY.
                c.Run(kMigrations[next - 1]);
                // The version is the primary key, so recording the same number twice fails and
                // takes the migration back with it.
                c.Exec("schema_record", "INSERT INTO schema_version (version) VALUES ($1)",
                       {std::to_string(next)});
            });
            // Moves on only after the commit, so the returned number counts nothing that was
            // rolled back.
            version = next;
        }
        c.Run("SELECT pg_advisory_unlock(4242001)");
        return version;
    } catch (...) {
        // InTransaction has already rolled back by now; inside a failed transaction PostgreSQL
        // would refuse the unlock. On a broken connection there is nothing to send: the server
        // drops a session's advisory locks when the session ends.
        if (!c.Broken())
            c.Run("SELECT pg_advisory_unlock(4242001)");
        throw;
    }
}

}  // namespace cinecube_server
