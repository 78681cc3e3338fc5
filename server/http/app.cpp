#include "http/app.h"

namespace dravik::server {

App::App(Config c, std::unique_ptr<Store> s, std::unique_ptr<Mailer> m, std::string secret,
    std::size_t workerCount)
    : config(std::move(c))
    , store(std::move(s))
    , mailer(std::move(m))
    , codeSecret(std::move(secret))
    , rowLimits{static_cast<std::size_t>(config.maxRows)}
    , authLimit(config.authPerIpPerMinute)
    , connections(config.maxConnectionsPerIp)
    , workers(workerCount)
{
}

Response jsonResponse(const Request& req, http::status status, std::string body)
{
    Response res{status, req.version()};
    res.set(http::field::content_type, "application/json");
    res.set(http::field::cache_control, "no-store");
    res.keep_alive(req.keep_alive());
    res.body() = std::move(body);
    res.prepare_payload();
    return res;
}

Response errorResponse(const Request& req, http::status status, const std::string& message)
{
    std::string body = "{\"error\":\"";
    for (char c : message) {
        if (c == '"' || c == '\\')
            body += '\\';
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
