#pragma once

#include <filesystem>
#include <string>
#include <system_error>

struct sqlite3;

namespace engine {

// What the stores need to tell a damaged SQLite file from one that is only unusable for now.
// Only a file SQLite calls corrupt or not a database is damaged; busy, locked, full or
// unreadable files are kept as they are, since another process or a freed disk may make them
// usable again. A hot journal beside a file is SQLite's to roll back and is never touched.
namespace sqlitefile {

// Whether an SQLite result code (plain or extended) reports damage.
bool IsDamage(int resultCode);

// Runs the full integrity check. Answers SQLITE_OK for an intact file, SQLITE_CORRUPT when the
// check lists problems, or the code of the failure that kept it from running; `why` then says
// what it found.
int CheckIntegrity(sqlite3* db, std::string& why);

// Moves a damaged file aside under a free name beside it ("<file>.damaged-<seconds>"),
// together with its journal files; answers the new name, or an empty path with `ec` set.
std::filesystem::path SetAside(const std::filesystem::path& file, std::error_code& ec);

}  // namespace sqlitefile
}  // namespace engine
