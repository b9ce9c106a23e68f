/*
 * Wraps one prepared SQLite statement so that a caller can bind values, step through rows and read
 * columns. All calls act on the same stmt_, so order matters: Bind, then Step and the column
 * reads, then Reset before binding again. Run does the stepping and the reset for statements whose
 * rows are not needed.
 */
#include "engine/services/SqliteStatement.h"

#include <stdexcept>

namespace engine {

namespace {
[[noreturn]] void Throw(sqlite3* db, std::string_view what) {
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}
}  // namespace

// When preparing fails SQLite leaves stmt_ null, so throwing here, where the destructor will not
// run, leaks nothing.
SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &stmt_, nullptr) != SQLITE_OK) {
        Throw(db, "Cannot prepare services statement");
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(stmt_);
}

// Parameters count from 1, result columns from 0. SQLITE_TRANSIENT makes SQLite copy the text, so
// the view need not outlive the call.
SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        Throw(db_, "Cannot bind services statement");
    }
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double value) {
    if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) {
        Throw(db_, "Cannot bind services statement");
    }
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, long long value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) {
        Throw(db_, "Cannot bind services statement");
    }
    return *this;
}

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Ends the failed run, so the statement can be bound and stepped again; the bound values stay
    // until Reset.
    sqlite3_reset(stmt_);
    Throw(db_, "Services storage failed");
}

void SqliteStatement::Run() {
    while (Step()) {
    }
    Reset();
}

void SqliteStatement::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

std::string SqliteStatement::Text(int column) const {
    // The text is fetched before its byte count, because fetching may convert the value and change
    // its size. A NULL column reads as an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string();
}

double SqliteStatement::Double(int column) const {
    return sqlite3_column_double(stmt_, column);
}

long long SqliteStatement::Int(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

void SqliteExec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // Copied first, since the message belongs to SQLite and is freed before the throw.
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("Services storage failed: " + message);
    }
}

}  // namespace engine
