/*
 * Chooses the database backend from the connection setting and turns integers that come back as
 * text into numbers.
 */
#include "store/sql.h"

#include <charconv>

namespace dravik::server {

// NULL counts as 0. The whole text must be one number that fits: "12" gives 12, while "12x", an
// empty string or an overflow throws.
std::int64_t toInt(const std::optional<std::string>& v)
{
    if (!v)
        return 0;
    std::int64_t out = 0;
    const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
    if (ec != std::errc() || end != v->data() + v->size())
        throw StoreError("the database returned a malformed integer");
    return out;
}

bool isPostgresSetting(const std::string& s)
{
    return s.starts_with("postgresql://") || s.starts_with("postgres://")
        || s.starts_with("postgres:");
}

std::string postgresConninfo(const std::string& s)
{
    if (s.starts_with("postgresql://") || s.starts_with("postgres://"))
        return s;
    return s.substr(std::string("postgres:").size());
}

std::unique_ptr<Database> openDatabase(const std::string& setting, const DatabaseTimeouts& timeouts)
{
    if (isPostgresSetting(setting))
        return makePostgresDatabase(postgresConninfo(setting), timeouts);
    return makeSqliteDatabase(setting);
}

} // namespace dravik::server
