#include "core/sync/sync_answer.h"

#include "core/sync/sync_errors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <dravik/protocol/wire.h>

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <string_view>

namespace dravik {

namespace {

namespace od = simdjson::ondemand;

// Real answers nest four deep (answer, changes, table, row); a text nested deeper than this
// goes to Qt's reader, which keeps its own limit.
constexpr int kMaxStrictDepth = 64;

static_assert(kAnswerTextRoom >= qsizetype(simdjson::SIMDJSON_PADDING));

bool isAbsentOrNull(const MemberValue& v)
{
    return v.kind == MemberValue::Kind::absent || v.kind == MemberValue::Kind::null;
}

void setCursor(SyncAnswer& out, const MemberValue& v)
{
    out.cursor.reset();
    out.cursorError.clear();
    if (isAbsentOrNull(v))
        return;
    try {
        out.cursor = readJsonInteger(v, "sync answer \"cursor\"");
    } catch (const ResponseFormatError& e) {
        out.cursorError = e.what();
    }
}

std::string notAnArray(const char* table)
{
    return std::string("sync answer: \"") + table + "\" must be an array";
}

const char* const kChangesNotAnObject = "sync answer: \"changes\" must be an object";

template <typename Companion, typename Read>
ReceivedRow<Companion> rowOf(const RowMembers& row, const char* table, Read read)
{
    try {
        return read(row);
    } catch (const ResponseFormatError& e) {
        RowFault fault;
        const MemberValue& id = row[Member::id];
        if (id.kind == MemberValue::Kind::string)
            fault.id = id.text;
        fault.error = e.what();
        try {
            fault.stamp = readRowStamp(row, table);
        } catch (const ResponseFormatError& stampError) {
            fault.stampError = stampError.what();
        }
        return fault;
    }
}

// What differs from one table of an answer to the next: its member name and its row reader.
template <typename Companion> struct AnswerTable;
template <> struct AnswerTable<TagsCompanion> {
    static constexpr const char* name = protocol::kTableTags;
    static TagsCompanion read(const RowMembers& r) { return readTagRow(r); }
};
template <> struct AnswerTable<ExpensesCompanion> {
    static constexpr const char* name = protocol::kTableExpenses;
    static ExpensesCompanion read(const RowMembers& r) { return readExpenseRow(r); }
};
template <> struct AnswerTable<WishlistItemsCompanion> {
    static constexpr const char* name = protocol::kTableWishlist;
    static WishlistItemsCompanion read(const RowMembers& r) { return readWishlistRow(r); }
};

// --- Qt's reader -------------------------------------------------------------------------

template <typename Companion> void readRows(const QJsonValue& v, ReceivedRows<Companion>& out)
{
    using Table = AnswerTable<Companion>;
    const char* const table = Table::name;
    if (v.isUndefined() || v.isNull())
        return;
    if (!v.isArray()) {
        out.error = notAnArray(table);
        return;
    }
    const QJsonArray rows = v.toArray();
    out.rows.reserve(std::size_t(rows.size()));
    for (const QJsonValue& row : rows)
        out.rows.push_back(rowOf<Companion>(rowMembers(row), table, &Table::read));
}

// --- simdjson ----------------------------------------------------------------------------

// The text needs Qt's reader to decide: it is no strict JSON, or not in a form this reader
// vouches for.
struct Undecided { };

void need(simdjson::error_code e)
{
    if (e != simdjson::SUCCESS)
        throw Undecided{};
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A scalar token runs to the next token; the whitespace in between is not part of it.
std::string_view tokenOf(od::value& v)
{
    std::string_view raw = v.raw_json_token();
    while (!raw.empty()
        && (raw.back() == ' ' || raw.back() == '\t' || raw.back() == '\n' || raw.back() == '\r'))
        raw.remove_suffix(1);
    return raw;
}

// A number in the strict grammar, as Qt's reader would hold it, except that an integer
// beyond the 64-bit range stays out of range instead of rounding to a double that may fit.
JsonNumber numberOf(od::value& v)
{
    const std::string_view t = tokenOf(v);
    const char* const start = t.data();
    const char* const end = start + t.size();
    const char* p = start;
    if (p != end && *p == '-')
        ++p;
    if (p == end)
        throw Undecided{};
    if (*p == '0')
        ++p;
    else if (*p >= '1' && *p <= '9')
        while (p != end && isDigit(*p))
            ++p;
    else
        throw Undecided{};
    bool integral = true;
    if (p != end && *p == '.') {
        ++p;
        if (p == end || !isDigit(*p))
            throw Undecided{};
        while (p != end && isDigit(*p))
            ++p;
        integral = false;
    }
    const char* const mantissaEnd = p;
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p != end && (*p == '+' || *p == '-'))
            ++p;
        if (p == end || !isDigit(*p))
            throw Undecided{};
        while (p != end && isDigit(*p))
            ++p;
        integral = false;
    }
    if (p != end)
        throw Undecided{};

