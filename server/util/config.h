#pragma once

#include <dravik/protocol/limits.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dravik::server {

struct ConfigError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Every setting of the server. Each has a flag (--name value) and the same key in the
// optional config file (name = value); a flag wins over the file.
struct Config {
    std::string address = "127.0.0.1";
    int port = 8080;
    int threads = 0; // 0: one per core
    std::string database = "dravik-sync.sqlite";
    int dbConnections = 0; // 0: one per core, at least 2
    int dbConnectTimeoutS = 5;
    int dbStatementTimeoutS = 15;
    std::string tlsCert;
    std::string tlsKey;
    bool behindTlsProxy = false;
    std::string trustedProxies; // comma-separated addresses

    std::string mailLog;
    std::string smtpUrl;
    std::string smtpUser;
    std::string smtpPasswordFile;
    std::string smtpFrom;
    std::string smtpCaFile;
    std::string secretFile;
    std::string appcast;
    std::int64_t maxBodyBytes = static_cast<std::int64_t>(protocol::kDefaultMaxBodyBytes);
    int maxHeaderBytes = 8 * 1024;
    int maxRows = static_cast<int>(protocol::kDefaultMaxPushRows);
    std::int64_t pullPageRows = static_cast<std::int64_t>(protocol::kPullPageRows);
    std::int64_t pullPageBytes = static_cast<std::int64_t>(protocol::kPullPageBytes);
    std::int64_t maxAccountRows = 2'000'000; // 0: no limit
    std::int64_t maxAccountBytes = std::int64_t(1) << 30; // 0: no limit
    int maxConnectionsPerIp = 0; // 0: from the open-file limit, at most 64
    int maxStreams = 0; // 0: from the open-file limit
    int idleTimeoutS = 30;
    int keepaliveS = 25;
    int authPerIpPerMinute = 30;
    bool logRequests = true;

    // Filled by the revoke command.
    std::vector<std::string> positional;
    std::string revokeAccount;
    std::string revokeToken;
};

// The flags and the file; throws ConfigError for an unknown key or a bad value.
// Returns nullopt when --help was asked for (the text is in helpText()).
std::optional<Config> parseConfig(const std::vector<std::string>& args);
std::string helpText();

} // namespace dravik::server
