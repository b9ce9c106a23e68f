/*
 * Wraps libpq so that a failed command becomes a DatabaseError and each result frees itself. Pool
 * hands out a Lease on a Connection, whose Exec prepares and runs statements; the answer passes
 * through Checked into Rows, which turns text into numbers. The Lease gives the connection back
 * when it is destroyed. Idle connections, missing slots and connections leased or being opened add
 * up to the pool's size, and mutex_ guards the first two.
 */
#include "Database.h"

#include <charconv>

namespace cinecube_server {

namespace {
std::string ErrorOf(PGconn* conn, const char* what) {
    std::string message = conn ? PQerrorMessage(conn) : "out of memory";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return std::string(what) + ": " + message;
}

// Throws unless the result is a success.
Rows Checked(PGconn* conn, PGresult* result, const char* what) {
    // Rows takes the result before the checks, so a throw below still clears it.
    Rows rows(result);
    const auto status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(conn);
        while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
            message.pop_back();
        throw DatabaseError(std::string(what) + ": " + message);
    }
    return rows;
}
}  // namespace

// Unlike Double, does not check the parse: text without leading digits, such as the empty text of
// an SQL NULL, gives 0.
long long Rows::Int(int row, int col) const {
    const char* text = PQgetvalue(result_.get(), row, col);
    long long value = 0;
    std::from_chars(text, text + PQgetlength(result_.get(), row, col), value);
    return value;
}

double Rows::Double(int row, int col) const {
    // from_chars, unlike stod, takes subnormals and never depends on the locale.
    const char* text = PQgetvalue(result_.get(), row, col);
    const char* end = text + PQgetlength(result_.get(), row, col);
    double value = 0;
    const auto r = std::from_chars(text, end, value);
    if (r.ec != std::errc() || r.ptr != end)
        throw std::runtime_error(std::string("Not a number in a result: ") + text);
    return value;
}

Connection::Connection(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
    if (PQstatus(conn_) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish. The destructor
        // does not run after a throw from here, hence the explicit close.
        const std::string error = ErrorOf(conn_, "Cannot connect to the database");
        PQfinish(conn_);
        conn_ = nullptr;
        throw DatabaseError(error);
    }
    // Floats travel as text: make them round-trip exactly.
    Run("SET extra_float_digits = 3; SET TIME ZONE 'UTC'; SET client_min_messages = warning");
}

Connection::~Connection() {
    if (conn_)
        PQfinish(conn_);
}

void Connection::Run(const std::string& sql) {
    Checked(conn_, PQexec(conn_, sql.c_str()), "Statement failed");
}

Rows Connection::Exec(const char* name, const char* sql, const std::vector<std::string>& params) {
    // A name is tied to the first SQL prepared under it on this connection; later calls run that
    // and ignore `sql`.
    if (!prepared_.contains(name)) {
        Checked(conn_, PQprepare(conn_, name, sql, 0, nullptr), "Cannot prepare a statement");
        prepared_.insert(name);
    }
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& p : params) {
        // libpq reads a parameter up to its first NUL: the rest would be dropped silently.
        if (p.find('\0') != std::string::npos)
            throw std::invalid_argument(std::string("A parameter of ") + name + " holds a NUL");
        values.push_back(p.c_str());
    }
    return Checked(conn_,
                   PQexecPrepared(conn_, name, static_cast<int>(values.size()), values.data(),
                                  nullptr, nullptr, 0),
                   "Query failed");
}

Pool::Pool(std::string conninfo, int size) : conninfo_(std::move(conninfo)), missing_(size) {}

Pool::Lease Pool::Take(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    if (!freed_.wait_for(lock, wait, [&] { return !idle_.empty() || missing_ > 0; }))
        throw DatabaseError("No database connection came free in time");
    if (!idle_.empty()) {
        auto c = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(c));
    }
    // Taking the slot first lets the connect, which may be slow, go on unlocked while others take
    // or return connections. With size 2 and one connection leased, missing_ drops from 1 to 0
    // here; if the connect fails it goes back to 1 and a waiter is woken.
    --missing_;
    lock.unlock();
    try {
        return Lease(*this, std::make_unique<Connection>(conninfo_));
    } catch (...) {
        std::lock_guard again(mutex_);
        ++missing_;
        freed_.notify_one();
        throw;
    }
}

void Pool::Return(std::unique_ptr<Connection> c) {
    std::lock_guard lock(mutex_);
    if (c && !c->Broken()) {
        idle_.push_back(std::move(c));
    } else {
        ++missing_;  // a lost connection is opened afresh by the next request
    }
    freed_.notify_one();
}

}  // namespace cinecube_server
