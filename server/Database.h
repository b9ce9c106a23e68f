#pragma once

#include <libpq-fe.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace cinecube_server {

// A failure of the database itself (connection lost, statement refused): the request gets a
// 5xx, never a 4xx.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A query's answer; rows and columns are counted from 0. Values arrive as text.
class Rows {
public:
    explicit Rows(PGresult* result) : result_(result, PQclear) {}
    int Count() const { return PQntuples(result_.get()); }
    bool IsNull(int row, int col) const { return PQgetisnull(result_.get(), row, col) != 0; }
    std::string Text(int row, int col) const { return PQgetvalue(result_.get(), row, col); }
    long long Int(int row, int col) const;
    double Double(int row, int col) const;
    bool Bool(int row, int col) const { return Text(row, col) == "t"; }

private:
    std::unique_ptr<PGresult, void (*)(PGresult*)> result_;
};

// One connection. Statements are prepared on first use under their name and always bound
// with parameters, so nothing that comes from a request ever becomes part of SQL text.
class Connection {
public:
    explicit Connection(const std::string& conninfo);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs SQL without parameters (schema, transactions).
    void Run(const std::string& sql);
    Rows Exec(const char* name, const char* sql, const std::vector<std::string>& params);
    bool Broken() const { return PQstatus(conn_) != CONNECTION_OK; }

private:
    PGconn* conn_ = nullptr;
    std::unordered_set<std::string> prepared_;
};

// A fixed set of connections shared by the request threads.
class Pool {
public:
    Pool(std::string conninfo, int size);

    class Lease {
    public:
        Lease(Pool& pool, std::unique_ptr<Connection> c) : pool_(pool), c_(std::move(c)) {}
        ~Lease() { pool_.Return(std::move(c_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection* operator->() { return c_.get(); }
        Connection& operator*() { return *c_; }

    private:
        Pool& pool_;
        std::unique_ptr<Connection> c_;
    };
    // Waits up to `wait` for a free connection; throws DatabaseError after that.
    Lease Take(std::chrono::milliseconds wait = std::chrono::milliseconds(5000));

private:
    void Return(std::unique_ptr<Connection> c);

    std::string conninfo_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Connection>> idle_;
    int missing_ = 0;  // connections lost or not opened yet, opened again on demand
};

// Runs `work` in a transaction; a failure rolls it back and is thrown on.
template <class F>
auto InTransaction(Connection& c, F&& work) {
    c.Run("BEGIN");
    try {
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            c.Run("COMMIT");
        } else {
            auto result = work();
            c.Run("COMMIT");
            return result;
        }
    } catch (...) {
        if (!c.Broken()) {
            try {
                c.Run("ROLLBACK");
            } catch (...) {
            }
        }
        throw;
    }
}

}  // namespace cinecube_server
