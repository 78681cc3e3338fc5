/*
 * Builds sync requests as JSON text and takes the answers apart for the server tests. The row
 * builders give complete, valid rows, `syncBody` wraps them in a request, and the readers pull
 * rows, cursor and refusals out of the parsed answer. Working in text lets a test damage a row
 * before it is sent.
 */
#include "server_fixture.h"

#include <cstdio>

namespace dravik::server::test {

// The number is padded with zeros to the last twelve digits, so 9 ends in 000000000009. The result
// is 36 characters, which fits the buffer with its terminator.
std::string uuid(int n)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "5e000000-0000-4000-8000-%012d", n);
    return buf;
}

// The title is inserted without escaping, so it must already be valid inside a JSON string.
std::string expenseRow(int id, std::int64_t updatedAtMs, const std::string& title, bool deleted)
{
    return "{\"id\":\"" + uuid(id) + "\",\"title\":\"" + title
        + "\",\"note\":\"\",\"amount_minor\":25000,\"currency\":\"RUB\",\"tag_id\":null,"
          "\"spent_on\":\"2026-03-18\",\"recurrence\":\"none\",\"recurrence_until\":null,"
          "\"updated_at_ms\":"
        + std::to_string(updatedAtMs) + ",\"deleted\":" + (deleted ? "true" : "false") + "}";
}

std::string tagRow(int id, std::int64_t updatedAtMs, const std::string& name)
{
    return "{\"id\":\"" + uuid(id) + "\",\"name\":\"" + name
        + "\",\"color\":\"#F0B13F\",\"icon\":\"food\",\"sort_order\":1,\"updated_at_ms\":"
        + std::to_string(updatedAtMs) + ",\"deleted\":false}";
}

std::string wishRow(int id, std::int64_t updatedAtMs, int priority)
{
    return "{\"id\":\"" + uuid(id)
        + "\",\"title\":\"bike\",\"note\":\"\",\"amount_minor\":100,\"currency\":\"USD\","
          "\"priority\":"
        + std::to_string(priority)
        + ",\"tag_id\":null,\"planned_on\":\"2026-05-01\",\"purchased\":false,"
          "\"updated_at_ms\":"
        + std::to_string(updatedAtMs) + ",\"deleted\":false}";
}

namespace {
// A comma goes before each row once `out` has text; no rows give an empty string and so an empty
// array.
std::string joined(const std::vector<std::string>& rows)
{
    std::string out;
    for (const std::string& r : rows)
        out += (out.empty() ? "" : ",") + r;
    return out;
}
} // namespace

// Rows are copied in unchecked, so even `[1,2]` reaches the server as a row.
std::string syncBody(std::int64_t cursor, const std::vector<std::string>& expenses,
    const std::vector<std::string>& tags, const std::vector<std::string>& wishlist)
{
    return "{\"cursor\":" + std::to_string(cursor) + ",\"changes\":{\"tags\":[" + joined(tags)
        + "],\"expenses\":[" + joined(expenses) + "],\"wishlist\":[" + joined(wishlist) + "]}}";
}

// Rows with the same id collapse into the last one, so the map's size counts distinct ids. A
// missing table makes `at` throw.
std::map<std::string, boost::json::object> rowsOf(const HttpResult& answer, const char* table)
{
    std::map<std::string, boost::json::object> out;
    // Kept in a local because `changes` refers into it.
    const boost::json::value v = answer.json();
    const auto& changes = v.as_object().at("changes").as_object();
    for (const auto& row : changes.at(table).as_array())
        out[std::string(row.as_object().at("id").as_string())] = row.as_object();
    return out;
}

std::int64_t cursorOf(const HttpResult& answer)
{
    return answer.json().as_object().at("cursor").as_int64();
}

bool moreOf(const HttpResult& answer)
{
    const boost::json::value v = answer.json();
    const boost::json::value* more = v.as_object().if_contains("more");
    return more && more->as_bool();
}

// Keeps the answer's order, which tests compare by position, and copies the objects so they
// outlive the parsed value.
std::vector<boost::json::object> rejectedOf(const HttpResult& answer)
{
    std::vector<boost::json::object> out;
    const boost::json::value v = answer.json();
    if (const boost::json::value* list = v.as_object().if_contains("rejected"))
        for (const auto& r : list->as_array())
            out.push_back(r.as_object());
    return out;
}

} // namespace dravik::server::test
