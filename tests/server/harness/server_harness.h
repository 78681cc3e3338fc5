#pragma once

#include <boost/json.hpp>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dravik::server::test {

// A folder under /tmp that is removed with its object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

// One dravik-sync-server process on 127.0.0.1, started with the given flags; stopped with
// SIGTERM when the object goes, and then it must exit cleanly (sanitizers included).
class ServerProcess {
public:
    // `openFileLimit`, when given, is the hard limit of open files the server starts under
    // (with a soft limit below it, as a service manager would set).
    ServerProcess(
        std::vector<std::string> args, const std::string& logFile, long openFileLimit = 0);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    int pid() const { return pid_; }
    // The server's resident memory now (VmRSS), in KiB.
    long residentKiB() const;
    // Stops the server; returns its exit status (-1 when killed by a signal).
    int stop();

private:
    int pid_ = -1;
    int port_ = 0;
};

// A plain connection to the server from a loopback address of the test's choice (any of
// 127.0.0.0/8), for what the other helpers cannot send: floods, odd framing, silence.
class RawConnection {
public:
    explicit RawConnection(int port, const std::string& from = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // Sends all of `data`; false when the server closed or reset the connection, or took
    // nothing for ten seconds.
    bool send(const std::string& data);
    // Reads until the server closes the connection (true) or `limit` passes (false).
    bool readUntilClosed(std::chrono::milliseconds limit);
    // Reads until `text` has arrived (true), the server closed, or `limit` passed.
    bool readUntil(const std::string& text, std::chrono::milliseconds limit);
    const std::string& received() const { return received_; }

private:
    int fd_ = -1;
    std::string received_;
};

// Runs the server binary to completion (for commands and refused configurations).
struct RunResult {
    int status = -1;
    std::string output; // stdout and stderr
};
RunResult runServerCommand(const std::vector<std::string>& args);

struct HttpResult {
    int status = 0;
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;

    boost::json::value json() const;
    std::string error() const;
};

// One request on a fresh connection ("Connection: close"); throws on a network failure.
HttpResult request(int port, const std::string& method, const std::string& path,
    const std::string& body = {}, const std::vector<std::string>& headers = {});
HttpResult post(
    int port, const std::string& path, const std::string& body, const std::string& token = {});
// The same over TLS, without checking the certificate (the tests made it).
HttpResult requestTls(int port, const std::string& method, const std::string& path);

// A GET /v1/events held open; counts the data lines it has read.
class EventClient {
public:
    EventClient(int port, const std::string& token);
    ~EventClient();
    EventClient(const EventClient&) = delete;
    EventClient& operator=(const EventClient&) = delete;

    int status() const { return status_; }
    const std::map<std::string, std::string>& headers() const { return headers_; }
    // Reads until `n` data lines have arrived in all, or the time is up.
    bool waitForData(int n, std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Reads until `text` has arrived, or the time is up.
    bool waitForText(const std::string& text, std::chrono::milliseconds limit);
    // Reads until the server closes the stream, or the time is up.
    bool waitForClose(std::chrono::milliseconds limit);
    int dataLines() const;
    // Reads whatever arrives within `limit`; returns the data line count then.
    int settle(std::chrono::milliseconds limit);

private:
    bool readSome(std::chrono::steady_clock::time_point deadline);
    int fd_ = -1;
    int status_ = 0;
    bool closed_ = false;
    std::map<std::string, std::string> headers_;
    std::string received_;
};

// The last sign-in code the mail log holds for an address.
std::optional<std::string> codeFromMailLog(const std::string& file, const std::string& email);

// A self-signed certificate for 127.0.0.1 and its key, as PEM files.
void writeTestCertificate(const std::string& certFile, const std::string& keyFile);

// Where the test cluster is (from pg-cluster start), or empty when it is not running.
std::string postgresBaseConninfo();
// Makes and drops a database of its own on the test cluster.
class PostgresDatabase {
public:
    PostgresDatabase();
    ~PostgresDatabase();
    // The server's --database setting for it.
    std::string setting() const { return "postgres:" + conninfo_; }
    const std::string& conninfo() const { return conninfo_; }

private:
    std::string name_;
    std::string conninfo_;
};

// A PostgreSQL cluster of the test's own (tests/server/pg-cluster in a folder of its own),
// which the test may freeze and thaw without disturbing the shared one.
class PostgresCluster {
public:
    PostgresCluster();
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;
    // The server's --database setting for the cluster's default database.
    std::string setting() const { return "postgres:" + conninfo_; }
    // SIGSTOP to the postmaster and every process it started: connections are still taken by
    // the kernel, nothing answers. `resume` sends SIGCONT.
    void stall();
    void resume();

private:
    std::vector<int> processes() const;
    TempFolder folder_;
    std::string state_;
    std::string conninfo_;
    std::vector<int> stopped_;
};

// Runs one SQL statement with text parameters on either backend's database (tests reach
// past the server to age a code or look at what was stored).
std::vector<std::vector<std::string>> sql(const std::string& databaseSetting,
    const std::string& statement, const std::vector<std::string>& params = {});

} // namespace dravik::server::test
