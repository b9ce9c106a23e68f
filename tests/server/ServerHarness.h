#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Runs a program with its arguments (no shell) and waits; answers its exit status.
int RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& output = {});

// A PostgreSQL cluster of its own on a Unix socket in a temporary folder, stopped and removed
// again with the object, or when the test process ends however it ends. As root it runs as
// the postgres user, since initdb refuses root.
class PgCluster {
public:
    enum class Durability {
        None,       // nothing flushed to disk: a test cluster never outlives its test
        Deferred,   // flushed, a commit answered before its flush (synchronous_commit off)
        Immediate,  // a commit answered once it is on disk
    };
    // Empty when PostgreSQL's binaries are there; otherwise why not.
    static std::string Missing();
    explicit PgCluster(Durability durability = Durability::None);
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    // A connection string for database `db` of this cluster.
    std::string ConnInfo(const std::string& db) const;
    // Makes a new empty database and answers its name.
    std::string NewDatabase();
    // Runs SQL in `db` (tests and benchmarks that set data up directly); throws on failure.
    void Sql(const std::string& db, const std::string& sql) const;
    // The first column of the first row of a query.
    std::string Value(const std::string& db, const std::string& sql) const;

private:
    std::filesystem::path dir_;
    pid_t postmaster_ = -1;
    int databases_ = 0;
};

// The cluster of this test process, made on first use.
PgCluster& SharedCluster();

// cinecube-server on a free loopback port in front of one database; stopped with the object.
class ServerProcess {
public:
    explicit ServerProcess(std::string conninfo, std::vector<std::string> extraArgs = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    const std::string& Url() const { return url_; }
    int Port() const { return port_; }
    void Start();
    void Stop();
    // Everything the server wrote to standard error so far.
    std::string LogText() const;
    // Sets the server's UTC clock (it runs with --test-clock), e.g. "2026-12-27T23:59:00Z".
    void SetClock(const std::string& utc);

private:
    std::string conninfo_;
    std::vector<std::string> extraArgs_;
    std::filesystem::path dir_;
    pid_t pid_ = -1;
    int port_ = 0;
    std::string url_;
};

// A test's own database and server with the test clock on.
struct ServerFixture {
    ServerFixture();
    std::string database;
    ServerProcess server;
};

}  // namespace testing_support
