/*
 * Converts synced rows between JSON and the store's row types, and refuses a received row that
 * breaks the protocol's rules. On the way in, rowMembers sorts the members of a JSON object into
 * slots indexed by Member, RowReader checks each slot that a table asks for, and the read
 * functions fill a companion from the results. On the way out, writeRow puts a stored row through
 * a JsonWriter. The overloads taking a QJsonValue only add the sorting step. The first fault found
 * throws ResponseFormatError, so a caller gets a complete companion or none.
 */
#include "core/sync/sync_rows.h"

#include "core/sync/sync_errors.h"

#include <dravik/protocol/rows.h>

#include <QJsonObject>
#include <QVariant>

#include <cmath>
#include <string>

namespace dravik {

namespace {

namespace p = protocol;

// Indexed by the numeric value of a Member, so the order here must follow the enumerators. A
// swapped pair would still compile, but would read and report one member under the other's name.
constexpr std::array<const char*, kMemberCount> kMemberNames
    = {p::kMemberId, p::kMemberTitle, p::kMemberNote, p::kMemberAmountMinor, p::kMemberCurrency,
        p::kMemberTagId, p::kMemberSpentOn, p::kMemberRecurrence, p::kMemberRecurrenceUntil,
        p::kMemberUpdatedAtMs, p::kMemberDeleted, p::kMemberName, p::kMemberColor, p::kMemberIcon,
        p::kMemberSortOrder, p::kMemberPriority, p::kMemberPlannedOn, p::kMemberPurchased};

// Wording for error messages only; the check itself is the protocol's isRowId, so a change to the
// id rule has to be made in both places.
const std::string kIdRule
    = "1 to " + std::to_string(p::kMaxIdChars) + " letters, digits, \"-\" or \"_\"";

// Being noreturn, it lets the readers use a value straight after their check without an else
// branch. The exception copies its text, so `expected` may point into a temporary string of the
// calling expression.
[[noreturn]] void malformed(const char* table, Member member, const char* expected)
{
    throw ResponseFormatError(std::string("malformed ") + table + " row: \"" + memberName(member)
        + "\" must be " + expected);
}

// Characters as the server counts them: code points, not UTF-16 units.
qsizetype codePoints(const QString& s)
{
    // A character outside the basic plane is a high and a low surrogate, and only the high one is
    // counted: "a" followed by an emoji of one code point is 3 UTF-16 units but gives 2.
    qsizetype n = 0;
    for (QChar c : s)
        n += c.isLowSurrogate() ? 0 : 1;
    return n;
}

// Lends the text to the protocol's checks without copying it; the view is valid only as long as
// the string behind it.
std::u16string_view units(QStringView s)
{
    return {s.utf16(), std::size_t(s.size())};
}

bool isRowId(const QString& s)
{
    return p::isRowId(units(s));
}

// A member sent as null and one not sent at all are treated alike: both take the fallback where
// there is one, and both fail where the member is required.
bool isAbsentOrNull(const MemberValue& v)
{
    return v.kind == MemberValue::Kind::absent || v.kind == MemberValue::Kind::null;
}

// Typed, checked access to the members of one row. It keeps a reference to the row and the bare
// table name, so both must outlive it. Each reader tests the kind before touching the payload, and
// names the table and the member when it throws.
class RowReader {
public:
    RowReader(const RowMembers& row, const char* table)
        : table_(table)
        , row_(row)
    {
        if (!row.isObject)
            throw ResponseFormatError(std::string("malformed ") + table + " row: not an object");
    }

