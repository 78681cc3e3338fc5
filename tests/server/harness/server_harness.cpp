/*
 * Runs the real server binary as a child process and gives tests the clients and databases to
 * check it from outside. A ServerProcess learns its port from the child's output, and that port is
 * then handed to the one-shot requests, the raw connections and the event streams. Reads poll
 * against a fixed deadline in nearly all of the clients, so a silent server fails a test instead
 * of hanging it. The database helpers create a PostgreSQL database or a whole cluster, and one
 * query function serves both backends. Objects that own a process, socket, folder or database
 * release it in their destructors.
 */
#include "server_harness.h"

#include <libpq-fe.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sqlite3.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace dravik::server::test {

using namespace std::chrono;

namespace {

// Builds the null-terminated array that execv expects. The entries point into `args`, so that
// vector must outlive the result. Callers build the array before fork, which leaves the child
// nothing to allocate.
std::vector<char*> argv(const std::vector<std::string>& args)
{
    std::vector<char*> out;
    out.push_back(const_cast<char*>(DRAVIK_SERVER_BIN));
    for (const std::string& a : args)
        out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

int connectLoopback(int port)
{
    // Close-on-exec keeps a server forked later from inheriting this socket; a copy held there
    // would keep the connection open after the test closed its own.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot connect to 127.0.0.1:" + std::to_string(port));
    }
    return fd;
}

// Loops because send may accept only part of the data. MSG_NOSIGNAL turns a closed peer into an
// error return; without it SIGPIPE would end the test program.
void sendAll(int fd, const std::string& data)
{
    std::size_t off = 0;
    while (off < data.size()) {
        const ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
        if (n <= 0)
            throw std::runtime_error("send failed");
        off += static_cast<std::size_t>(n);
    }
}

// Reads until the peer closes; throws after 30 seconds.
std::string readAll(int fd)
{
    std::string out;
    char buf[16384];
    // One deadline covers the whole answer, so a peer that trickles bytes cannot extend it.
    const auto deadline = steady_clock::now() + seconds(30);
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int left
            = static_cast<int>(duration_cast<milliseconds>(deadline - steady_clock::now()).count());
        if (left <= 0 || ::poll(&p, 1, left) <= 0)
            throw std::runtime_error("no complete answer within 30 seconds");
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        // A reset counts as the end just like an orderly close, and what arrived before it is
        // returned.
        if (n <= 0)
            return out;
        out.append(buf, static_cast<std::size_t>(n));
    }
}

std::string lower(std::string s)
{
    // tolower is undefined for negative values, which a plain char above 127 may be, hence the
    // cast through unsigned char.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Splits "status line, headers, body"; returns the offset of the body.
std::size_t parseHead(
    const std::string& raw, int& status, std::map<std::string, std::string>& headers)
{
    const auto end = raw.find("\r\n\r\n");
    if (end == std::string::npos)
        throw std::runtime_error("an answer without a complete header");
    std::istringstream head(raw.substr(0, end));
    std::string line;
    std::getline(head, line);
    // In "HTTP/1.1 200 OK" the code starts at offset 9, so three characters from there give 200.
    status = std::stoi(line.substr(9, 3));
    while (std::getline(head, line)) {
        // getline splits at the newline only and leaves the carriage return on the line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        // Names are stored in lower case, so tests look them up as "content-type" however the
        // server spells them. A repeated header keeps its last value.
        headers[lower(line.substr(0, colon))] = value;
    }
    return end + 4;
}

// Joins the chunks of a chunked body and ignores trailers. A body that stops before the zero chunk
// yields what was collected so far, without an error.
std::string dechunk(const std::string& body)
{
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        const auto eol = body.find("\r\n", pos);
        if (eol == std::string::npos)
            return out;
        // stoul stops at the first character that is not a hex digit, so an extension after the
        // size is ignored.
        const std::size_t size = std::stoul(body.substr(pos, eol - pos), nullptr, 16);
        if (size == 0)
            return out;
        out += body.substr(eol + 2, size);
        // Skips the size line, the data and the line break after it. For "5\r\nhello\r\n0\r\n\r\n"
        // the line break is at 1, so the next size is read at 1 + 2 + 5 + 2 = 10, the "0".
        pos = eol + 2 + size + 2;
    }
}

