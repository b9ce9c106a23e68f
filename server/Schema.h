#pragma once

#include "Database.h"

namespace cinecube_server {

// Brings the database's schema up to the newest version, one migration at a time, each in its
// own transaction. Several servers starting at once take turns on an advisory lock. Answers
// the version the schema has afterwards.
int MigrateSchema(Connection& c);

}  // namespace cinecube_server
