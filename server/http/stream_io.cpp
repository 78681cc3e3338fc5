#include "http/stream_io.h"

#include <algorithm>
#include <cstdio>

namespace dravik::server {

void logRequest(const App& app, const std::string& peer, http::verb method, std::string_view target,
    unsigned status, Clock::time_point start)
{
    if (!app.config.logRequests)
        return;
    // The path only: no query, nothing a client could use to forge log lines.
    std::string path(target.substr(0, std::min<std::size_t>(target.find('?'), 200)));
    for (char& c : path)
        if (static_cast<unsigned char>(c) < 0x21 || c == 0x7f)
            c = '?';
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const std::string_view verb = http::to_string(method);
    std::fprintf(stderr, "%s %.*s %s %u %.1fms\n", peer.c_str(), static_cast<int>(verb.size()),
        verb.data(), path.c_str(), status, ms);
}

} // namespace dravik::server
