// Sign-in codes over SMTP with STARTTLS, against a small relay of the test's own on loopback.
#include "server_fixture.h"

#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <regex>
#include <thread>

using namespace dravik::server::test;

namespace {

// Speaks just enough SMTP to take one mail per connection; offers STARTTLS when told to.
class TinyRelay {
public:
    // Asks for port 0, so the kernel picks a free one and getsockname reads it back. The socket is
    // already listening when the constructor returns, so clients can connect to port() at once.
    TinyRelay(bool offerTls, const std::string& cert, const std::string& key)
        : offerTls_(offerTls)
    {
        ctx_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate_file(ctx_, cert.c_str(), SSL_FILETYPE_PEM);
        SSL_CTX_use_PrivateKey_file(ctx_, key.c_str(), SSL_FILETYPE_PEM);
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, because run() uses the listener and the TLS context set up above.
        thread_ = std::thread([this] { run(); });
    }
    ~TinyRelay()
    {
        // The order matters: the flag ends run(), the join waits for a connection still being
        // served, and only then can the socket and the context it uses be released.
        stop_ = true;
        thread_.join();
        ::close(listener_);
        SSL_CTX_free(ctx_);
    }

    int port() const { return port_; }
    struct Mail {
        bool overTls;
        std::string from, to, data;
    };
    std::vector<Mail> mails()
    {
        // Returns a copy under the lock, as the relay thread may be appending at the same time.
        std::lock_guard lock(mutex_);
        return mails_;
    }

private:
    // One client connection. While ssl is null both directions are plain text; once it is set they
    // go through TLS.
    struct Conn {
        int fd;
        SSL* ssl = nullptr;
        std::string buffered;

        void send(const std::string& s)
        {
            if (ssl)
                SSL_write(ssl, s.data(), static_cast<int>(s.size()));
            else
                ::send(fd, s.data(), s.size(), MSG_NOSIGNAL);
        }
        // Takes the next CRLF-ended line without its ending. One read may bring several lines or
        // half of one, so the rest stays in buffered for the next call: "EHLO a\r\nQU" gives "EHLO
        // a" and keeps "QU". Returns false when the peer closes, a read fails or the receive
        // timeout passes.
        bool line(std::string& out)
        {
            for (;;) {
                const auto eol = buffered.find("\r\n");
                if (eol != std::string::npos) {
                    out = buffered.substr(0, eol);
                    buffered.erase(0, eol + 2);
                    return true;
                }
                char buf[4096];
                const int n = ssl ? SSL_read(ssl, buf, sizeof buf)
                                  : static_cast<int>(::recv(fd, buf, sizeof buf, 0));
                if (n <= 0)
                    return false;
                buffered.append(buf, static_cast<std::size_t>(n));
            }
        }
    };

