/*
 * Sets up the state that connections share and holds the helpers that read a client's identity
 * from a request and build JSON answers. The constructor turns the configured proxy list into a
 * set of normalised addresses, which clientAddress consults before it believes a forwarding
 * header. clientNetwork widens an address to the key of its network. errorResponse builds its body
 * and leaves the headers to jsonResponse.
 */
#include "http/app.h"

#include <boost/asio/ip/address.hpp>

#include <malloc.h>

namespace dravik::server {

App::App(Config c, std::unique_ptr<Store> s, std::unique_ptr<Mailer> m, std::string secret,
    std::size_t workerCount)
    : config(std::move(c))
    , store(std::move(s))
    , mailer(std::move(m))
    , codeSecret(std::move(secret))
    , rowLimits{static_cast<std::size_t>(config.maxRows)}
    , syncPolicy{static_cast<std::size_t>(config.pullPageRows),
          static_cast<std::size_t>(config.pullPageBytes), config.maxAccountRows,
          config.maxAccountBytes}
    , authLimit(config.authPerIpPerMinute)
    , connections(config.maxConnectionsPerIp)
    , workers(workerCount)
{
    // A sync answer is a buffer of about one page, made and freed on whichever thread serves
    // it. With glibc's sliding threshold such buffers soon come from the threads' arenas,
    // which keep the memory after the pull; a fixed threshold maps each one and gives it back.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    std::string list = config.trustedProxies;
    std::size_t start = 0;
    // The end of the list counts as a comma. For "a, b", start goes 0, 2, 5, and 5 is past the
    // size of 4, so the loop ends.
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        std::string item = list.substr(start, comma - start);
        item.erase(0, item.find_first_not_of(' '));
        // An item of spaces only is already empty here; npos + 1 wraps to 0, which keeps the erase
        // in range.
        item.erase(item.find_last_not_of(' ') + 1);
        if (!item.empty()) {
            boost::system::error_code ec;
            const auto address = boost::asio::ip::make_address(item, ec);
            if (ec)
                throw ConfigError("--trusted-proxy: \"" + item + "\" is not an IP address");
            // Peers are looked up as text in the form to_string gives, so an IPv6 address
            // configured in another spelling still matches.
            trustedProxies.insert(address.to_string());
        }
        start = comma + 1;
    }
}

std::string clientAddress(const App& app, const Request& req, const std::string& peer)
{
    // Other peers' headers are ignored, or a client could choose the address it is counted under.
    if (!app.trustedProxies.contains(peer))
        return peer;
    const auto it = req.find("X-Forwarded-For");
    if (it == req.end())
        return peer;
    std::string_view v = it->value();
    const auto comma = v.rfind(',');
    if (comma != std::string_view::npos)
        v.remove_prefix(comma + 1);
    while (!v.empty() && v.front() == ' ')
        v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ')
        v.remove_suffix(1);
    boost::system::error_code ec;
    const auto address = boost::asio::ip::make_address(v, ec);
    return ec ? peer : address.to_string();
}

std::string clientNetwork(const std::string& address)
{
    boost::system::error_code ec;
    const auto parsed = boost::asio::ip::make_address(address, ec);
    // IPv4 and unparsable input comes back unchanged. So does a mapped address: its IPv4 part sits
    // in the last four bytes, which the masking below would clear, giving all such clients one
    // key.
    if (ec || !parsed.is_v6() || parsed.to_v6().is_v4_mapped())
        return address;
    auto bytes = parsed.to_v6().to_bytes();
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return boost::asio::ip::address_v6(bytes).to_string() + "/64";
}

Response jsonResponse(const Request& req, http::status status, std::string body)
{
    Response res{status, req.version()};
    res.set(http::field::content_type, "application/json");
    res.set(http::field::cache_control, "no-store");
    res.keep_alive(req.keep_alive());
    res.body() = std::move(body);
    // Derives Content-Length from the body, so the body must be in place first.
    res.prepare_payload();
    return res;
}

Response errorResponse(const Request& req, http::status status, const std::string& message)
{
    std::string body = "{\"error\":\"";
    for (char c : message) {
        if (c == '"' || c == '\\')
            body += '\\';
        // JSON strings may not hold raw control characters; they are dropped, not escaped.
        if (static_cast<unsigned char>(c) >= 0x20)
            body += c;
    }
    body += "\"}";
    return jsonResponse(req, status, std::move(body));
}

std::string bearerToken(const Request& req)
{
    const auto it = req.find(http::field::authorization);
    if (it == req.end())
        return {};
    std::string_view v = it->value();
    if (v.size() < 7 || (v.substr(0, 7) != "Bearer " && v.substr(0, 7) != "bearer "))
        return {};
    v.remove_prefix(7);
    while (!v.empty() && v.front() == ' ')
        v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ')
        v.remove_suffix(1);
    return std::string(v);
}

} // namespace dravik::server