    // Returns a reference into the row, not a copy. Absent and null fail here like a wrong type,
    // but an empty string passes.
    const QString& requiredString(Member member) const
    {
        const MemberValue& v = row_[member];
        if (v.kind != MemberValue::Kind::string)
            malformed(table_, member, "a string");
        return v.text;
    }
    // The fallback stands in only for an absent or null member. A value of the wrong type still
    // fails the row instead of being quietly replaced.
    QString string(Member member, const QString& fallback) const
    {
        const MemberValue& v = row_[member];
        if (isAbsentOrNull(v))
            return fallback;
        if (v.kind != MemberValue::Kind::string)
            malformed(table_, member, "a string");
        return v.text;
    }
    // An empty string counts as a value, not as none, so nullableId and nullableDayKey still put
    // it through their format checks.
    std::optional<QString> nullableString(Member member) const
    {
        const MemberValue& v = row_[member];
        if (isAbsentOrNull(v))
            return std::nullopt;
        if (v.kind != MemberValue::Kind::string)
            malformed(table_, member, "a string or null");
        return v.text;
    }
    std::int64_t requiredInteger(Member member) const
    {
        const MemberValue& v = row_[member];
        if (v.kind != MemberValue::Kind::number)
            malformed(table_, member, "a number");
        return toInteger(v, member);
    }
    std::int64_t integer(Member member, std::int64_t fallback) const
    {
        const MemberValue& v = row_[member];
        if (isAbsentOrNull(v))
            return fallback;
        if (v.kind != MemberValue::Kind::number)
            malformed(table_, member, "a number");
        return toInteger(v, member);
    }
    bool boolean(Member member, bool fallback) const
    {
        const MemberValue& v = row_[member];
        if (isAbsentOrNull(v))
            return fallback;
        if (v.kind != MemberValue::Kind::boolean)
            malformed(table_, member, "a boolean");
        return v.boolean;
    }

    // The checked forms of the members whose values mean something to the application.
    QString id(Member member = Member::id) const
    {
        const QString& v = requiredString(member);
        if (!isRowId(v))
            malformed(table_, member, kIdRule.c_str());
        return v;
    }
    std::optional<QString> nullableId(Member member) const
    {
        std::optional<QString> v = nullableString(member);
        if (v && !isRowId(*v))
            malformed(table_, member, ("null or " + kIdRule).c_str());
        return v;
    }
    // `required` is about presence, not content: an empty required text passes. An optional one
    // that is missing becomes empty text. The limit is in code points, as codePoints counts them.
    QString text(Member member, std::size_t maxLength, bool required = false) const
    {
        return checkLength(
            member, required ? requiredString(member) : string(member, QString()), maxLength);
    }
    // The code is returned in the letter case it came in, since the check accepts both cases.
    QString currency() const
    {
        const QString& v = requiredString(Member::currency);
        if (!isCurrencyCode(v))
            malformed(table_, Member::currency, "three letters A to Z or a to z");
        return v;
    }
    QString dayKey(Member member) const
    {
        const QString& v = requiredString(member);
        if (!isSyncDayKey(v))
            malformed(table_, member, "a day key (yyyy-MM-dd)");
        return v;
    }
    std::optional<QString> nullableDayKey(Member member) const
    {
        std::optional<QString> v = nullableString(member);
        if (v && !isSyncDayKey(*v))
            malformed(table_, member, "null or a day key (yyyy-MM-dd)");
        return v;
    }
    // Kept as written: the projection reads a text other than the four as monthly.
    QString recurrence() const
    {
        QString v = string(Member::recurrence, QLatin1String(p::kDefaultRecurrence));
        return checkLength(Member::recurrence, std::move(v), p::kMaxRecurrenceChars);
    }
    // A missing priority takes the default, but one that is present and out of range fails the
    // row; it is not moved to the nearest limit.
    std::int64_t priority() const
    {
        const std::int64_t v = integer(Member::priority, p::kDefaultPriority);
        if (v < p::kMinPriority || v > p::kMaxPriority)
            malformed(table_, Member::priority, "1, 2 or 3");
        return v;
    }
    // Required, because the conflict rule in SyncEngine::_remoteWins has to compare it. Zero
    // passes; only negative times are refused.
    std::int64_t updatedAt() const
    {
        const std::int64_t v = requiredInteger(Member::updatedAtMs);
        if (v < 0)
            malformed(table_, Member::updatedAtMs, "a time after 1970");
        return v;
    }

private:
    QString checkLength(Member member, QString v, std::size_t maxLength) const
    {
        if (codePoints(v) > qsizetype(maxLength))
            malformed(table_, member,
                ("at most " + std::to_string(maxLength) + " characters long").c_str());
        return v;
    }

