/*
 * Turns the JSON body of a sync request into checked rows, rebuilding each row's text instead of
 * passing the client's through. parseSyncRequest walks the known tables and hands each array
 * element to checkRow, which drives one RowChecker through that table's members. The checker's
 * typed readers look a member up, check it and append it to the output in one step, so the order
 * of calls in checkRow is the member order of the body. Members that no call asks for drop out.
 * The first fault throws BadRequest, which abandons the whole request, including rows already
 * checked.
 */
#include "sync/rows.h"

#include <boost/json.hpp>

#include <cctype>
#include <optional>

namespace dravik::server {

namespace json = boost::json;

namespace {

constexpr std::size_t kMaxTitle = 500;
constexpr std::size_t kMaxNote = 5000;
constexpr std::size_t kMaxName = 200;
constexpr std::size_t kMaxIcon = 100;

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx). For the bytes C3 A9, C3 & C0
// is C0 and counts, A9 & C0 is 80 and does not, so the result is 1.
std::size_t codePoints(std::string_view s)
{
    std::size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

// Reads one pushed row's members and writes its full wire form as it goes.
class RowChecker {
public:
    RowChecker(const json::value& v, Table table, std::size_t index)
        : table_(table)
        , index_(index)
    {
        // fail() reads just table_ and index_, which are set by now, so it may be called from the
        // constructor.
        if (!v.is_object())
            fail("is not an object");
        // Borrowed, not copied: the parsed document must outlive the checker.
        obj_ = &v.as_object();
        out_.push_back('{');
    }

    [[noreturn]] void fail(const std::string& what) const
    {
        throw BadRequest(std::string(tableName(table_)) + " row " + std::to_string(index_) + ": "
            + what);
    }
    [[noreturn]] void failMember(std::string_view member, const std::string& what) const
    {
        fail("\"" + std::string(member) + "\" " + what);
    }

    const json::value* find(std::string_view member) const
    {
        auto it = obj_->find(member);
        return it == obj_->end() ? nullptr : &it->value();
    }

    // A missing member and an explicit null are treated alike: an error when required, otherwise
    // the fallback. An empty string satisfies `required`, so callers that need content must check
    // the returned value.
    std::string text(std::string_view member, bool required, std::string_view fallback,
        std::size_t maxLength)
    {
        const json::value* v = find(member);
        std::string value(fallback);
        if (!v || v->is_null()) {
            if (required)
                failMember(member, "is required");
        } else if (!v->is_string()) {
            failMember(member, "must be a string");
        } else {
            value = std::string(v->as_string());
        }
        if (codePoints(value) > maxLength)
            failMember(member, "is longer than " + std::to_string(maxLength) + " characters");
        put(member, json::value(value));
        return value;
    }

    // Writes null for a missing member too, so the body has the member either way.
    std::optional<std::string> nullableText(std::string_view member, std::size_t maxLength)
    {
        const json::value* v = find(member);
        if (!v || v->is_null()) {
            put(member, json::value(nullptr));
            return std::nullopt;
        }
        if (!v->is_string())
            failMember(member, "must be a string or null");
        std::string value(v->as_string());
        if (codePoints(value) > maxLength)
            failMember(member, "is longer than " + std::to_string(maxLength) + " characters");
        put(member, json::value(value));
        return value;
    }

    std::int64_t integer(std::string_view member, bool required, std::int64_t fallback)
    {
        const json::value* v = find(member);
        std::int64_t value = fallback;
        if (!v || v->is_null()) {
            if (required)
                failMember(member, "is required");
        } else if (v->is_int64()) {
            value = v->as_int64();
        } else if (v->is_uint64()) {
            // Boost.JSON yields an unsigned value just for integers above the int64 maximum,
            // 9223372036854775807. A number written as 1.0 or 1e3 is a double and gets the next
            // message.
            failMember(member, "is out of range");
        } else {
            failMember(member, "must be an integer");
        }
        put(member, json::value(value));
        return value;
    }

    bool boolean(std::string_view member, bool fallback)
    {
        const json::value* v = find(member);
        bool value = fallback;
        if (v && !v->is_null()) {
            if (!v->is_bool())
                failMember(member, "must be a boolean");
            value = v->as_bool();
        }
        put(member, json::value(value));
        return value;
    }

    std::string id()
    {
        std::string value = text("id", true, "", 36);
        if (!isUuid(value))
            failMember("id", "is not a UUID");
        return value;
    }
    void tagId()
    {
        const std::optional<std::string> v = nullableText("tag_id", 36);
        if (v && !isUuid(*v))
            failMember("tag_id", "is not a UUID");
    }
    void currency()
    {
        const std::string v = text("currency", true, "", 3);
        if (v != "RUB" && v != "USD")
            failMember("currency", "must be \"RUB\" or \"USD\"");
    }
    // Null passes when `nullable` is set, but an empty string is refused in both modes because
    // isDayKey wants ten characters.
    void dayKey(std::string_view member, bool nullable)
    {
        if (nullable) {
            const std::optional<std::string> v = nullableText(member, 10);
            if (v && !isDayKey(*v))
                failMember(member, "is not a day key (yyyy-MM-dd)");
        } else if (!isDayKey(text(member, true, "", 10))) {
            failMember(member, "is not a day key (yyyy-MM-dd)");
        }
    }
    std::int64_t updatedAt()
    {
        const std::int64_t v = integer("updated_at_ms", true, 0);
        if (v < 0)
            failMember("updated_at_ms", "must not be negative");
        return v;
    }

    // Moves the text out, so this must be the last call on the checker.
    std::string take()
    {
        out_.push_back('}');
        return std::move(out_);
    }

private:
    void put(std::string_view member, const json::value& v)
    {
        // out_ starts as "{", so a size above 1 means that a member has been written and a comma
        // must come first.
        if (out_.size() > 1)
            out_.push_back(',');
        out_ += json::serialize(json::value(json::string(member)));
        out_.push_back(':');
        out_ += json::serialize(v);
    }

    Table table_;
    std::size_t index_;
    const json::object* obj_ = nullptr;
    std::string out_;
};

PushedRow checkRow(const json::value& v, Table table, std::size_t index)
{
    RowChecker r(v, table, index);
    // The time and the body are placeholders until the members have been read, after the switch.
    PushedRow row{table, {}, 0, {}};
    row.id = r.id();
    switch (table) {
    case Table::tags: {
        const std::string name = r.text("name", true, "", kMaxName);
        const std::string color = r.text("color", true, "", 7);
        // The size here is in bytes, while text() limited characters, so this also refuses seven
        // characters that are not all ASCII. "#12ab9F" passes; "#fff" has size 4 and fails before
        // the loop.
        bool colorOk = color.size() == 7 && color[0] == '#';
        for (std::size_t i = 1; colorOk && i < color.size(); ++i)
            colorOk = std::isxdigit(static_cast<unsigned char>(color[i])) != 0;
        if (!colorOk)
            r.failMember("color", "must be \"#\" and six hexadecimal digits");
        r.text("icon", false, "", kMaxIcon);
        r.integer("sort_order", false, 0);
        break;
    }
    case Table::expenses: {
        r.text("title", true, "", kMaxTitle);
        r.text("note", false, "", kMaxNote);
        r.integer("amount_minor", true, 0);
        r.currency();
        r.tagId();
        r.dayKey("spent_on", false);
        // The limit of 7 is the length of "monthly", the longest accepted word. The fallback
        // covers a missing or null member, not an empty string.
        const std::string rec = r.text("recurrence", false, "none", 7);
        if (rec != "none" && rec != "weekly" && rec != "monthly" && rec != "yearly")
            r.failMember("recurrence", "must be \"none\", \"weekly\", \"monthly\" or \"yearly\"");
        r.dayKey("recurrence_until", true);
        break;
    }
    case Table::wishlist: {
        r.text("title", true, "", kMaxTitle);
        r.text("note", false, "", kMaxNote);
        r.integer("amount_minor", true, 0);
        r.currency();
        const std::int64_t priority = r.integer("priority", false, 2);
        if (priority < 1 || priority > 3)
            r.failMember("priority", "must be 1, 2 or 3");
        r.tagId();
        r.dayKey("planned_on", true);
        r.boolean("purchased", false);
        break;
    }
    }
    // These two members end every table's body, so they stay after the switch.
    row.updatedAtMs = r.updatedAt();
    r.boolean("deleted", false);
    row.body = r.take();
    return row;
}

} // namespace

// These names are also the keys looked up under "changes" and the prefix of row errors, so
// changing one changes what clients must send.
const char* tableName(Table t)
{
    switch (t) {
    case Table::tags:
        return "tags";
    case Table::expenses:
        return "expenses";
    case Table::wishlist:
        return "wishlist";
    }
    return "?";
}

bool isDayKey(std::string_view s)
{
    // The length test comes first so that the fixed positions read here and below exist.
    if (s.size() != 10 || s[4] != '-' || s[7] != '-')
        return false;
    int parts[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8};
    const std::size_t lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (std::size_t i = 0; i < lengths[p]; ++i) {
            const char c = s[starts[p] + i];
            if (c < '0' || c > '9')
                return false;
            parts[p] = parts[p] * 10 + (c - '0');
        }
    const int y = parts[0], m = parts[1], d = parts[2];
    // The month must be known to be 1 to 12 before it indexes the table of days.
    if (y < 1 || m < 1 || m > 12 || d < 1)
        return false;
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // For 2024-02-29 the limit is 28 + 1, so it passes; for 2023-02-29 it is 28 and fails. 1900 is
    // no leap year, 2000 is.
    return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

// Checks the form alone, dashes at four fixed places and hexadecimal digits elsewhere; the version
// and variant digits may be anything.
bool isUuid(std::string_view s)
{
    if (s.size() != 36)
        return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i])))
            return false;
    }
    return true;
}

