// cinecube-server: the online services (anonymous players, leaderboards, cloud functions) as
// JSON over HTTP, with PostgreSQL as the system of record. See docs/SERVER.md.
#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>
#include <CLI/CLI.hpp>

#include <fstream>
#include <thread>

#include "Api.h"
#include "Database.h"
#include "Schema.h"
#include "Util.h"

using namespace cinecube_server;

namespace {
const char* kDefaultBoards = R"([{"id": "leaderboard_all_time", "resetDaily": false},)"
                             R"( {"id": "leaderboard_day", "resetDaily": true}])";
}

int main(int argc, char** argv) {
    CLI::App cli{"cinecube-server: the online services over HTTP, kept in PostgreSQL"};
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string database;
    std::string boards = kDefaultBoards;
    std::string portFile;
    int threads = 64;
    bool testClock = false;
    cli.add_option("--listen", host, "address to listen on")->capture_default_str();
    cli.add_option("--port", port, "port to listen on; 0 picks a free one")->capture_default_str();
    cli.add_option("--database", database,
                   "libpq connection string, e.g. \"host=/run/postgresql dbname=cinecube\"")
        ->required();
    cli.add_option("--boards", boards, "the leaderboards, a JSON list of {\"id\", \"resetDaily\"}");
    cli.add_option("--threads", threads,
                   "request threads (and database connections); each open connection holds one")
        ->check(CLI::Range(1, 1024))
        ->capture_default_str();
    cli.add_option("--port-file", portFile, "write the port listened on to this file");
    cli.add_flag("--test-clock", testClock, "tests only: PUT /test/clock sets the server's clock");
    CLI11_PARSE(cli, argc, argv);

    // SIGINT and SIGTERM stop the server from a thread of its own.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    ApiOptions options;
    options.testClock = testClock;
    try {
        options.boards = ParseBoards(boards);
    } catch (const std::exception& e) {
        LogLine("error", std::string("--boards: ") + e.what());
        return 2;
    }

    Pool pool(database, threads);
    std::unique_ptr<Api> api;
    try {
        auto c = pool.Take();
        const int version = MigrateSchema(*c);
        LogLine("info", "Database schema at version " + std::to_string(version));
    } catch (const std::exception& e) {
        LogLine("error", e.what());
        return 1;
    }
    try {
        api = std::make_unique<Api>(pool, options);
    } catch (const std::exception& e) {
        LogLine("error", e.what());
        return 1;
    }

    httplib::Server server;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_tcp_nodelay(true);  // small answers go out at once, not after a delayed ACK
    server.set_payload_max_length(16 * 1024);
    server.set_keep_alive_max_count(100000);
    // An idle connection holds a request thread, and a stop waits for it: let it go soon.
    server.set_keep_alive_timeout(2);
    server.set_read_timeout(10, 0);
    server.set_write_timeout(10, 0);
    // The library listens with a backlog of 5: a burst of new players overflows it, their
    // connections stall in the handshake and can miss the first request's time-out. Keep the
    // socket to raise the backlog once it is bound (listen() again only changes the backlog).
    int listenSocket = -1;
    server.set_socket_options([&listenSocket](int sock) {
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        listenSocket = sock;
    });
    api->Install(server);

    const int bound =
        port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
    if (bound <= 0) {
        LogLine("error", "Cannot listen on " + host + ":" + std::to_string(port));
        return 1;
    }
    if (::listen(listenSocket, SOMAXCONN) != 0)
        LogLine("warning", "Cannot raise the listen backlog; bursts of connections may stall");
    if (!portFile.empty()) {
        const std::string partial = portFile + ".partial";
        std::ofstream(partial) << bound << "\n";
        std::rename(partial.c_str(), portFile.c_str());
    }
    LogLine("info", "Listening on http://" + host + ":" + std::to_string(bound) +
                        (testClock ? " (test clock on)" : ""));

    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        LogLine("info", "Stopping");
        server.stop();
    });
    server.listen_after_bind();
    pthread_kill(stopper.native_handle(), SIGTERM);  // ends the wait when listening failed
    stopper.join();
    return 0;
}