    void run()
    {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            // The 100 ms limit lets the loop look at stop_ again when nobody connects, which
            // bounds how long an idle relay takes to shut down.
            if (::poll(&p, 1, 100) <= 0)
                continue;
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd >= 0)
                serve(fd);
        }
    }

    void serve(int fd)
    {
        // A silent client is given up after ten seconds without data, so it cannot hold the
        // destructor's join for good.
        timeval tv{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        Conn c{fd, nullptr, {}};
        c.send("220 relay.test ESMTP\r\n");
        Mail mail{false, {}, {}, {}};
        std::string line;
        while (c.line(line)) {
            const std::string verb = line.substr(0, 4);
            if (verb == "EHLO" || verb == "HELO") {
                // In a multi-line reply "250-" means more follows and "250 " ends it. STARTTLS is
                // no longer offered once the connection is encrypted, when the client greets
                // again.
                c.send(offerTls_ && !c.ssl ? "250-relay.test\r\n250-STARTTLS\r\n250 OK\r\n"
                                           : "250-relay.test\r\n250 OK\r\n");
            } else if (line == "STARTTLS" && offerTls_ && !c.ssl) {
                // This reply must leave in plain text, so it is sent before c.ssl is set;
                // afterwards send() would write through a TLS session that has not been agreed
                // yet.
                c.send("220 go ahead\r\n");
                c.ssl = SSL_new(ctx_);
                SSL_set_fd(c.ssl, fd);
                // A failed handshake leaves the loop for the cleanup below, with no mail recorded.
                if (SSL_accept(c.ssl) != 1)
                    break;
                mail.overTls = true;
            } else if (line.starts_with("MAIL FROM:")) {
                // Skips the ten characters of "MAIL FROM:" and keeps the angle brackets, which the
                // tests compare too.
                mail.from = line.substr(10);
                c.send("250 OK\r\n");
            } else if (line.starts_with("RCPT TO:")) {
                mail.to = line.substr(8);
                c.send("250 OK\r\n");
            } else if (line == "DATA") {
                c.send("354 go on\r\n");
                while (c.line(line) && line != ".")
                    mail.data += line + "\n";
                {
                    // Stored before "250 queued" is sent, so a client that has read that reply can
                    // count on mails() holding the message.
                    std::lock_guard lock(mutex_);
                    mails_.push_back(mail);
                }
                c.send("250 queued\r\n");
            } else if (line == "QUIT") {
                c.send("221 bye\r\n");
                break;
            } else {
                c.send("502 not here\r\n");
            }
        }
        if (c.ssl) {
            SSL_shutdown(c.ssl);
            SSL_free(c.ssl);
        }
        ::close(fd);
    }

    bool offerTls_;
    SSL_CTX* ctx_;
    int listener_;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<Mail> mails_;
    std::thread thread_;
};

class Smtp : public ServerTest {
protected:
    void SetUp() override
    {
        // The certificate and key go into the test's own folder, where both the relay and the
        // server's --smtp-ca-file find them.
        ServerTest::SetUp();
        writeTestCertificate(folder.path("relay.pem"), folder.path("relay.key"));
    }
    // Passes its own flags instead of baseArgs(), with SMTP settings in place of the mail log.
    // mailedCode() is therefore of no use here, and the code has to come from the relay. Adding
    // the process to servers keeps port() and TearDown working.
    void startWithRelay(int relayPort)
    {
        servers.push_back(std::make_unique<ServerProcess>(
            std::vector<std::string>{"--port", "0", "--database", database, "--smtp-url",
                "smtp://127.0.0.1:" + std::to_string(relayPort), "--smtp-from",
                "signin@dravik.test", "--smtp-ca-file", folder.path("relay.pem")},
            folder.path("server.log")));
    }
};

TEST_P(Smtp, CodesGoOutOverStartTlsAndSignIn)
{
    TinyRelay relay(true, folder.path("relay.pem"), folder.path("relay.key"));
    startWithRelay(relay.port());
    // Asked for in mixed case; the recipient checked below and the address used to verify are in
    // lower case.
    ASSERT_EQ(requestCode("Alice@Example.com").status, 200);
    const auto mails = relay.mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0].overTls);
    EXPECT_EQ(mails[0].from, "<signin@dravik.test>");
    EXPECT_EQ(mails[0].to, "<alice@example.com>");
    EXPECT_NE(mails[0].data.find("Subject: Your Dravik Finance sign-in code"), std::string::npos);
    std::smatch m;
    const std::regex code(R"(code is (\d{6})\.)");
    // The match points into mails[0].data, so mails has to live until m[1] is used.
    ASSERT_TRUE(std::regex_search(mails[0].data, m, code)) << mails[0].data;
    EXPECT_EQ(verify("alice@example.com", m[1]).status, 200);
}

TEST_P(Smtp, ARelayWithoutStartTlsGetsNoCodeAndTheClientA503)
{
    TinyRelay relay(false, folder.path("relay.pem"), folder.path("relay.key"));
    startWithRelay(relay.port());
    const HttpResult r = requestCode("alice@example.com");
    EXPECT_EQ(r.status, 503);
    EXPECT_FALSE(r.error().empty());
    EXPECT_TRUE(relay.mails().empty());
}

// These tests run on SQLite only.
INSTANTIATE_TEST_SUITE_P(Backends, Smtp, ::testing::Values(Backend::sqlite), backendName);

} // namespace