HttpResult parseResponse(const std::string& raw)
{
    HttpResult r;
    const std::size_t body = parseHead(raw, r.status, r.headers);
    r.body = raw.substr(body);
    // Indexing the map adds an empty "transfer-encoding" entry when the answer had none, so that
    // key is present in each parsed result.
    if (lower(r.headers["transfer-encoding"]) == "chunked")
        r.body = dechunk(r.body);
    return r;
}

// Asks for "Connection: close" because readAll knows the end of an answer only by the peer
// closing. Extra headers are passed without their line break.
std::string requestText(const std::string& method, const std::string& path, const std::string& body,
    const std::vector<std::string>& headers)
{
    std::string text
        = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    for (const std::string& h : headers)
        text += h + "\r\n";
    // A POST with an empty body still states a length of 0, so the server need not guess whether a
    // body follows.
    if (!body.empty() || method == "POST")
        text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return text + "\r\n" + body;
}

} // namespace

TempFolder::TempFolder()
{
    // mkdtemp writes the unique suffix into this buffer, so it must be a writable array, not a
    // pointer to a literal.
    char pattern[] = "/tmp/dravik-server-test.XXXXXX";
    if (!::mkdtemp(pattern))
        throw std::runtime_error("cannot make a temporary folder");
    dir_ = pattern;
}

