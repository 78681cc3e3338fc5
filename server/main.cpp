// dravik-sync-server: the sync server of Dravik Finance.
//   dravik-sync-server [serve] [flags]      serve (see --help)
//   dravik-sync-server revoke --account ID|EMAIL | --token TOKEN [--database ...]
#include "auth/email.h"
#include "http/startup.h"
#include "store/store.h"
#include "util/config.h"
#include "util/crypto.h"

#include <curl/curl.h>

#include <cstdio>
#include <exception>

using namespace dravik::server;

namespace {

// Exit status 0 means at least one token was revoked, 1 that none matched, and 2 that the flags
// were wrong.
int revoke(const Config& config)
{
    // The two sides are equal when both flags are missing or both are given, so one test refuses
    // both cases.
    if (config.revokeAccount.empty() == config.revokeToken.empty()) {
        std::fprintf(stderr, "revoke: give either --account ID|EMAIL or --token TOKEN\n");
        return 2;
    }
    Store store(openDatabase(config.database), randomUuid(), 1);
    std::int64_t n = 0;
    // The store is asked for the SHA-256 of the token, not for the token itself.
    if (!config.revokeToken.empty())
        n = store.revokeToken(sha256Hex(config.revokeToken));
    else
        // An address is matched as sign-in matches it: trimmed, in lower case.
        n = store.revokeAccount(
            normalizeEmail(config.revokeAccount).value_or(config.revokeAccount));
    std::printf("revoked %lld token(s)\n", static_cast<long long>(n));
    return n > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        // An empty result asks for the help text; bad flags arrive as a ConfigError below.
        const std::optional<Config> config = parseConfig(args);
        if (!config) {
            std::fputs(helpText().c_str(), stdout);
            return 0;
        }
        const std::string command = config->positional.empty() ? "serve" : config->positional[0];
        if (config->positional.size() > 1 || (command != "serve" && command != "revoke")) {
            std::fprintf(stderr, "unknown command; see --help\n");
            return 2;
        }
        if (command == "revoke")
            return revoke(*config);
        // Global set-up comes before the server runs, as it may not be thread-safe in libcurl. The
        // revoke command has returned by now and does without it.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        const int status = runServer(*config);
        curl_global_cleanup();
        return status;
    } catch (const ConfigError& e) {
        std::fprintf(stderr, "dravik-sync-server: %s\n", e.what());
        // Status 2 marks a bad command line or configuration, and 1 a failure while running.
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dravik-sync-server: %s\n", e.what());
        return 1;
    }
}