    std::int64_t toInteger(const MemberValue& v, Member member) const
    {
        // The common case without building the name of the member for a message.
        if (v.kind == MemberValue::Kind::number && v.number.isInteger)
            return v.number.integer;
        // Reached for numbers held as doubles, which still need truncation and a range check.
        return readJsonInteger(
            v, (std::string(table_) + " row member \"" + memberName(member) + "\"").c_str());
    }

    const char* table_;
    const RowMembers& row_;
};

} // namespace

const char* memberName(Member m)
{
    return kMemberNames[std::size_t(m)];
}

// Finds the slot for a JSON member name. The case labels are the lengths of the protocol's names,
// so a name that is added or changes length must be listed under its new length; under a wrong one
// it would never match, and its member would read as absent.
std::optional<Member> memberNamed(std::string_view name)
{
    // Called for every member of every received row: only names of the same length are
    // compared.
    const auto either = [name](std::initializer_list<Member> candidates) -> std::optional<Member> {
        for (Member m : candidates)
            if (name == kMemberNames[std::size_t(m)])
                return m;
        return std::nullopt;
    };
    switch (name.size()) {
    case 2:
        return either({Member::id});
    case 4:
        return either({Member::note, Member::name, Member::icon});
    case 5:
        return either({Member::title, Member::color});
    case 6:
        return either({Member::tagId});
    case 7:
        return either({Member::deleted});
    case 8:
        return either({Member::currency, Member::spentOn, Member::priority});
    case 9:
        return either({Member::purchased});
    case 10:
        return either({Member::recurrence, Member::sortOrder, Member::plannedOn});
    case 12:
        return either({Member::amountMinor});
    case 13:
        return either({Member::updatedAtMs});
    case 16:
        return either({Member::recurrenceUntil});
    default:
        // An unknown name is no error: rowMembers skips it, so a row may carry members this client
        // does not know.
        return std::nullopt;
    }
}

// Makes the slots ready for another row by resetting only their kinds. Old texts and numbers stay
// behind, so a payload means something only once its kind has been tested, and whoever refills a
// number must set isInteger as well.
void RowMembers::clear()
{
    isObject = true;
    for (MemberValue& v : values_)
        v.kind = MemberValue::Kind::absent;
}

MemberValue memberValue(const QJsonValue& v)
{
    MemberValue out;
    switch (v.type()) {
    case QJsonValue::Undefined:
        // Leaves the value as it was default-constructed.
        break;
    case QJsonValue::Null:
        out.kind = MemberValue::Kind::null;
        break;
    case QJsonValue::Bool:
        out.kind = MemberValue::Kind::boolean;
        out.boolean = v.toBool();
        break;
    case QJsonValue::Double: {
        out.kind = MemberValue::Kind::number;
        // Qt keeps every integer that fits in 64 bits as one; only the rest are doubles.
        const QVariant variant = v.toVariant();
        if (variant.typeId() == QMetaType::LongLong) {
            out.number.isInteger = true;
            out.number.integer = variant.toLongLong();
        } else {
            out.number.real = v.toDouble();
        }
        break;
    }
    case QJsonValue::String:
        out.kind = MemberValue::Kind::string;
        out.text = v.toString();
        break;
    case QJsonValue::Array:
    case QJsonValue::Object:
        // Kept apart from absent, so that a list or an object in place of a plain value fails the
        // row instead of taking a fallback.
        out.kind = MemberValue::Kind::other;
        break;
    }
    return out;
}

RowMembers rowMembers(const QJsonValue& row)
{
    RowMembers out;
    if (!row.isObject()) {
        // Nothing is thrown yet; the RowReader constructor refuses the row, where the table name
        // is known for the message.
        out.isObject = false;
        return out;
    }
    const QJsonObject obj = row.toObject();
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        // The temporary string lives until the lookup is over, and the result is a Member, not a
        // view into it.
        if (const std::optional<Member> m = memberNamed(it.key().toStdString()))
            out[*m] = memberValue(it.value());
    }
    return out;
}