TempFolder::~TempFolder()
{
    // The overload with an error code does not report failures by throwing, which matters in a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

// Starts the server and returns only once it has printed its listening address; otherwise it
// throws with the output and the log. Standard output goes to a pipe read here, standard error is
// appended to `logFile`. An `openFileLimit` of 0 or less leaves the inherited limit alone.
ServerProcess::ServerProcess(
    std::vector<std::string> args, const std::string& logFile, long openFileLimit)
{
    int out[2];
    // The pipe ends close on exec, but the copy that dup2 makes on descriptor 1 does not, so the
    // server keeps just its standard output.
    if (::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    std::vector<char*> av = argv(args);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(out[1], 1);
        const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (log >= 0)
            ::dup2(log, 2);
        if (openFileLimit > 0) {
            // The soft limit starts at no more than 64 while the hard limit is the one asked for:
            // 256 gives 64 and 256, 32 gives 32 and 32. A process may raise its soft limit up to
            // the hard one.
            const rlimit r{static_cast<rlim_t>(std::min(64L, openFileLimit)),
                static_cast<rlim_t>(openFileLimit)};
            ::setrlimit(RLIMIT_NOFILE, &r);
        }
        ::execv(av[0], av.data());
        // Reached only if execv failed. _Exit skips the exit handlers and stream buffers copied
        // from the test program, which must not run twice.
        std::_Exit(127);
    }
    ::close(out[1]);
    // The first line names the address; the port was chosen by the system (--port 0).
    std::string seen;
    const auto deadline = steady_clock::now() + seconds(60);
    char c;
    while (steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        // The short wait lets the loop look at the deadline again while the server is silent.
        if (::poll(&p, 1, 200) <= 0)
            continue;
        // End of file means the server exited before it was ready, as the parent's own write end
        // is closed. Leaving the loop with port_ still 0 leads to the error below.
        if (::read(out[0], &c, 1) != 1)
            break;
        seen.push_back(c);
        if (c != '\n')
            continue;
        // The match holds iterators into `seen`, so `seen` must not change until the port has been
        // taken from it.
        const std::smatch m = [&] {
            std::smatch found;
            static const std::regex re(R"(listening on https?://[^ ]+:(\d+))");
            std::regex_search(seen, found, re);
            return found;
        }();
        if (!m.empty()) {
            port_ = std::stoi(m[1]);
            break;
        }
    }
    ::close(out[0]);
    if (port_ == 0) {
        // The destructor does not run for an object whose constructor throws, so the child must be
        // ended and reaped here.
        stop();
        std::ifstream log(logFile);
        std::stringstream text;
        text << log.rdbuf();
        throw std::runtime_error("the server did not start: " + seen + text.str());
    }
}

ServerProcess::~ServerProcess()
{
    stop();
}

long ServerProcess::residentKiB() const
{
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    // The line looks like "VmRSS:   12345 kB"; stol skips the leading blanks and stops before the
    // unit, giving 12345.
    while (std::getline(in, line))
        if (line.starts_with("VmRSS:"))
            return std::stol(line.substr(6));
    throw std::runtime_error("no VmRSS for the server");
}

// Asks the server to end, waits up to 30 seconds and then kills it. Returns its exit code, or -1
// if a signal ended it, which includes the forced kill. Once stopped, further calls return 0 and
// do nothing, so a test may call this before the destructor does.
int ServerProcess::stop()
{
    if (pid_ <= 0)
        return 0;
    ::kill(pid_, SIGTERM);
    int status = 0;
    const auto deadline = steady_clock::now() + seconds(30);
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(milliseconds(10));
    }
    // After waitpid the system may reuse the number, so it is forgotten to keep a later call from
    // signalling another process.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

RawConnection::RawConnection(int port, const std::string& from)
{
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0
        || ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd_);
        throw std::runtime_error(
            "cannot connect to 127.0.0.1:" + std::to_string(port) + " from " + from);
    }
    // A peer that stops reading fills the socket buffers and would block send forever; after 10
    // seconds without progress send fails instead.
    timeval tv{10, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

RawConnection::~RawConnection()
{
    ::close(fd_);
}

// Returns false rather than throwing, since a server that hangs up midway is an expected outcome
// for these tests. Part of the data may have gone out by then.
bool RawConnection::send(const std::string& data)
{
    std::size_t off = 0;
    while (off < data.size()) {
        const ssize_t n = ::send(fd_, data.data() + off, data.size() - off, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        off += static_cast<std::size_t>(n);
    }
    return true;
}

// Returns true once the peer has closed and false if `limit` passes first. Either way the bytes
// read so far are kept in received_.
bool RawConnection::readUntilClosed(milliseconds limit)
{
    const auto deadline = steady_clock::now() + limit;
    char buf[16384];
    for (;;) {
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        pollfd p{fd_, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0)
            return false;
        const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n <= 0)
            return true; // closed, or reset after the server's last bytes
        received_.append(buf, static_cast<std::size_t>(n));
    }
}

// Searches everything received since the connection opened, so text that came earlier returns true
// at once. Both a timeout and a close before the text appears give false.
bool RawConnection::readUntil(const std::string& text, milliseconds limit)
{
    const auto deadline = steady_clock::now() + limit;
    char buf[4096];
    while (received_.find(text) == std::string::npos) {
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        pollfd p{fd_, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0)
            return false;
        const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n <= 0)
            return false;
        received_.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

// Runs the binary to its end with both output streams merged into one pipe. There is no time
// limit, so it suits only commands that exit on their own.
RunResult runServerCommand(const std::vector<std::string>& args)
{
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    std::vector<char*> av = argv(args);
    const int pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::execv(av[0], av.data());
        std::_Exit(127);
    }
    ::close(out[1]);
    RunResult r;
    char buf[4096];
    ssize_t n;
    // The output is drained before waitpid: a child blocked on a full pipe would never exit.
    while ((n = ::read(out[0], buf, sizeof buf)) > 0)
        r.output.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

boost::json::value HttpResult::json() const
{
    return boost::json::parse(body);
}

// Yields an empty string when the body is not JSON or has no "error" member, so tests can call it
// on any answer. A member that is not a string throws.
std::string HttpResult::error() const
{
    boost::system::error_code ec;
    const boost::json::value v = boost::json::parse(body, ec);
    if (ec || !v.is_object() || !v.as_object().contains("error"))
        return {};
    return std::string(v.as_object().at("error").as_string());
}

HttpResult request(int port, const std::string& method, const std::string& path,
    const std::string& body, const std::vector<std::string>& headers)
{
    const int fd = connectLoopback(port);
    try {
        sendAll(fd, requestText(method, path, body, headers));
        const std::string raw = readAll(fd);
        ::close(fd);
        return parseResponse(raw);
    } catch (...) {
        ::close(fd);
        throw;
    }
}

// An empty token leaves out the Authorization header, which makes the request an anonymous one.
HttpResult post(
    int port, const std::string& path, const std::string& body, const std::string& token)
{
    std::vector<std::string> headers = {"Content-Type: application/json"};
    if (!token.empty())
        headers.push_back("Authorization: Bearer " + token);
    return request(port, "POST", path, body, headers);
}

HttpResult requestTls(int port, const std::string& method, const std::string& path)
{
    // A client context does not verify the certificate by default, so a self-signed one is
    // accepted.
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    const int fd = connectLoopback(port);
    SSL* ssl = SSL_new(ctx);
    SSL_set_fd(ssl, fd);
    std::string raw;
    // The outcome is kept so that the TLS objects and the socket are released before the throw
    // below.
    const bool ok = SSL_connect(ssl) == 1;
    if (ok) {
        const std::string text = requestText(method, path, {}, {});
        SSL_write(ssl, text.data(), static_cast<int>(text.size()));
        char buf[4096];
        int n;
        while ((n = SSL_read(ssl, buf, sizeof buf)) > 0)
            raw.append(buf, static_cast<std::size_t>(n));
    }
    SSL_free(ssl);
    ::close(fd);
    SSL_CTX_free(ctx);
    if (!ok)
        throw std::runtime_error("TLS handshake failed");
    return parseResponse(raw);
}

// Opens the stream and returns once the response head is in, whatever the status; callers check
// status() themselves.
EventClient::EventClient(int port, const std::string& token)
    : fd_(connectLoopback(port))
{
    std::vector<std::string> headers = {"Accept: text/event-stream", "Cache-Control: no-cache"};
    if (!token.empty())
        headers.push_back("Authorization: Bearer " + token);
    std::string text = requestText("GET", "/v1/events", {}, headers);
    // A stream stays open: ask for keep-alive, not close.
    text.replace(text.find("Connection: close"), 17, "Connection: keep-alive");
    sendAll(fd_, text);
    const auto deadline = steady_clock::now() + seconds(30);
    while (received_.find("\r\n\r\n") == std::string::npos) {
        if (!readSome(deadline))
            throw std::runtime_error("no answer to GET /v1/events");
    }
    const std::size_t body = parseHead(received_, status_, headers_);
    // Drops the head but keeps what came with it, as the first data line may have arrived in the
    // same read. The rest stays as received, with no dechunking.
    received_ = received_.substr(body);
}

EventClient::~EventClient()
{
    ::close(fd_);
}

// Does one read and returns true only if bytes were added. False means either the deadline or the
// end of the stream; closed_ tells the two apart.
bool EventClient::readSome(steady_clock::time_point deadline)
{
    if (closed_)
        return false;
    pollfd p{fd_, POLLIN, 0};
    const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
    if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0)
        return false;
    char buf[4096];
    const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) {
        closed_ = true;
        return false;
    }
    received_.append(buf, static_cast<std::size_t>(n));
    return true;
}

