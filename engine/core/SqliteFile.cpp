/*
 * Tells SQLite damage from other failures and moves a damaged database file out of the way. A
 * result code goes through IsDamage, CheckIntegrity gives the same kind of code for an open
 * database, and SetAside then frees the file's name.
 */
#include "engine/core/SqliteFile.h"

#include <sqlite3.h>

#include <chrono>

namespace engine::sqlitefile {

bool IsDamage(int resultCode) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB, 267, masks to 11,
    // SQLITE_CORRUPT.
    const int primary = resultCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

int CheckIntegrity(sqlite3* db, std::string& why) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return sqlite3_extended_errcode(db);
    }
    int rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        // Copied because SQLite's text goes away with the statement. The first row decides: a lone
        // "ok" or the first problem.
        const std::string first = text ? text : "";
        rc = first == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
        if (rc != SQLITE_OK)
            why = "integrity check: " + first;
    } else {
        // No row at all counts as damage; an error keeps SQLite's code (busy, full, ...).
        why = rc == SQLITE_DONE ? "integrity check answered nothing" : sqlite3_errmsg(db);
        rc = rc == SQLITE_DONE ? SQLITE_CORRUPT : sqlite3_extended_errcode(db);
    }
    sqlite3_finalize(check);
    return rc;
}

std::filesystem::path SetAside(const std::filesystem::path& file, std::error_code& ec) {
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    std::filesystem::path base = file;
    base += ".damaged-" + std::to_string(stamp);
    std::filesystem::path aside = base;
    // A second file set aside in the same second gets "-1", the next "-2".
    for (int n = 1; std::filesystem::exists(aside); ++n) {
        aside = base;
        aside += "-" + std::to_string(n);
    }
    std::filesystem::rename(file, aside, ec);
    if (ec)
        return {};
    // A journal left beside the damaged file belongs to it, not to the new one.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        auto side = file;
        side += suffix;
        std::error_code sideError;
        if (std::filesystem::exists(side, sideError)) {
            auto sideAside = aside;
            // Suffixes follow the new name, giving "a.db.damaged-100-wal", so SQLite still pairs
            // them. A failed move here is ignored.
            sideAside += suffix;
            std::filesystem::rename(side, sideAside, sideError);
        }
    }
    return aside;
}

}  // namespace engine::sqlitefile