// Accepts a fraction by cutting it toward zero: 12.9 gives 12 and -12.9 gives -12. `what` opens
// the error message.
std::int64_t readJsonInteger(const MemberValue& v, const char* what)
{
    if (v.kind != MemberValue::Kind::number)
        throw ResponseFormatError(std::string(what) + " must be a number");
    if (v.number.isInteger)
        return v.number.integer;
    // Truncation leaves NaN and infinities as they are, so the check below still sees them. That
    // check must come before the cast, which is undefined for a value that does not fit. The lower
    // bound is inclusive because -2^63 itself fits.
    const double d = std::trunc(v.number.real);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
        throw ResponseFormatError(std::string(what) + " is out of range");
    return static_cast<std::int64_t>(d);
}

std::int64_t readJsonInteger(const QJsonValue& v, const char* what)
{
    return readJsonInteger(memberValue(v), what);
}

// The sync engine also uses this text to measure a request (takePage) and as the version of a
// pushed row (PushedRow), so the members and their order should stay the same from one call to the
// next for an unchanged row.
void writeRow(JsonWriter& w, const Tag& r)
{
    w.beginObject()
        .key(p::kMemberId)
        .value(r.id)
        .key(p::kMemberName)
        .value(r.name)
        .key(p::kMemberColor)
        .value(r.color)
        .key(p::kMemberIcon)
        .value(r.icon)
        .key(p::kMemberSortOrder)
        .value(r.sortOrder)
        .key(p::kMemberUpdatedAtMs)
        .value(r.updatedAtMs)
        .key(p::kMemberDeleted)
        .value(r.deleted)
        .endObject();
}

// A deleted expense is written with all its members like any other, with only the flag telling
// them apart; readExpenseRow asks for the required ones on deleted rows too.
void writeRow(JsonWriter& w, const Expense& r)
{
    w.beginObject()
        .key(p::kMemberId)
        .value(r.id)
        .key(p::kMemberTitle)
        .value(r.title)
        .key(p::kMemberNote)
        .value(r.note)
        .key(p::kMemberAmountMinor)
        .value(r.amountMinor)
        .key(p::kMemberCurrency)
        .value(r.currency)
        .key(p::kMemberTagId)
        .value(r.tagId)
        .key(p::kMemberSpentOn)
        .value(r.spentOn)
        .key(p::kMemberRecurrence)
        .value(r.recurrence)
        .key(p::kMemberRecurrenceUntil)
        .value(r.recurrenceUntil)
        .key(p::kMemberUpdatedAtMs)
        .value(r.updatedAtMs)
        .key(p::kMemberDeleted)
        .value(r.deleted)
        .endObject();
}

// Plans have priority, plannedOn and purchased where expenses have spentOn and the two recurrence
// members.
void writeRow(JsonWriter& w, const WishlistItem& r)
{
    w.beginObject()
        .key(p::kMemberId)
        .value(r.id)
        .key(p::kMemberTitle)
        .value(r.title)
        .key(p::kMemberNote)
        .value(r.note)
        .key(p::kMemberAmountMinor)
        .value(r.amountMinor)
        .key(p::kMemberCurrency)
        .value(r.currency)
        .key(p::kMemberPriority)
        .value(r.priority)
        .key(p::kMemberTagId)
        .value(r.tagId)
        .key(p::kMemberPlannedOn)
        .value(r.plannedOn)
        .key(p::kMemberPurchased)
        .value(r.purchased)
        .key(p::kMemberUpdatedAtMs)
        .value(r.updatedAtMs)
        .key(p::kMemberDeleted)
        .value(r.deleted)
        .endObject();
}