// Counts over the whole life of the stream, not since the last call. After the line on connect,
// one more change makes it 2.
int EventClient::dataLines() const
{
    int n = 0;
    for (std::size_t pos = 0; (pos = received_.find("data:", pos)) != std::string::npos; ++pos)
        ++n;
    return n;
}

// `n` is therefore a running total: if enough lines are already there, it returns without reading.
bool EventClient::waitForData(int n, milliseconds limit)
{
    const auto deadline = steady_clock::now() + limit;
    while (dataLines() < n)
        if (!readSome(deadline))
            return false;
    return true;
}

bool EventClient::waitForText(const std::string& text, milliseconds limit)
{
    const auto deadline = steady_clock::now() + limit;
    while (received_.find(text) == std::string::npos)
        if (!readSome(deadline))
            return false;
    return true;
}

bool EventClient::waitForClose(milliseconds limit)
{
    const auto deadline = steady_clock::now() + limit;
    // readSome also returns false when it finds the stream closed, so closed_ is looked at again
    // before that counts as a timeout.
    while (!closed_)
        if (!readSome(deadline) && !closed_)
            return false;
    return true;
}

// Keeps reading for the full `limit`, unless the stream closes, and then gives the total. Tests
// use it to show that no extra line follows the expected ones.
int EventClient::settle(milliseconds limit)
{
    const auto deadline = steady_clock::now() + limit;
    while (readSome(deadline)) { }
    return dataLines();
}

