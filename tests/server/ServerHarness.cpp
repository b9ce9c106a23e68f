/*
 * Runs child programs for tests without a shell and, on top of that, builds throwaway PostgreSQL
 * clusters and server processes. Children are started by Spawn, Wait turns an end into one number,
 * and ReadAll brings logs into error messages. A cluster and a server each own a temporary folder,
 * and their destructors stop the process before removing it. ServerFixture joins the two: it takes
 * a fresh database from the one shared cluster and starts a server against it.
 */
#include "ServerHarness.h"

#include <fcntl.h>
#include <grp.h>
#include <httplib.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace testing_support {

namespace {

const std::filesystem::path kPgBin = "/usr/lib/postgresql/15/bin";

bool IsRoot() {
    return geteuid() == 0;
}

// mkdtemp fills in the XXXXXX in place and gives access to the owner alone, which is why the
// PgCluster constructor hands its folder to postgres when running as root.
std::filesystem::path MakeTempDir(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("Cannot make a temporary folder");
    return pattern;
}

// Starts a program (no shell) with its output in `output`. The child gets `deathSignal` when
// this thread ends, so a test that crashes leaves no server or database running. As root with
// `asPostgres` it runs as the postgres user.
pid_t Spawn(const std::vector<std::string>& argv, const std::filesystem::path& output,
            int deathSignal = 0, bool asPostgres = false) {
    // The argument list and the user lookup are done before fork, because allocating or calling
    // getpwnam in the child could hang on a lock that another thread held.
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    uid_t uid = 0;
    gid_t gid = 0;
    if (asPostgres && IsRoot()) {
        const passwd* pw = getpwnam("postgres");
        if (!pw)
            throw std::runtime_error("There is no postgres user to run PostgreSQL as");
        uid = pw->pw_uid;
        gid = pw->pw_gid;
    }
    // The child compares this with getppid: if the parent died before the death signal was set,
    // the signal would never come, so the child leaves with 126 instead.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("Cannot start " + argv[0]);
    if (pid == 0) {
        // Only calls that are safe between fork and exec.
        if (!output.empty()) {
            // Append mode keeps the output of earlier runs that used the same file, such as a
            // server's log across restarts.
            const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
                close(fd);
            }
        }
        // Groups go first and the user last: after setuid the child no longer has the right to
        // change its groups. uid stays 0 when no switch is needed.
        if (uid != 0 && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
            _exit(126);
        // Set after the change of user, which clears it.
        if (deathSignal && (prctl(PR_SET_PDEATHSIG, deathSignal) != 0 || getppid() != parent))
            _exit(126);
        execve(args[0], args.data(), environ);
        _exit(127);
    }
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A normal end gives the exit code, an end by signal 128 plus its number: SIGTERM, 15, gives
    // 143. Spawn's child uses 126 for failed setup and 127 for a failed execve.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& output) {
    return Wait(Spawn(argv, output));
}

std::string PgCluster::Missing() {
    for (const char* tool : {"initdb", "postgres", "pg_isready", "psql"}) {
        if (access((kPgBin / tool).c_str(), X_OK) != 0) {
            return "PostgreSQL 15 is not installed (no " + (kPgBin / tool).string() +
                   "): scripts/install-deps.sh installs postgresql-15";
        }
    }
    if (IsRoot() && !getpwnam("postgres"))
        return "running as root needs a postgres user to start PostgreSQL as (initdb refuses root)";
    return "";
}

PgCluster::PgCluster(Durability durability) : dir_(MakeTempDir("cinecube-pg-")) {
    if (IsRoot())
        RunProgram({"/bin/chown", "postgres", dir_.string()});
    const auto log = dir_ / "setup.log";
    const std::string data = (dir_ / "data").string();
    if (Wait(Spawn({(kPgBin / "initdb").string(), "-D", data, "-A", "trust", "-U", "postgres", "-E",
                    "UTF8", "--locale=C.UTF-8", "--no-sync"},
                   log, 0, true)) != 0) {
        throw std::runtime_error("initdb failed: " + ReadAll(log));
    }
    std::string options = "-k " + dir_.string() + " -c listen_addresses='' -c max_connections=300";
    if (durability == Durability::None)
        options += " -c fsync=off -c synchronous_commit=off -c full_page_writes=off";
    if (durability == Durability::Deferred)
        options += " -c synchronous_commit=off";
    // The postmaster is this process's child, not a daemon: it goes down with the test.
    const std::vector<std::string> argv = {(kPgBin / "postgres").string(),
                                           "-D",
                                           data,
                                           "-k",
                                           dir_.string(),
                                           "-c",
                                           "listen_addresses=",
                                           "-c",
                                           "max_connections=300"};
    std::vector<std::string> run = argv;
    // Immediate adds nothing here, so PostgreSQL's own flushing defaults stand.
    if (durability == Durability::None) {
        run.insert(run.end(), {"-c", "fsync=off", "-c", "synchronous_commit=off", "-c",
                               "full_page_writes=off"});
    }
    if (durability == Durability::Deferred)
        run.insert(run.end(), {"-c", "synchronous_commit=off"});
    // SIGQUIT asks for an immediate shutdown. It is sent when the thread that built the cluster
    // ends, so build it on a thread that lasts as long as the cluster is needed.
    postmaster_ = Spawn(run, dir_ / "postgres.log", SIGQUIT, true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // pg_isready exits with 0 only once the server accepts connections. Between tries the WNOHANG
    // check notices a postmaster that has already died, so a bad start fails at once with its log
    // rather than after 60 seconds.
    while (RunProgram({(kPgBin / "pg_isready").string(), "-q", "-h", dir_.string()}) != 0) {
        int status = 0;
        if (waitpid(postmaster_, &status, WNOHANG) == postmaster_ ||
            std::chrono::steady_clock::now() > deadline) {
            postmaster_ = -1;
            throw std::runtime_error("PostgreSQL did not start: " + ReadAll(dir_ / "postgres.log"));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

PgCluster::~PgCluster() {
    if (postmaster_ > 0) {
        kill(postmaster_, SIGQUIT);  // an immediate stop: nothing here needs to outlive the test
        Wait(postmaster_);
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the process.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::string PgCluster::ConnInfo(const std::string& db) const {
    // libpq reads a host that starts with a slash as the folder of a Unix socket, which is where
    // -k put it.
    return "host=" + dir_.string() + " user=postgres dbname=" + db;
}

std::string PgCluster::NewDatabase() {
    // Names run test_1, test_2 and so on within one cluster. Nothing here drops the databases;
    // they go with the cluster's folder.
    const std::string name = "test_" + std::to_string(++databases_);
    Sql("postgres", "CREATE DATABASE " + name);
    return name;
}

void PgCluster::Sql(const std::string& db, const std::string& sql) const {
    const auto out = dir_ / ("psql-" + std::to_string(getpid()) + ".log");
    std::error_code ec;
    // Spawn appends, so an old file would mix the previous call's output into this one's message.
    std::filesystem::remove(out, ec);
    if (RunProgram({(kPgBin / "psql").string(), "-X", "-q", "-v", "ON_ERROR_STOP=1", "-d",
                    ConnInfo(db), "-c", sql},
                   out) != 0) {
        throw std::runtime_error("SQL failed: " + sql + "\n" + ReadAll(out));
    }
}

std::string PgCluster::Value(const std::string& db, const std::string& sql) const {
    const auto out = dir_ / ("value-" + std::to_string(getpid()) + ".txt");
    std::error_code ec;
    std::filesystem::remove(out, ec);
    // -t and -A print bare values with no header or padding, and the whole output is returned. A
    // query should thus yield one row and one column: a row of 1 and 2 would come back as 1|2.
    if (RunProgram({(kPgBin / "psql").string(), "-X", "-q", "-tA", "-v", "ON_ERROR_STOP=1", "-d",
                    ConnInfo(db), "-c", sql},
                   out) != 0) {
        throw std::runtime_error("SQL failed: " + sql + "\n" + ReadAll(out));
    }
    std::string text = ReadAll(out);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

PgCluster& SharedCluster() {
    // Built by the first caller and destroyed at normal exit. If the constructor throws, the next
    // call tries again.
    static PgCluster cluster;
    return cluster;
}

ServerProcess::ServerProcess(std::string conninfo, std::vector<std::string> extraArgs)
    : conninfo_(std::move(conninfo)),
      extraArgs_(std::move(extraArgs)),
      dir_(MakeTempDir("cinecube-server-")) {
    Start();
}

ServerProcess::~ServerProcess() {
    Stop();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void ServerProcess::Start() {
    const auto portFile = dir_ / "port";
    std::error_code ec;
    // The port file's appearance is the sign that the server is up, so one left by the run before
    // must go first. port_ is 0 on the first start and afterwards holds the number read below.
    // Call Stop before starting again, since pid_ tracks a single child.
    std::filesystem::remove(portFile, ec);
    // The same port again after a restart, so that clients find the server where it was.
    std::vector<std::string> argv = {
        CINECUBE_SERVER_BINARY, "--database",  conninfo_,        "--port",
        std::to_string(port_),  "--port-file", portFile.string()};
    if (std::find(extraArgs_.begin(), extraArgs_.end(), "--threads") == extraArgs_.end())
        argv.insert(argv.end(), {"--threads", "48"});
    argv.insert(argv.end(), extraArgs_.begin(), extraArgs_.end());
    pid_ = Spawn(argv, dir_ / "server.log", SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(portFile)) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child is already reaped here, so Stop must not signal or wait for this number
            // again.
            pid_ = -1;
            throw std::runtime_error("cinecube-server did not start: " + LogText());
        }
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("cinecube-server did not start in time: " + LogText());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    port_ = std::stoi(ReadAll(portFile));
    url_ = "http://127.0.0.1:" + std::to_string(port_);
}

void ServerProcess::Stop() {
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    Wait(pid_);
    pid_ = -1;
}

std::string ServerProcess::LogText() const {
    return ReadAll(dir_ / "server.log");
}

void ServerProcess::SetClock(const std::string& utc) {
    httplib::Client client(url_);
    auto res = client.Put("/test/clock", "{\"now\": \"" + utc + "\"}", "application/json");
    if (!res || res->status != 200)
        throw std::runtime_error("Cannot set the server's clock to " + utc);
}

ServerFixture::ServerFixture()
    : database(SharedCluster().NewDatabase()),
      server(SharedCluster().ConnInfo(database), {"--test-clock"}) {}

}  // namespace testing_support