SyncRequest parseSyncRequest(std::string_view body, const RowLimits& limits)
{
    boost::system::error_code ec;
    const json::value doc = json::parse(body, ec);
    if (ec)
        throw BadRequest("the body is not JSON");
    if (!doc.is_object())
        throw BadRequest("the body is not a JSON object");
    const json::object& obj = doc.as_object();

    SyncRequest out;
    // Required even when nothing is pushed. Zero is accepted, while 1.0 is refused because it
    // parses as a double.
    const json::value* cursor = obj.if_contains("cursor");
    if (!cursor || !cursor->is_int64() || cursor->as_int64() < 0)
        throw BadRequest("\"cursor\" must be a non-negative integer");
    out.cursor = cursor->as_int64();

    // Without changes the request is a plain read from the cursor, with no rows.
    const json::value* changes = obj.if_contains("changes");
    if (!changes || changes->is_null())
        return out;
    if (!changes->is_object())
        throw BadRequest("\"changes\" must be an object");
    std::size_t count = 0;
    for (Table t : kTables) {
        // Looks up known tables alone, so other keys under "changes" are ignored. Rows come out
        // grouped in kTables order, whatever order the client used.
        const json::value* arr = changes->as_object().if_contains(tableName(t));
        if (!arr || arr->is_null())
            continue;
        if (!arr->is_array())
            throw BadRequest("\"" + std::string(tableName(t)) + "\" must be an array");
        // The total runs across the tables and is tested before this array's rows are checked.
        // With a limit of 5000, 3000 tags and 2001 expenses make 5001 and are refused before the
        // first expense is read.
        count += arr->as_array().size();
        if (count > limits.maxRows)
            throw BadRequest("more than " + std::to_string(limits.maxRows) + " rows in one request");
        // Restarts for each table, so an error's row number is the zero-based place in that
        // table's own array.
        std::size_t index = 0;
        for (const json::value& row : arr->as_array())
            out.rows.push_back(checkRow(row, t, index++));
    }
    return out;
}

} // namespace dravik::server