bool isCurrencyCode(QStringView text)
{
    return p::isCurrencyCode(units(text));
}

// Checked for every received row, two per expense.
bool isSyncDayKey(QStringView text)
{
    return p::isDayKey(units(text));
}

// Checks only the id and the change time, so a row that passes here can still be refused by the
// full reader for its table. The id is read first and is the one reported if both are bad.
RowStamp readRowStamp(const RowMembers& row, const char* table)
{
    const RowReader r(row, table);
    return RowStamp{r.id(), r.updatedAt()};
}

RowStamp readRowStamp(const QJsonValue& row, const char* table)
{
    return readRowStamp(rowMembers(row), table);
}

// Name and color must be present; a missing icon, sort order or deleted flag is filled in as empty
// text, 0 or false.
TagsCompanion readTagRow(const RowMembers& row)
{
    const RowReader r(row, p::kTableTags);
    TagsCompanion c;
    c.id = r.id();
    c.name = r.text(Member::name, p::kMaxTagNameChars, true);
    c.color = r.text(Member::color, p::kMaxTagColorChars, true);
    c.icon = r.text(Member::icon, p::kMaxTagIconChars);
    c.sortOrder = r.integer(Member::sortOrder, 0);
    c.updatedAtMs = r.updatedAt();
    c.deleted = r.boolean(Member::deleted, false);
    // The row came from the server, so there is nothing to send back; left pending, it would be
    // picked up again by a later push.
    c.pending = false;
    return c;
}

// An expense must have a day, while its tag and the end of its recurrence may be none. The tag id
// is checked for its form only, not for whether such a tag exists.
ExpensesCompanion readExpenseRow(const RowMembers& row)
{
    const RowReader r(row, p::kTableExpenses);
    ExpensesCompanion c;
    c.id = r.id();
    c.title = r.text(Member::title, p::kMaxTitleChars, true);
    c.note = r.text(Member::note, p::kMaxNoteChars);
    // No limit on sign or size beyond 64 bits is applied here.
    c.amountMinor = r.requiredInteger(Member::amountMinor);
    c.currency = r.currency();
    c.tagId = r.nullableId(Member::tagId);
    c.spentOn = r.dayKey(Member::spentOn);
    c.recurrence = r.recurrence();
    c.recurrenceUntil = r.nullableDayKey(Member::recurrenceUntil);
    c.updatedAtMs = r.updatedAt();
    c.deleted = r.boolean(Member::deleted, false);
    c.pending = false;
    return c;
}

// Unlike an expense's spentOn, plannedOn may be absent or null, which leaves the plan without a
// day.
WishlistItemsCompanion readWishlistRow(const RowMembers& row)
{
    const RowReader r(row, p::kTableWishlist);
    WishlistItemsCompanion c;
    c.id = r.id();
    c.title = r.text(Member::title, p::kMaxTitleChars, true);
    c.note = r.text(Member::note, p::kMaxNoteChars);
    c.amountMinor = r.requiredInteger(Member::amountMinor);
    c.currency = r.currency();
    c.priority = r.priority();
    c.tagId = r.nullableId(Member::tagId);
    c.plannedOn = r.nullableDayKey(Member::plannedOn);
    c.purchased = r.boolean(Member::purchased, false);
    c.updatedAtMs = r.updatedAt();
    c.deleted = r.boolean(Member::deleted, false);
    c.pending = false;
    return c;
}

// The sorted members are a temporary that lasts for the whole call, and the companion is returned
// by value, so it holds no reference to them.
TagsCompanion readTagRow(const QJsonValue& row)
{
    return readTagRow(rowMembers(row));
}

ExpensesCompanion readExpenseRow(const QJsonValue& row)
{
    return readExpenseRow(rowMembers(row));
}

WishlistItemsCompanion readWishlistRow(const QJsonValue& row)
{
    return readWishlistRow(rowMembers(row));
}

} // namespace dravik