    JsonNumber n;
    if (integral) {
        std::int64_t value = 0;
        const auto [ptr, ec] = std::from_chars(start, end, value);
        if (ec == std::errc() && ptr == end) {
            n.isInteger = true;
            n.integer = value;
            return n;
        }
        if (ec != std::errc::result_out_of_range)
            throw Undecided{};
        // Qt's reader refuses the whole text when the integer does not fit a double either.
        double rounded = 0;
        const auto [end2, ec2] = std::from_chars(start, end, rounded);
        if (ec2 != std::errc() || end2 != end || !std::isfinite(rounded))
            throw Undecided{};
        n.real = *start == '-' ? -std::numeric_limits<double>::infinity()
                               : std::numeric_limits<double>::infinity();
        return n;
    }
    // Both readers round correctly, so they agree on every double; the edges where Qt's
    // reader refuses (overflow, a non-zero number that underflows to zero) go to it.
    double value = 0;
    const auto [ptr, ec] = std::from_chars(start, end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        throw Undecided{};
    if (value == 0 && std::any_of(start, mantissaEnd, [](char c) { return c >= '1' && c <= '9'; }))
        throw Undecided{};
    n.real = value;
    return n;
}

void literal(od::value& v, std::string_view expected)
{
    if (tokenOf(v) != expected)
        throw Undecided{};
}

bool booleanOf(od::value& v)
{
    const std::string_view t = tokenOf(v);
    if (t == "true")
        return true;
    if (t == "false")
        return false;
    throw Undecided{};
}

// A string's text. Without an escape it is the text between the quotes (simdjson has
// checked it is UTF-8 without control characters); with one, simdjson unescapes and checks it.
// Either way the value is taken: simdjson skips a value left untaken, and its skip reads a
// string before ':' as a key and then passes over anything up to a closing bracket.
std::string_view stringOf(od::value& v)
{
    const std::string_view token = tokenOf(v);
    if (token.size() >= 2 && token.back() == '"') {
        const std::string_view inner = token.substr(1, token.size() - 2);
        if (inner.find('\\') == std::string_view::npos) {
            od::raw_json_string taken;
            need(v.get_raw_json_string().get(taken));
            return inner;
        }
    }
    std::string_view s;
    need(v.get_string().get(s));
    return s;
}

// The values received rows repeat share one string instead of a copy each.
QString textOf(std::string_view s)
{
    switch (s.size()) {
    case 0:
        return QString();
    case 3:
        if (s == "RUB")
            return QStringLiteral("RUB");
        if (s == "USD")
            return QStringLiteral("USD");
        break;
    case 4:
        if (s == "none")
            return QStringLiteral("none");
        break;
    case 6:
        if (s == "weekly")
            return QStringLiteral("weekly");
        if (s == "yearly")
            return QStringLiteral("yearly");
        break;
    case 7:
        if (s == "monthly")
            return QStringLiteral("monthly");
        break;
    default:
        break;
    }
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

od::json_type typeOf(od::value& v)
{
    od::json_type t;
    need(v.type().get(t));
    return t;
}

// Reads a value nobody uses to its end, so that it is checked as Qt's reader checks it.
void skip(od::value& v, int depth);

void skipObject(od::object& object, int depth)
{
    for (auto item : object) {
        od::field field;
        need(std::move(item).get(field));
        std::string_view key;
        need(field.unescaped_key().get(key));
        skip(field.value(), depth);
    }
}

void skip(od::value& v, int depth)
{
    if (depth > kMaxStrictDepth)
        throw Undecided{};
    switch (typeOf(v)) {
    case od::json_type::object: {
        od::object object;
        need(v.get_object().get(object));
        skipObject(object, depth + 1);
        break;
    }
    case od::json_type::array: {
        od::array array;
        need(v.get_array().get(array));
        for (auto item : array) {
            od::value element;
            need(std::move(item).get(element));
            skip(element, depth + 1);
        }
        break;
    }
    case od::json_type::string:
        stringOf(v);
        break;
    case od::json_type::number:
        numberOf(v);
        break;
    case od::json_type::boolean:
        booleanOf(v);
        break;
    case od::json_type::null:
        literal(v, "null");
        break;
    }
}

bool isNull(od::value& v)
{
    if (typeOf(v) != od::json_type::null)
        return false;
    literal(v, "null");
    return true;
}

// The member a key names: compared as written, and unescaped only when it holds an escape.
std::optional<Member> memberOf(od::field& field)
{
    const char* const raw = field.key().raw();
    const char* p = raw;
    // The text is checked: every key ends at an unescaped quote.
    while (*p != '"' && *p != '\\')
        ++p;
    if (*p == '"')
        return memberNamed(std::string_view(raw, std::size_t(p - raw)));
    std::string_view key;
    need(field.unescaped_key().get(key));
    return memberNamed(key);
}

void readMember(od::value& v, MemberValue& out, int depth)
{
    switch (typeOf(v)) {
    case od::json_type::string:
        out.kind = MemberValue::Kind::string;
        out.text = textOf(stringOf(v));
        break;
    case od::json_type::number:
        out.kind = MemberValue::Kind::number;
        out.number = numberOf(v);
        break;
    case od::json_type::boolean:
        out.kind = MemberValue::Kind::boolean;
        out.boolean = booleanOf(v);
        break;
    case od::json_type::null:
        literal(v, "null");
        out.kind = MemberValue::Kind::null;
        break;
    case od::json_type::object:
    case od::json_type::array:
        skip(v, depth);
        out.kind = MemberValue::Kind::other;
        break;
    }
}

void readRowMembers(od::value& v, RowMembers& row, int depth)
{
    row.clear();
    if (typeOf(v) != od::json_type::object) {
        row.isObject = false;
        skip(v, depth);
        return;
    }
    od::object object;
    need(v.get_object().get(object));
    for (auto item : object) {
        od::field field;
        need(std::move(item).get(field));
        // A repeated member replaces the earlier one, as in Qt's reader.
        if (const std::optional<Member> m = memberOf(field))
            readMember(field.value(), row[*m], depth + 1);
        else
            skip(field.value(), depth + 1);
    }
}

} // namespace

// The parser of a strict text, kept for reading its rows again: its buffers are already
// in memory, which spares the second reading the cost of new ones.
struct AnswerParser {
    od::parser parser;
};

namespace {

// The walk of a strict text, which notes where the arrays of rows stand in it.
struct StrictWalk {
    od::document& doc;
    const char* text;
};

// Checks a row and takes its "id" (the last one, when repeated) for the store's notice.
QString scanRow(od::value& v, int depth)
{
    QString id;
    if (typeOf(v) != od::json_type::object) {
        skip(v, depth);
        return id;
    }
    od::object object;
    need(v.get_object().get(object));
    for (auto item : object) {
        od::field field;
        need(std::move(item).get(field));
        if (memberOf(field) != Member::id) {
            skip(field.value(), depth + 1);
            continue;
        }
        od::value& value = field.value();
        if (typeOf(value) == od::json_type::string) {
            id = textOf(stringOf(value));
        } else {
            id.clear();
            skip(value, depth + 1);
        }
    }
    return id;
}

template <typename Companion>
void scanRows(StrictWalk& walk, od::value& v, ReceivedRows<Companion>& out, int depth)
{
    const char* const table = AnswerTable<Companion>::name;
    out = {};
    if (isNull(v))
        return;
    if (typeOf(v) != od::json_type::array) {
        out.error = notAnArray(table);
        skip(v, depth);
        return;
    }
    const char* const begin = v.raw_json_token().data();
    od::array array;
    need(v.get_array().get(array));
    for (auto item : array) {
        od::value element;
        need(std::move(item).get(element));
        out.ids.append(scanRow(element, depth + 1));
    }
    // The array ends before the next token, which an array inside an object always has.
    const char* end = nullptr;
    need(walk.doc.current_location().get(end));
    out.begin = begin - walk.text;
    out.end = end - walk.text;
}

void scanChanges(StrictWalk& walk, od::value& v, SyncAnswer& out, int depth)
{
    out.changesError.clear();
    out.tags = {};
    out.expenses = {};
    out.wishlist = {};
    if (isNull(v))
        return;
    if (typeOf(v) != od::json_type::object) {
        out.changesError = kChangesNotAnObject;
        skip(v, depth);
        return;
    }
    od::object object;
    need(v.get_object().get(object));
    for (auto item : object) {
        od::field field;
        need(std::move(item).get(field));
        std::string_view key;
        need(field.unescaped_key().get(key));
        if (key == protocol::kTableTags)
            scanRows(walk, field.value(), out.tags, depth + 1);
        else if (key == protocol::kTableExpenses)
            scanRows(walk, field.value(), out.expenses, depth + 1);
        else if (key == protocol::kTableWishlist)
            scanRows(walk, field.value(), out.wishlist, depth + 1);
        else
            skip(field.value(), depth + 1);
    }
}

// The refused rows: an array of objects with three strings, others left out as Qt's reading
// leaves them.
void scanRejected(od::value& v, SyncAnswer& out, int depth)
{
    out.rejected.clear();
    if (typeOf(v) != od::json_type::array) {
        skip(v, depth);
        return;
    }
    od::array array;
    need(v.get_array().get(array));
    for (auto item : array) {
        od::value element;
        need(std::move(item).get(element));
        if (typeOf(element) != od::json_type::object) {
            skip(element, depth + 1);
            continue;
        }
        od::object object;
        need(element.get_object().get(object));
        MemberValue table, id, error;
        for (auto member : object) {
            od::field field;
            need(std::move(member).get(field));
            std::string_view key;
            need(field.unescaped_key().get(key));
            MemberValue* into = key == protocol::kMemberRejectedTable ? &table
                : key == protocol::kMemberRejectedId                  ? &id
                : key == protocol::kMemberRejectedError               ? &error
                                                                      : nullptr;
            if (into)
                readMember(field.value(), *into, depth + 2);
            else
                skip(field.value(), depth + 2);
        }
        const auto isString
            = [](const MemberValue& m) { return m.kind == MemberValue::Kind::string; };
        if (isString(table) && isString(id) && isString(error))
            out.rejected.push_back({table.text, id.text, error.text});
    }
}

// Reads again, row by row, an array of rows the strict walk has checked.
template <typename Companion>
void readRowsInText(const SyncAnswer& answer, const ReceivedRows<Companion>& rows,
    const std::function<void(const ReceivedRow<Companion>&)>& f)
{
    using Table = AnswerTable<Companion>;
    const char* const table = Table::name;
    const char* const text = answer.text.constData();
    // Whatever follows the array in the text, and the room after it, is padding here.
    const simdjson::padded_string_view json(text + rows.begin, std::size_t(rows.end - rows.begin),
        std::size_t(answer.text.size() + kAnswerTextRoom - rows.begin));
    try {
        od::parser fresh;
        od::parser& parser = answer.parser ? answer.parser->parser : fresh;
        od::document doc;
        need(parser.iterate(json).get(doc));
        od::array array;
        need(doc.get_array().get(array));
        RowMembers row;
        for (auto item : array) {
            od::value element;
            need(std::move(item).get(element));
            readRowMembers(element, row, 4);
            f(rowOf<Companion>(row, table, &Table::read));
        }
    } catch (const Undecided&) {
        // The walk took this very text; reading it again cannot differ.
        throw ResponseFormatError(
            std::string("sync answer: the \"") + table + "\" rows could not be read again");
    }
}

template <typename Companion>
std::vector<ReceivedRow<Companion>> readAll(
    const SyncAnswer& answer, const ReceivedRows<Companion>& rows)
{
    std::vector<ReceivedRow<Companion>> out;
    forEachRow(answer, rows, [&out](const ReceivedRow<Companion>& row) { out.push_back(row); });
    return out;
}

} // namespace

template <typename Companion>
void forEachRow(const SyncAnswer& answer, const ReceivedRows<Companion>& rows,
    const std::type_identity_t<RowVisitor<Companion>>& f)
{
    if (rows.inText())
        return readRowsInText(answer, rows, f);
    for (const auto& row : rows.rows)
        f(row);
}

template <typename Companion> QStringList idsOf(const ReceivedRows<Companion>& rows)
{
    if (rows.inText())
        return rows.ids;
    QStringList ids;
    ids.reserve(qsizetype(rows.rows.size()));
    for (const auto& row : rows.rows) {
        if (const Companion* c = std::get_if<Companion>(&row))
            ids.append(c->id.value());
        else
            ids.append(std::get<RowFault>(row).id);
    }
    return ids;
}

template void forEachRow(
    const SyncAnswer&, const ReceivedRows<TagsCompanion>&, const RowVisitor<TagsCompanion>&);
template void forEachRow(const SyncAnswer&, const ReceivedRows<ExpensesCompanion>&,
    const RowVisitor<ExpensesCompanion>&);
template void forEachRow(const SyncAnswer&, const ReceivedRows<WishlistItemsCompanion>&,
    const RowVisitor<WishlistItemsCompanion>&);
template QStringList idsOf(const ReceivedRows<TagsCompanion>&);
template QStringList idsOf(const ReceivedRows<ExpensesCompanion>&);
template QStringList idsOf(const ReceivedRows<WishlistItemsCompanion>&);

SyncAnswer readSyncAnswer(const QJsonObject& answer)
{
    SyncAnswer out;
    const QJsonValue changes = answer.value(QLatin1String(protocol::kMemberChanges));
    if (changes.isObject()) {
        const QJsonObject c = changes.toObject();
        readRows(c.value(QLatin1String(protocol::kTableTags)), out.tags);
        readRows(c.value(QLatin1String(protocol::kTableExpenses)), out.expenses);
        readRows(c.value(QLatin1String(protocol::kTableWishlist)), out.wishlist);
    } else if (!changes.isUndefined() && !changes.isNull()) {
        out.changesError = kChangesNotAnObject;
    }
    setCursor(out, memberValue(answer.value(QLatin1String(protocol::kMemberCursor))));
    const QJsonValue more = answer.value(QLatin1String(protocol::kMemberMore));
    out.more = more.isBool() && more.toBool();
    const QJsonValue rejected = answer.value(QLatin1String(protocol::kMemberRejected));
    for (const QJsonValue& entry : rejected.toArray()) {
        const QJsonObject o = entry.toObject();
        const QJsonValue table = o.value(QLatin1String(protocol::kMemberRejectedTable));
        const QJsonValue id = o.value(QLatin1String(protocol::kMemberRejectedId));
        const QJsonValue error = o.value(QLatin1String(protocol::kMemberRejectedError));
        if (table.isString() && id.isString() && error.isString())
            out.rejected.push_back({table.toString(), id.toString(), error.toString()});
    }
    return out;
}

std::optional<SyncAnswer> readStrictSyncAnswer(const QByteArray& utf8)
{
    SyncAnswer out;
    // simdjson reads a little past the end of the text: a text with room for that after it
    // (ApiClient's) is read where it is, any other is copied first.
    out.text = utf8;
    if (out.text.data_ptr().freeSpaceAtEnd() < kAnswerTextRoom) {
        QByteArray copy;
        copy.reserve(utf8.size() + kAnswerTextRoom);
        copy.append(utf8);
        out.text = std::move(copy);
    }
    const char* const text = out.text.constData();
    const simdjson::padded_string_view json(
        text, std::size_t(out.text.size()), std::size_t(out.text.size() + kAnswerTextRoom));
    try {
        out.parser = std::make_shared<AnswerParser>();
        od::document doc;
        need(out.parser->parser.iterate(json).get(doc));
        StrictWalk walk{doc, text};
        od::object object;
        need(doc.get_object().get(object));
        for (auto item : object) {
            od::field field;
            need(std::move(item).get(field));
            std::string_view key;
            need(field.unescaped_key().get(key));
            // The last of repeated members counts, as in Qt's reader.
            if (key == protocol::kMemberChanges) {
                scanChanges(walk, field.value(), out, 2);
            } else if (key == protocol::kMemberCursor) {
                MemberValue cursor;
                readMember(field.value(), cursor, 2);
                setCursor(out, cursor);
            } else if (key == protocol::kMemberMore) {
                MemberValue more;
                readMember(field.value(), more, 2);
                out.more = more.kind == MemberValue::Kind::boolean && more.boolean;
            } else if (key == protocol::kMemberRejected) {
                scanRejected(field.value(), out, 2);
            } else {
                skip(field.value(), 2);
            }
        }
        // Anything after the object makes the text no JSON.
        if (doc.current_location().error() != simdjson::OUT_OF_BOUNDS)
            return std::nullopt;
        return out;
    } catch (const Undecided&) {
        return std::nullopt;
    }
}

SyncAnswer withRowsRead(const SyncAnswer& answer)
{
    SyncAnswer out;
    out.changesError = answer.changesError;
    out.tags.error = answer.tags.error;
    out.tags.rows = readAll(answer, answer.tags);
    out.expenses.error = answer.expenses.error;
    out.expenses.rows = readAll(answer, answer.expenses);
    out.wishlist.error = answer.wishlist.error;
    out.wishlist.rows = readAll(answer, answer.wishlist);
    out.cursor = answer.cursor;
    out.cursorError = answer.cursorError;
    out.more = answer.more;
    out.rejected = answer.rejected;
    return out;
}

SyncAnswer readSyncAnswer(const QByteArray& utf8)
{
    if (std::optional<SyncAnswer> strict = readStrictSyncAnswer(utf8))
        return std::move(*strict);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(utf8, &error);
    if (error.error != QJsonParseError::NoError)
        throw ResponseFormatError(
            "sync answer: the body is not JSON (" + error.errorString().toStdString() + ")");
    if (!doc.isObject())
        throw ResponseFormatError("sync answer: the body is not a JSON object");
    return readSyncAnswer(doc.object());
}

} // namespace dravik