std::optional<std::string> codeFromMailLog(const std::string& file, const std::string& email)
{
    std::ifstream in(file);
    std::string line;
    std::optional<std::string> code;
    const std::string marker = " to " + email + ": sign-in code ";
    while (std::getline(in, line)) {
        const auto at = line.find(marker);
        // Later matches replace earlier ones, so the newest code for this address wins. With no
        // match the result stays empty.
        if (at != std::string::npos)
            code = line.substr(at + marker.size());
    }
    return code;
}

void writeTestCertificate(const std::string& certFile, const std::string& keyFile)
{
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    // Version numbers count from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(
        name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name and the certificate is signed with its own key, which
    // makes it self-signed.
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    const std::pair<int, const char*> extensions[] = {
        {NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
        {NID_basic_constraints, "critical,CA:TRUE"},
    };
    for (const auto& [nid, value] : extensions) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        // X509_add_ext stores a copy, so the extension is still ours to free.
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
    // The signature covers the fields and extensions, so signing comes after the last of them is
    // set.
    X509_sign(cert, key, EVP_sha256());
    FILE* c = std::fopen(certFile.c_str(), "w");
    PEM_write_X509(c, cert);
    std::fclose(c);
    FILE* k = std::fopen(keyFile.c_str(), "w");
    // Without a cipher the key is written unencrypted, so it can be loaded without a passphrase.
    PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(k);
    X509_free(cert);
    EVP_PKEY_free(key);
}

// Gives an empty string if the state file cannot be read; PostgresDatabase turns that into an
// error with a hint.
std::string postgresBaseConninfo()
{
    std::ifstream in(DRAVIK_PG_STATE);
    std::string line;
    std::getline(in, line);
    return line;
}

namespace {

// Opens a connection for each statement and closes it again, so no session state carries over
// between calls. Parameters are sent as text for $1, $2 and so on. A NULL column comes back as an
// empty string.
std::vector<std::vector<std::string>> pgExec(const std::string& conninfo,
    const std::string& statement, const std::vector<std::string>& params)
{
    PGconn* c = PQconnectdb(conninfo.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("PostgreSQL: " + message);
    }
    std::vector<const char*> values;
    for (const std::string& p : params)
        values.push_back(p.c_str());
    PGresult* r = PQexecParams(c, statement.c_str(), static_cast<int>(values.size()), nullptr,
        values.data(), nullptr, nullptr, 0);
    const ExecStatusType s = PQresultStatus(r);
    std::vector<std::vector<std::string>> rows;
    if (s == PGRES_TUPLES_OK)
        for (int i = 0; i < PQntuples(r); ++i) {
            rows.emplace_back();
            for (int j = 0; j < PQnfields(r); ++j)
                rows.back().push_back(PQgetvalue(r, i, j));
        }
    // Copied before PQclear, which frees the text it points to.
    const std::string message = PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(c);
    if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK)
        throw std::runtime_error("PostgreSQL: " + message);
    return rows;
}

std::atomic<int> databaseCounter{0};

} // namespace

PostgresDatabase::PostgresDatabase()
{
    const std::string base = postgresBaseConninfo();
    if (base.empty())
        throw std::runtime_error(
            std::string("no test PostgreSQL cluster: run tests/server/pg-cluster start ")
            + DRAVIK_PG_STATE);
    // The process id separates test programs running at the same time, the counter separates
    // databases within one, as in t4711_0 and t4711_1.
    name_ = "t" + std::to_string(::getpid()) + "_" + std::to_string(databaseCounter++);
    pgExec(base, "CREATE DATABASE " + name_, {});
    // Replaces everything from "dbname=" on, so the base setting must have its database name last.
    conninfo_ = base.substr(0, base.find("dbname=")) + "dbname=" + name_;
}

PostgresDatabase::~PostgresDatabase()
{
    try {
        // FORCE ends sessions still connected to the database, which would otherwise make the drop
        // fail. Exceptions are swallowed because one leaving a destructor would end the program.
        pgExec(postgresBaseConninfo(), "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)", {});
    } catch (...) {
    }
}

