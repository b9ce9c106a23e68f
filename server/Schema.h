#pragma once

#include "Database.h"

namespace cinecube_server {

// Brings the database's schema up to the newest version, one migration at a time, each in its
// own transaction. Several servers starting at once take turns on an advisory lock. Answers
// the version the schema has afterwards.
int MigrateSchema(Connection& c);

// Recounts the rank buckets of one board period from its entries (after a bulk load).
void RecountRanks(Connection& c, int board, int period);

constexpr int kRankBlockBits =
    14;  // entries with one score share a count per 2^14 sequence numbers

}  // namespace cinecube_server
