/*
 * Turns the JSON body of a sync request into checked rows ready to store. parseSyncRequest first
 * checks the shape and total size of the request, where a fault refuses it whole, and then hands
 * each element to checkRow. That walks the member rules of the row's table, and a RowChecker reads
 * each member, checks it and appends it to a newly written body. A fault in a row travels as a
 * RowFault to the loop in parseSyncRequest, which lists the row as rejected and goes on. Members
 * that no rule names are not copied.
 */
#include "sync/rows.h"

#include <dravik/protocol/rows.h>

#include <boost/json.hpp>

#include <cmath>
#include <optional>

namespace dravik::server {

namespace json = boost::json;
namespace protocol = dravik::protocol;

namespace {

const std::string kIdRule
    = "1 to " + std::to_string(protocol::kMaxIdChars) + " of the characters A-Z, a-z, 0-9, _ and -";

// Counts the bytes that do not continue a UTF-8 character: "é" is C3 A9, and only C3 counts, which
// gives 1.
std::size_t codePoints(std::string_view s)
{
    std::size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

// Why one row is refused; caught per row, never past parseSyncRequest.
struct RowFault {
    std::string what;
};

// Reads one pushed row's members and writes its full wire form as it goes.
class RowChecker {
public:
    // Keeps a reference, so the object must outlive the checker.
    explicit RowChecker(const json::object& obj)
        : obj_(obj)
    {
        out_.push_back('{');
    }

    [[noreturn]] static void failMember(std::string_view member, const std::string& what)
    {
        throw RowFault{std::string(member) + " " + what};
    }

    const json::value* find(std::string_view member) const
    {
        auto it = obj_.find(member);
        return it == obj_.end() ? nullptr : &it->value();
    }

    // A missing member and an explicit null are treated alike: refused when required, otherwise
    // replaced by the fallback. The fallback is written out too, so the stored body has the member
    // either way.
    std::string text(
        std::string_view member, bool required, std::string_view fallback, std::size_t maxLength)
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
        checkLength(member, value, maxLength);
        put(member, json::value(value));
        return value;
    }

    // A missing member is written as null, so absence and null are stored the same way.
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
        checkLength(member, value, maxLength);
        put(member, json::value(value));
        return value;
    }

    // Numbers written with a fraction are cut towards zero, as the app reads them.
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
            // The parser picks the unsigned kind only for numbers above the signed 64-bit maximum,
            // so none of these could fit.
            failMember(member, "is out of range");
        } else if (v->is_double()) {
            // 12.9 becomes 12 and -0.5 becomes 0. Integers too long for 64 bits also arrive as
            // doubles and fail the range test, which is written as a negation so that a NaN would
            // fail as well.
            const double whole = std::trunc(v->as_double());
            // 2^63 is exact as a double; every double below it converts without overflow.
            if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0))
                failMember(member, "is out of range");
            value = static_cast<std::int64_t>(whole);
        } else {
            failMember(member, "must be a number");
        }
        put(member, json::value(value));
        return value;
    }

    // Only true and false are taken; the numbers 0 and 1 are refused.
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

    // The value is already in the output when its form is checked. That does no harm, because a
    // fault abandons the checker and its text with it.
    std::string id()
    {
        std::string value = text(protocol::kMemberId, true, "", protocol::kMaxIdChars);
        if (!isRowId(value))
            failMember(protocol::kMemberId, "must be " + kIdRule);
        return value;
    }
    // Checks the form only; whether a tag with that id exists is not looked up.
    void tagId()
    {
        const std::optional<std::string> v
            = nullableText(protocol::kMemberTagId, protocol::kMaxIdChars);
        if (v && !isRowId(*v))
            failMember(protocol::kMemberTagId, "must be null or " + kIdRule);
    }
    void currency()
    {
        // The length is checked with the letters, for one clear reason.
        const std::string v = text(protocol::kMemberCurrency, true, "", protocol::kMaxTitleChars);
        if (!protocol::isCurrencyCode(std::string_view(v)))
            failMember(protocol::kMemberCurrency, "must be three letters A-Z");
    }
    // Null or a missing member passes only when nullable. A text that is too long is refused for
    // its length before its form is looked at.
    void dayKey(std::string_view member, bool nullable)
    {
        if (nullable) {
            const std::optional<std::string> v = nullableText(member, protocol::kDayKeyChars);
            if (v && !isDayKey(*v))
                failMember(member, "is not a day key (yyyy-MM-dd)");
        } else if (!isDayKey(text(member, true, "", protocol::kDayKeyChars))) {
            failMember(member, "is not a day key (yyyy-MM-dd)");
        }
    }
    // Fractions are cut before the sign is checked, so -0.5 passes as 0 while -1 is refused.
    // Store::sync compares this stamp to decide which version of a row wins.
    std::int64_t updatedAt()
    {
        const std::int64_t v = integer(protocol::kMemberUpdatedAtMs, true, 0);
        if (v < 0)
            failMember(protocol::kMemberUpdatedAtMs, "must not be negative");
        return v;
    }

    // Closes the object and moves the text out, so it must be the last call on a checker.
    std::string take()
    {
        out_.push_back('}');
        return std::move(out_);
    }

private:
    // The limit is in characters, not bytes, and a text of exactly the limit passes.
    static void checkLength(std::string_view member, const std::string& value, std::size_t max)
    {
        if (codePoints(value) > max)
            failMember(member, "is longer than " + std::to_string(max) + " characters");
    }

    // The output starts as a lone brace, so a length above 1 means a member is already there and a
    // comma is due. Name and value both go through the serializer, which does the quoting and
    // escaping.
    void put(std::string_view member, const json::value& v)
    {
        if (out_.size() > 1)
            out_.push_back(',');
        out_ += json::serialize(json::value(json::string(member)));
        out_.push_back(':');
        out_ += json::serialize(v);
    }

    const json::object& obj_;
    std::string out_;
};

