/*
 * Turns the command line and an optional config file into one Config. A single option table drives
 * flag lookup, the file's keys and the help text, so a new setting needs an entry there and a
 * field in Config. parseConfig first collects the flags unapplied, then applies the file line by
 * line, then the flags in the order given; this is why a flag beats the file wherever --config
 * stands. Each table entry checks and stores its own value, and bad input leaves through
 * ConfigError before a Config is returned.
 */
#include "util/config.h"

#include <charconv>
#include <fstream>
#include <functional>
#include <map>

namespace dravik::server {

namespace {

struct Option {
    const char* name;
    const char* value; // nullptr: a switch without a value
    // A std::string rather than a literal because some entries build their text from Config's
    // defaults at run time.
    std::string help;
    // Null for the "config" entry alone: parseConfig handles that flag itself and must not call
    // this for it.
    std::function<void(Config&, const std::string&)> set;
};

// T comes from the Config field through the INT macro, so the range check follows the field's
// width. The lower bound is the only limit besides what T can hold.
template <typename T> T number(const std::string& name, const std::string& v, T min)
{
    T out{};
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // Three checks are needed: ec catches empty text and overflow, such as 99999999999 for an int;
    // the end pointer catches leftovers, as "80x" parses to 80 but stops at the x; the minimum
    // catches values such as -1 that parse well. Leading spaces and a plus sign are refused by
    // from_chars itself.
    if (ec != std::errc() || end != v.data() + v.size() || out < min)
        throw ConfigError(
            "--" + name + ": \"" + v + "\" is not a number of at least " + std::to_string(min));
    return out;
}

// The words are matched exactly, in lower case; "True" or an empty value throws instead of
// counting as false.
bool boolean(const std::string& name, const std::string& v)
{
    if (v == "true" || v == "yes" || v == "on" || v == "1")
        return true;
    if (v == "false" || v == "no" || v == "off" || v == "0")
        return false;
    throw ConfigError("--" + name + ": \"" + v + "\" is not true or false");
}

// Reads the field from a freshly built Config, so the help text follows the initialisers in the
// header and can't drift from them.
template <typename T> std::string defaultOf(T Config::*field)
{
    return std::to_string(Config{}.*field);
}

#define TEXT(field) [](Config& c, const std::string& v) { c.field = v; }
// The name is repeated here because the setter sees only the value, while the error message must
// say which setting it belongs to. A minimum of 0 lets through the zero that several fields use
// for an automatic choice or no limit.
#define INT(field, min, name)                                                                      \
    [](Config& c, const std::string& v) { c.field = number<decltype(c.field)>(name, v, min); }

const std::vector<Option>& options()
{
    // Built on the first call and constant from then on, so pointers to its elements stay valid;
    // find returns such pointers and parseConfig keeps them while it reads the file.
    static const std::vector<Option> list = {
        {"config", "FILE", "read settings from FILE (lines of name = value, # comments)", nullptr},
        {"address", "IP", "address to listen on (default 127.0.0.1)", TEXT(address)},
        {"port", "N", "port to listen on; 0 picks a free one (default 8080)", INT(port, 0, "port")},
        {"threads", "N", "I/O threads (default: one per core)", INT(threads, 0, "threads")},
        {"database", "PATH|URL",
            "an SQLite file (default dravik-sync.sqlite), or PostgreSQL: postgresql://... or "
            "postgres:<libpq key=value string>",
            TEXT(database)},
        {"db-connections", "N", "database connections (default: one per core, at least 2)",
            INT(dbConnections, 0, "db-connections")},
        {"db-connect-timeout", "SECONDS", "give up connecting to PostgreSQL after this (default 5)",
            INT(dbConnectTimeoutS, 1, "db-connect-timeout")},
        {"db-statement-timeout", "SECONDS",
            "give up on a PostgreSQL statement after this (default 15)",
            INT(dbStatementTimeoutS, 1, "db-statement-timeout")},
        {"tls-cert", "FILE", "TLS certificate chain (PEM); with --tls-key, serve HTTPS",
            TEXT(tlsCert)},
        {"tls-key", "FILE", "TLS private key (PEM)", TEXT(tlsKey)},
        {"behind-tls-proxy", nullptr,
            "allow plain HTTP on a non-loopback address: a TLS proxy sits in front",
            [](Config& c, const std::string& v) {
                // The bare switch arrives here as "true" from parseConfig; going through boolean
                // lets --behind-tls-proxy=no and a value in the config file work too.
                c.behindTlsProxy = boolean("behind-tls-proxy", v);
            }},
        {"trusted-proxy", "IP[,IP...]",
            "proxies whose X-Forwarded-For names the client (for per-address limits and logs); "
            "their own connections are not capped",
            TEXT(trustedProxies)},
        {"mail-log", "FILE", "append sign-in mails to FILE instead of sending them (loopback only)",
            TEXT(mailLog)},
        {"smtp-url", "URL", "SMTP relay, e.g. smtp://mail.example.org:587 (STARTTLS required)",
            TEXT(smtpUrl)},
        {"smtp-user", "NAME", "SMTP user name", TEXT(smtpUser)},
        {"smtp-password-file", "FILE", "file holding the SMTP password", TEXT(smtpPasswordFile)},
        {"smtp-from", "ADDRESS", "sender address of sign-in mails", TEXT(smtpFrom)},
        {"smtp-ca-file", "FILE", "CA certificates to check the relay with (default: the system's)",
            TEXT(smtpCaFile)},
        {"secret-file", "FILE",
            "the secret that sign-in codes are kept under (created when missing; default: the "
            "SQLite file's name plus .secret; required with PostgreSQL, the same for every "
            "instance)",
            TEXT(secretFile)},
        {"appcast", "FILE", "the update feed served at /appcast.xml", TEXT(appcast)},
        {"max-body-bytes", "N", "largest request body (default 4194304)",
            INT(maxBodyBytes, 1024, "max-body-bytes")},
        {"max-header-bytes", "N", "largest request header (default 8192)",
            INT(maxHeaderBytes, 1024, "max-header-bytes")},
        {"max-rows", "N",
            "most rows in one sync request (default " + defaultOf(&Config::maxRows) + ")",
            INT(maxRows, 1, "max-rows")},
        {"pull-page-rows", "N",
            "most rows in one sync answer; the rest follow on later pages (default "
                + defaultOf(&Config::pullPageRows) + ")",
            INT(pullPageRows, 1, "pull-page-rows")},
        {"pull-page-bytes", "N",
            "about the most bytes of rows in one sync answer (default "
                + defaultOf(&Config::pullPageBytes) + ")",
            INT(pullPageBytes, 1, "pull-page-bytes")},
        {"max-account-rows", "N",
            "most rows one account keeps; 0 for no limit (default "
                + defaultOf(&Config::maxAccountRows) + ")",
            INT(maxAccountRows, 0, "max-account-rows")},
        {"max-account-bytes", "N",
            "most bytes of rows one account keeps; 0 for no limit (default "
                + defaultOf(&Config::maxAccountBytes) + ")",
            INT(maxAccountBytes, 0, "max-account-bytes")},
        {"max-connections-per-ip", "N",
            "open connections per client address (default: from the open-file limit, at most 64)",
            INT(maxConnectionsPerIp, 0, "max-connections-per-ip")},
        {"max-streams", "N", "open event streams (default: from the open-file limit)",
            INT(maxStreams, 0, "max-streams")},
        {"idle-timeout", "SECONDS", "time allowed for reading a request (default 30)",
            INT(idleTimeoutS, 1, "idle-timeout")},
        {"keepalive-interval", "SECONDS", "comment line on idle event streams (default 25)",
            INT(keepaliveS, 1, "keepalive-interval")},
        {"auth-per-ip-per-minute", "N", "sign-in requests per client address a minute (default 30)",
            INT(authPerIpPerMinute, 1, "auth-per-ip-per-minute")},
        {"log-requests", "BOOL", "one log line per request (default true)",
            [](Config& c, const std::string& v) { c.logRequests = boolean("log-requests", v); }},
        {"account", "ID|EMAIL", "revoke: the account whose tokens to revoke", TEXT(revokeAccount)},
        {"token", "TOKEN", "revoke: the token to revoke", TEXT(revokeToken)},
    };
    return list;
}

#undef TEXT
#undef INT

// Takes its argument by value because it rewrites it: underscores become dashes, so max_rows and
// max-rows are the same setting in flags and file alike. Returns null for an unknown or empty
// name.
const Option* find(std::string name)
{
    for (char& ch : name)
        if (ch == '_')
            ch = '-';
    for (const Option& o : options())
        if (name == o.name)
            return &o;
    return nullptr;
}

std::string trim(const std::string& s)
{
    // The carriage return is in the set because getline leaves it at the end of lines in files
    // with CRLF endings.
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r");
    // Both positions are inclusive, hence the + 1: for " ab " they are 1 and 2, which gives a
    // length of 2.
    return s.substr(b, e - b + 1);
}

} // namespace

std::string helpText()
{
    std::string out = "Usage: dravik-sync-server [serve] [--name value ...]\n"
                      "       dravik-sync-server revoke (--account ID|EMAIL | --token TOKEN) "
                      "[--database ...]\n\n"
                      "Every setting is also a key of the config file (name = value).\n\n";
    for (const Option& o : options()) {
        std::string left
            = std::string("  --") + o.name + (o.value ? std::string(" ") + o.value : "");
        // Pads the left part to a column of 34: "  --port N" has 10 characters and gets 24 spaces.
        // A part that already fills the column puts its help on the next line, at the same indent.
        if (left.size() < 34)
            left.resize(34, ' ');
        else
            left += "\n" + std::string(34, ' ');
        out += left + o.help + "\n";
    }
    out += "  --help                          this text\n";
    return out;
}

std::optional<Config> parseConfig(const std::vector<std::string>& args)
{
    // Held back until the file has been read, since --config may come after other flags.
    std::vector<std::pair<const Option*, std::string>> flags;
    std::string configFile;
    Config config;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Returns at once, so arguments after --help are not checked, while an error in an earlier
        // one has already been thrown.
        if (a == "--help" || a == "-h")
            return std::nullopt;
        // Words without two leading dashes are kept in order for the caller to interpret, among
        // them the command name; a single-dash word such as -p lands here too.
        if (!a.starts_with("--")) {
            config.positional.push_back(a);
            continue;
        }
        std::string name = a.substr(2);
        std::optional<std::string> value;
        // Splits at the first '=' only, so --database=postgres:host=db keeps "postgres:host=db" as
        // its value. --name= gives an empty value, which differs from a missing one below.
        if (const auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        const Option* o = find(name);
        if (!o)
            throw ConfigError("unknown flag --" + name + " (see --help)");
        if (!value) {
            // A switch doesn't take the next argument: in "--behind-tls-proxy no" the "no" becomes
            // a positional word. An option with a value takes the next argument whatever it looks
            // like, even one that starts with dashes.
            if (!o->value)
                value = "true";
            else if (i + 1 < args.size())
                value = args[++i];
            else
                throw ConfigError("--" + name + " needs a value");
        }
        // When --config is repeated the last one counts, and only that file is read.
        if (std::string(o->name) == "config")
            configFile = *value;
        else
            flags.emplace_back(o, *value);
    }
    if (!configFile.empty()) {
        std::ifstream in(configFile);
        if (!in)
            throw ConfigError("cannot read the config file " + configFile);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            // Counted before blank lines and comments are skipped, so that error messages give the
            // real position in the file.
            ++number;
            line = trim(line);
            // A '#' starts a comment only as the first character after trimming; further along it
            // belongs to the value.
            if (line.empty() || line[0] == '#')
                continue;
            const auto eq = line.find('=');
            const std::string where = configFile + ":" + std::to_string(number);
            if (eq == std::string::npos)
                throw ConfigError(where + ": expected name = value");
            const Option* o = find(trim(line.substr(0, eq)));
            // An entry without a setter is refused like an unknown name, which keeps a config file
            // from naming another config file.
            if (!o || !o->set)
                throw ConfigError(where + ": unknown setting " + trim(line.substr(0, eq)));
            // Applied straight away, so the later of two lines with the same key wins. Quotes are
            // not removed from the value.
            o->set(config, trim(line.substr(eq + 1)));
        }
    }
    // Runs after the file to overwrite its values; of a repeated flag, the last one stands.
    for (const auto& [o, v] : flags)
        o->set(config, v);
    return config;
}

} // namespace dravik::server