// Starts a cluster of its own, so a test can freeze it without touching the shared one. state_ is
// built from folder_, so folder_ must be declared first in the class.
PostgresCluster::PostgresCluster()
    : state_(folder_.path("cluster"))
{
    const std::string command
        = std::string("bash ") + DRAVIK_PG_CLUSTER_SCRIPT + " start " + state_;
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("cannot start a PostgreSQL cluster");
    std::ifstream in(state_);
    std::getline(in, conninfo_);
}

PostgresCluster::~PostgresCluster()
{
    // Stopped processes cannot act on a shutdown request, so they have to run again first.
    resume();
    const std::string command = std::string("bash ") + DRAVIK_PG_CLUSTER_SCRIPT + " stop " + state_;
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "the test's PostgreSQL cluster did not stop cleanly\n");
}

// Lists the postmaster first and then its direct children, found by scanning /proc for processes
// whose parent it is.
std::vector<int> PostgresCluster::processes() const
{
    std::ifstream dirFile(state_ + ".dir");
    std::string dir;
    std::getline(dirFile, dir);
    std::ifstream pidFile(dir + "/data/postmaster.pid");
    int postmaster = 0;
    if (!(pidFile >> postmaster) || postmaster <= 0)
        throw std::runtime_error("no postmaster.pid in " + dir);
    std::vector<int> out{postmaster};
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        std::getline(stat, text);
        // pid (comm) state ppid ...: the name may hold spaces, so read after the last ')'.
        const auto close = text.rfind(')');
        // A process that ended during the scan leaves no text to parse and is skipped.
        if (close == std::string::npos)
            continue;
        std::istringstream rest(text.substr(close + 1));
        std::string state;
        int parent = 0;
        rest >> state >> parent;
        if (parent == postmaster)
            out.push_back(std::stoi(name));
    }
    return out;
}

void PostgresCluster::stall()
{
    // The postmaster first, so that it starts nothing new meanwhile.
    for (int pid : processes())
        if (::kill(pid, SIGSTOP) == 0)
            stopped_.push_back(pid);
}

// Wakes the processes in reverse order, the postmaster last. Clearing the list makes a second call
// harmless, as when the destructor follows a test that already resumed.
void PostgresCluster::resume()
{
    for (auto it = stopped_.rbegin(); it != stopped_.rend(); ++it)
        ::kill(*it, SIGCONT);
    stopped_.clear();
}

std::vector<std::vector<std::string>> sql(const std::string& databaseSetting,
    const std::string& statement, const std::vector<std::string>& params)
{
    // The prefix "postgres:" is 9 characters long and the rest is the connection setting. Anything
    // else is taken as the path of an SQLite file.
    if (databaseSetting.starts_with("postgres:"))
        return pgExec(databaseSetting.substr(9), statement, params);
    sqlite3* db = nullptr;
    sqlite3_open(databaseSetting.c_str(), &db);
    // The server may hold a lock on the same file, so wait up to 5 seconds instead of failing at
    // once.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, statement.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error("SQLite: " + message);
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        const std::string name = "$" + std::to_string(i + 1);
        // SQLite treats "$1" as a name, not a position, so it is looked up. This lets one
        // statement text serve both backends; index 0 means the statement does not use that
        // parameter.
        const int index = sqlite3_bind_parameter_index(st, name.c_str());
        if (index)
            sqlite3_bind_text(st, index, params[i].c_str(), -1, SQLITE_TRANSIENT);
    }
    std::vector<std::vector<std::string>> rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        rows.emplace_back();
        for (int j = 0; j < sqlite3_column_count(st); ++j) {
            const auto* t = sqlite3_column_text(st, j);
            rows.back().push_back(t ? reinterpret_cast<const char*>(t) : "");
        }
    }
    sqlite3_finalize(st);
    // Read before the close, which frees it; the check on rc waits until the handles are released.
    const std::string message = sqlite3_errmsg(db);
    sqlite3_close(db);
    if (rc != SQLITE_DONE)
        throw std::runtime_error("SQLite: " + message);
    return rows;
}

} // namespace dravik::server::test