// Throws RowFault at the first bad member. The id and the stamp are also kept apart from the body,
// because the store compares and looks up by them.
PushedRow checkRow(const json::object& obj, Table table, std::size_t index)
{
    RowChecker r(obj);
    PushedRow row{table, index, {}, 0, {}};
    // The members in the order the stored body lists them; the first fault refuses the row.
    for (const protocol::MemberRule& m : protocol::kSyncedTables[int(table)].members) {
        switch (m.rule) {
        case protocol::Rule::id:
            row.id = r.id();
            break;
        case protocol::Rule::text:
            r.text(m.name, m.required, m.textFallback, m.maxChars);
            break;
        case protocol::Rule::currency:
            r.currency();
            break;
        case protocol::Rule::nullableId:
            r.tagId();
            break;
        case protocol::Rule::dayKey:
            r.dayKey(m.name, false);
            break;
        case protocol::Rule::nullableDayKey:
            r.dayKey(m.name, true);
            break;
        case protocol::Rule::integer:
            r.integer(m.name, m.required, m.integerFallback);
            break;
        case protocol::Rule::priority: {
            // The range is checked after the cut, so 3.7 counts as 3.
            const std::int64_t priority = r.integer(m.name, m.required, m.integerFallback);
            if (priority < protocol::kMinPriority || priority > protocol::kMaxPriority)
                r.failMember(m.name, "must be 1, 2 or 3");
            break;
        }
        case protocol::Rule::boolean:
            // Rules have no separate boolean fallback: a nonzero integer fallback stands for true.
            r.boolean(m.name, m.integerFallback != 0);
            break;
        case protocol::Rule::stamp:
            row.updatedAtMs = r.updatedAt();
            break;
        }
    }
    // The size of this text, not of what the client sent, is what counts towards the account's
    // byte quota.
    row.body = r.take();
    return row;
}

// Works from the raw element, since a refused row yields no PushedRow. The id may itself be the
// fault, so it is only an echo for the client to recognise its row by.
std::optional<std::string> sentId(const json::value& v)
{
    if (!v.is_object())
        return std::nullopt;
    const json::value* id = v.as_object().if_contains(protocol::kMemberId);
    if (!id || !id->is_string())
        return std::nullopt;
    return cutUtf8(id->as_string(), kMaxRejectedIdBytes);
}

} // namespace

// A Table value is used directly as an index into the protocol's list, so the two must agree in
// length and order.
static_assert(std::size(protocol::kSyncedTables) == std::size(kTables));
static_assert(std::string_view(protocol::kSyncedTables[int(Table::wishlist)].name)
    == protocol::kTableWishlist);

const char* tableName(Table t)
{
    return protocol::kSyncedTables[int(t)].name;
}

bool isDayKey(std::string_view s)
{
    return protocol::isDayKey(s);
}

bool isRowId(std::string_view s)
{
    return protocol::isRowId(s);
}

// Cutting the bytes 61 C3 A9 ("aé") to 2 starts at A9, a continuation byte, steps back to C3 and
// keeps "a". The text is longer than the limit here, so the first byte looked at exists.
std::string cutUtf8(std::string_view s, std::size_t maxBytes)
{
    if (s.size() <= maxBytes)
        return std::string(s);
    std::size_t end = maxBytes;
    // Back off continuation bytes so the cut falls before a character's first byte.
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80)
        --end;
    return std::string(s.substr(0, end));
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
    // The cursor is required, and 5.0 is refused because it parses as a double.
    const json::value* cursor = obj.if_contains(protocol::kMemberCursor);
    if (!cursor || !cursor->is_int64() || cursor->as_int64() < 0)
        throw BadRequest("\"cursor\" must be a non-negative integer");
    out.cursor = cursor->as_int64();

    const json::value* changes = obj.if_contains(protocol::kMemberChanges);
    // No changes means a plain pull, which is a valid request.
    if (!changes || changes->is_null())
        return out;
    if (!changes->is_object())
        throw BadRequest("\"changes\" must be an object");
    // The shape of the whole request first: a wrong one refuses it before any row counts.
    std::size_t count = 0;
    // The limit covers all tables together: at 500, 300 tags and 201 expenses are refused, while
    // exactly 500 rows pass. Names of other tables are ignored.
    for (Table t : kTables) {
        const json::value* arr = changes->as_object().if_contains(tableName(t));
        if (!arr || arr->is_null())
            continue;
        if (!arr->is_array())
            throw BadRequest("\"" + std::string(tableName(t)) + "\" must be an array");
        count += arr->as_array().size();
        if (count > limits.maxRows)
            throw BadRequest(
                "more than " + std::to_string(limits.maxRows) + " rows in one request");
    }
    out.rows.reserve(count);
    // Rows are collected table by table, each in array order. Store::sync numbers them in this
    // order, so pushed tags come before the expenses of the same request.
    for (Table t : kTables) {
        const json::value* arr = changes->as_object().if_contains(tableName(t));
        if (!arr || arr->is_null())
            continue;
        std::size_t index = 0;
        for (const json::value& row : arr->as_array()) {
            try {
                if (!row.is_object())
                    throw RowFault{"the row is not an object"};
                // The row is added only after it has passed completely, so a fault leaves nothing
                // half-built in the list.
                out.rows.push_back(checkRow(row.as_object(), t, index));
            } catch (const RowFault& fault) {
                out.rejected.push_back({t, index, sentId(row), fault.what});
            }
            // Refused rows count too: for good, bad, good the accepted rows have indexes 0 and 2
            // and the refused one 1, matching the client's array.
            ++index;
        }
    }
    return out;
}

} // namespace dravik::server
