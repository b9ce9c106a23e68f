#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace engine {

// A prepared SQLite statement, bound by position and reset after each use. Errors become
// exceptions carrying SQLite's message, which the services hand on as failures.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& Bind(int index, double value);
    SqliteStatement& Bind(int index, long long value);
    SqliteStatement& Bind(int index, int value) {
        return Bind(index, static_cast<long long>(value));
    }

    // Steps once; answers whether a row is there to read.
    bool Step();
    // Runs to the end, then resets.
    void Run();
    void Reset();

    std::string Text(int column) const;
    double Double(int column) const;
    long long Int(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Runs plain SQL without parameters (schema, transactions).
void SqliteExec(sqlite3* db, const char* sql);

}  // namespace engine
