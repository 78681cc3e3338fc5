// Request framing from hostile or broken peers: floods of chunk-size lines, chunk extensions
// and trailers end with the connection closed and the server's memory where it was; a
// transfer coding other than a final "chunked" is refused, never read as a second request.
#include "server_fixture.h"

#include <cstdio>

using namespace dravik::server::test;
using namespace std::chrono_literals;

namespace {

class Framing : public ServerTest { };

const std::string kChunkedHead = "POST /v1/auth/request HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                 "Connection: close\r\nContent-Type: application/json\r\n"
                                 "Transfer-Encoding: chunked\r\n\r\n";

// One chunk of `data` in the chunked coding, with an optional extension.
std::string chunk(const std::string& data, const std::string& extension = {})
{
    char size[20];
    std::snprintf(size, sizeof size, "%zx", data.size());
    return size + extension + "\r\n" + data + "\r\n";
}

TEST_P(Framing, FloodsOfChunkFramingCloseTheConnectionAndLeaveMemoryBounded)
{
    start();
    // Each flood is the start of a request followed by `unit` again and again, up to 256 MiB
    // (the server grew by about that much when nothing bounded its read buffer).
    struct Flood {
        const char* name;
        std::string start;
        std::string unit;
    };
    const std::string longExtension = ";ext=" + std::string(900, 'e');
    const Flood floods[] = {
        {"an endless chunk-size line", kChunkedHead, std::string(64 * 1024, '1')},
        {"an endless chunk extension", kChunkedHead + "1;", std::string(64 * 1024, 'e')},
        {"chunks that each carry a long extension", kChunkedHead,
            "1" + longExtension + "\r\nx\r\n"},
        {"endless trailer fields", kChunkedHead + "1\r\n{\r\n0\r\n", "X-Trailer: value\r\n"},
        {"an endless trailer field",
            kChunkedHead + "0\r\nX-Trailer: ", std::string(64 * 1024, 't')},
    };
    constexpr std::size_t kFloodBytes = 256u << 20;
    const long before = servers.back()->residentKiB();
    for (const Flood& f : floods) {
        SCOPED_TRACE(f.name);
        RawConnection c(port());
        ASSERT_TRUE(c.send(f.start));
        std::string batch;
        while (batch.size() < 256 * 1024)
            batch += f.unit;
        std::size_t sent = f.start.size();
        while (sent < kFloodBytes && c.send(batch))
            sent += batch.size();
        EXPECT_LT(sent, kFloodBytes) << "the server read the whole flood";
        EXPECT_TRUE(c.readUntilClosed(10s));
        // Whatever it answered, it was not a success.
        EXPECT_EQ(c.received().find("HTTP/1.1 200"), std::string::npos) << c.received();
    }
    // A generous bound: each flood could have been 256 MiB.
    EXPECT_LT(servers.back()->residentKiB() - before, 64 * 1024);
    EXPECT_EQ(request(port(), "GET", "/healthz").status, 200);
}

TEST_P(Framing, ChunkedBodiesWorkWithinTheLimitsAndTheBodyLimitHolds)
{
    start({"--max-body-bytes", "2048"});
    // A body in chunks, with a short extension and a trailer, is read as one body.
    {
        RawConnection c(port());
        ASSERT_TRUE(c.send(kChunkedHead + chunk("{\"email\"", ";note=1")
            + chunk(":\"alice@example.com\"}") + "0\r\nX-Checksum: none\r\n\r\n"));
        EXPECT_TRUE(c.readUntilClosed(10s));
        EXPECT_EQ(c.received().substr(0, 12), "HTTP/1.1 200") << c.received();
    }
    // Chunks that add up past the body limit: 413, and the connection ends.
    RawConnection c(port());
    std::string body;
    for (int i = 0; i < 4; ++i)
        body += chunk(std::string(1024, ' '));
    c.send(kChunkedHead + body + "0\r\n\r\n");
    EXPECT_TRUE(c.readUntilClosed(10s));
    EXPECT_EQ(c.received().substr(0, 12), "HTTP/1.1 413") << c.received();
}

TEST_P(Framing, ATransferCodingThatDoesNotEndInChunkedIsRefusedAndTheConnectionClosed)
{
    start();
    struct Case {
        const char* coding;
        const char* version;
        const char* status;
    };
    const Case cases[] = {
        {"xchunked", "1.1", "400"},
        {"gzip", "1.1", "400"},
        {"identity", "1.1", "400"},
        {"chunked, identity", "1.1", "400"},
        {"chunked, chunked", "1.1", "400"},
        {"chunked", "1.0", "400"},
        // Ends in chunked, but the coding under it cannot be undone here.
        {"gzip, chunked", "1.1", "501"},
    };
    // The body is a whole request of its own: read as "no body", it would be answered too.
    const std::string smuggled = "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coding);
        RawConnection conn(port());
        conn.send(std::string("POST /v1/auth/request HTTP/") + c.version
            + "\r\nHost: 127.0.0.1\r\nTransfer-Encoding: " + c.coding + "\r\n\r\n" + smuggled);
        EXPECT_TRUE(conn.readUntilClosed(10s));
        const std::string& got = conn.received();
        EXPECT_EQ(got.substr(0, 12), std::string("HTTP/1.1 ") + c.status) << got;
        EXPECT_EQ(got.find("HTTP/1.1", 1), std::string::npos) << "a second answer: " << got;
    }
    // A plain chunked body on the same server still works.
    RawConnection ok(port());
    ok.send(kChunkedHead + chunk("{\"email\":\"bob@example.com\"}") + "0\r\n\r\n");
    EXPECT_TRUE(ok.readUntilClosed(10s));
    EXPECT_EQ(ok.received().substr(0, 12), "HTTP/1.1 200") << ok.received();
}

INSTANTIATE_TEST_SUITE_P(Backends, Framing, ::testing::Values(Backend::sqlite), backendName);

} // namespace
