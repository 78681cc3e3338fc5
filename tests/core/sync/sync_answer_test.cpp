// The sync answer's reader: texts it refuses whole, faults it keeps for the apply step, and
// agreement between its two readers (simdjson for strict JSON, Qt's for the rest).
#include "core/sync/sync_answer.h"
#include "core/sync/sync_errors.h"
#include "core/sync/sync_rows.h"
#include "qstring_printer.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

using namespace dravik;

namespace {

// Appends one member to a row that is already complete and valid. Naming a member the row has,
// such as "amount_minor", makes a duplicate, so those cases work only because the last one counts.
// Both arguments go in as raw JSON text: a string value brings its own quotes, and an escape in
// the name reaches the reader as an escape.
QByteArray expenseRow(const QByteArray& member, const QByteArray& value)
{
    return R"({"id":"e1","title":"t","amount_minor":1,"currency":"RUB","spent_on":"2026-03-01",)"
           R"("updated_at_ms":5,")"
        + member + "\":" + value + "}";
}

// The cursor here is 1, which is why cases with a faulty row still expect cursor 1: a bad row does
// not spoil the cursor beside it.
QByteArray withExpense(const QByteArray& row)
{
    return R"({"cursor":1,"changes":{"expenses":[)" + row + "]}}";
}

// The first fault the apply step would raise, ignoring the conflict rule.
std::string firstFault(const SyncAnswer& a)
{
    // The order of these checks is the order of precedence: the changes object, then each table's
    // list, then single rows, and the cursor last. A case that expects a cursor fault must
    // therefore be free of the others.
    if (!a.changesError.empty())
        return a.changesError;
    for (const std::string* e : {&a.tags.error, &a.expenses.error, &a.wishlist.error})
        if (!e->empty())
            return *e;
    // Each entry is either a row or its fault, and get_if gives null for a good row. Only expenses
    // are searched, so a case about a faulty row has to put it in that table.
    for (const auto& row : a.expenses.rows)
        if (const RowFault* f = std::get_if<RowFault>(&row))
            return f->error;
    return a.cursorError;
}

} // namespace

// A text can end in two ways: readSyncAnswer throws and nothing of it is kept, or an answer comes
// back that carries its faults along. Each case names at most one of the two; a case with both
// strings empty must be read without complaint.
TEST(SyncAnswerReader, RefusesOrFaultsWhatTheRowReadersRefuse)
{
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    // Stops at the bracket because the parser's own reason follows it, and the cases compare only
    // this much of the message.
    const char* const notJson = "sync answer: the body is not JSON (";
    struct Case {
        const char* what;
        QByteArray text;
        // A prefix of the error that refuses the whole text, or empty.
        std::string refused;
        // The first fault kept for the apply step, or empty.
        std::string fault;
        // Compared only when the text is taken. A refused case gives nullopt merely to fill the
        // field.
        std::optional<std::int64_t> cursor;
    };
    // Some values sit right beside a limit. -9223372036854775809 is one below the smallest 64-bit
    // number and as a double becomes exactly -2^63, which would pass a range check done too late.
    // -2.9 gives -2, where rounding down would give -3. The title has 501 characters, one over the
    // limit. The cut at 60 bytes leaves 35 bytes of wrapper and 25 of the row, so the text ends
    // inside the name "amount_minor".
    const Case cases[] = {
        {"cursor 2^63", R"({"cursor":9223372036854775808})", "",
            "sync answer \"cursor\" is out of range", std::nullopt},
        {"cursor 2^64", R"({"cursor":18446744073709551616})", "",
            "sync answer \"cursor\" is out of range", std::nullopt},
        {"cursor just below -2^63, which a double would round into range",
            R"({"cursor":-9223372036854775809})", "", "sync answer \"cursor\" is out of range",
            std::nullopt},
        {"cursor at the 64-bit ends", R"({"cursor":-9223372036854775808})", "", "", min},
        {"cursor at the top", R"({"cursor":9223372036854775807})", "", "", max},
        {"cursor as text", R"({"cursor":"7"})", "", "sync answer \"cursor\" must be a number",
            std::nullopt},
        {"cursor repeated: the last counts", R"({"cursor":1,"cursor":2})", "", "", 2},
        {"cursor written 1. (Qt's reader takes it)", R"({"cursor":1.})", "", "", 1},
        {"fraction truncated toward zero", R"({"cursor":-2.9})", "", "", -2},
        {"amount past 2^63", withExpense(expenseRow("amount_minor", "18446744073709551616")), "",
            "expenses row member \"amount_minor\" is out of range", 1},
        {"amount as a fraction past 2^63", withExpense(expenseRow("amount_minor", "1e19")), "",
            "expenses row member \"amount_minor\" is out of range", 1},
        {"time before 1970", withExpense(expenseRow("updated_at_ms", "-1")), "",
            "malformed expenses row: \"updated_at_ms\" must be a time after 1970", 1},
        {"title of 501 characters",
            withExpense(expenseRow("title", "\"" + QByteArray(501, 'x') + "\"")), "",
            "malformed expenses row: \"title\" must be at most 500 characters long", 1},
        {"a repeated id: the last counts", withExpense(expenseRow("id", "\"a/b\"")), "",
            "malformed expenses row: \"id\" must be 1 to 64 letters, digits, \"-\" or \"_\"", 1},
        {"a key written with an escape is the same key", withExpense(expenseRow("\\u0069d", "5")),
            "", "malformed expenses row: \"id\" must be a string", 1},
        {"a row that is no object", withExpense("[1]"), "", "malformed expenses row: not an object",
            1},
        {"rows that are no array", R"({"changes":{"tags":{}}})", "",
            "sync answer: \"tags\" must be an array", std::nullopt},
        {"changes that are no object", R"({"changes":[],"cursor":3})", "",
            "sync answer: \"changes\" must be an object", 3},
        {"changes repeated: the last counts", R"({"changes":{"tags":5},"changes":null})", "", "",
            std::nullopt},
        {"cut off", withExpense(expenseRow("note", "\"n\"")).left(60), notJson, "", std::nullopt},
        {"garbage after the object", R"({"cursor":1} x)", notJson, "", std::nullopt},
        {"two objects", R"({"cursor":1}{})", notJson, "", std::nullopt},
        {"an array", "[]", "sync answer: the body is not a JSON object", "", std::nullopt},
        {"a number", "42", notJson, "", std::nullopt},
        {"empty", "", notJson, "", std::nullopt},
        {"a bad escape in a member nobody reads", R"({"x":"\u12","cursor":1})", notJson, "",
            std::nullopt},
        {"an unknown escape (Qt's reader takes it as the letter)", R"({"x":"\q","cursor":1})", "",
            "", 1},
        // A string followed by ':' where ',' or the end belongs, and a closing bracket to spare.
        {"a colon after a string in a member nobody reads", R"({"":"":}})", notJson, "",
            std::nullopt},
        {"a colon after the cursor", R"({"cursor":"7":}})", notJson, "", std::nullopt},
        {"a colon after a string in a row", withExpense(expenseRow("note", R"("n":})")), notJson,
            "", std::nullopt},
        {"a colon after a string among the rows", R"({"changes":{"tags":["{id":"t"}]}})", notJson,
            "", std::nullopt},
        {"a bad literal in a member nobody reads", R"({"x":[tru],"cursor":1})", notJson, "",
            std::nullopt},
        {"a number that underflows, in a member nobody reads", R"({"x":1e-400,"cursor":1})",
            notJson, "", std::nullopt},
        {"a number that overflows", R"({"cursor":1e400})", notJson, "", std::nullopt},
        {"nested past Qt's limit", "{\"x\":" + QByteArray(1100, '[') + QByteArray(1100, ']') + "}",
            notJson, "", std::nullopt},
        {"nested deep, within it", "{\"x\":" + QByteArray(200, '[') + QByteArray(200, ']') + "}",
            "", "", std::nullopt},
        {"a control character inside a string (Qt's reader takes it)",
            withExpense(expenseRow("note", "\"a\tb\"")), "", "", 1},
        {"half of a surrogate pair (Qt's reader takes it)",
            withExpense(expenseRow("note", R"("\ud800")")), "", "", 1},
        {"a byte order mark (Qt's reader takes it)", "\xEF\xBB\xBF{\"cursor\":4}", "", "", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            const SyncAnswer a = withRowsRead(readSyncAnswer(c.text));
            // Reached only if nothing was thrown, so a text that should have been refused fails
            // here as "taken".
            EXPECT_TRUE(c.refused.empty()) << "taken";
            EXPECT_EQ(firstFault(a), c.fault);
            EXPECT_EQ(a.cursor, c.cursor);
        } catch (const ResponseFormatError& e) {
            // This check is needed beside the next one: with an empty c.refused the prefix
            // compared is empty too, and the comparison would pass for whatever message was
            // thrown.
            EXPECT_FALSE(c.refused.empty()) << e.what();
            EXPECT_EQ(std::string(e.what()).substr(0, c.refused.size()), c.refused);
        }
    }
}

// Qt's reader is the reference: on every text the strict reader takes, both give the same
// answer (the one integer band where Qt's reader rounds is the case above).
TEST(SyncAnswerReader, TheStrictReaderAgreesWithQtsReader)
{
    // Each text must be one the strict reader takes. Faulty rows belong here as well, since both
    // readers have to report the same faults: 2026-02-30 is no date, while 2028-02-29 is a leap
    // day. 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; a reader
    // going through double would give ...992 and differ from one that does not.
    const QByteArray texts[] = {
        R"({"cursor":7,"changes":{"tags":[{"id":"t","name":"N","color":"#fff","updated_at_ms":5,"sort_order":-3}],)"
        R"("expenses":[{"id":"e","title":"Caf\u00e9 \"x\"\n","note":null,"amount_minor":9007199254740993,)"
        R"("currency":"USD","tag_id":"t","spent_on":"2028-02-29","recurrence":"monthly",)"
        R"("recurrence_until":"2029-01-31","updated_at_ms":1700000000000.7,"deleted":true,"extra":{"a":[1,2.5,null]}}],)"
        R"("wishlist":[{"id":"w","title":"T","amount_minor":-5,"currency":"RUB","priority":3,)"
        R"("planned_on":null,"purchased":false,"updated_at_ms":1e3},{"id":"w2","priority":4}]}})",
        withExpense(expenseRow("title", "\"" + QByteArray(500, 'a') + "\"")),
        withExpense(expenseRow("spent_on", "\"2026-02-30\"")),
        withExpense(expenseRow("id", "\"\\ud83d\\ude00\"")),
        R"({"changes":{"expenses":[{"id":"a","id":5},{"updated_at_ms":-1,"id":"b"}],"expenses":[]}})",
        " \r\n\t{ \"cursor\" : 0 , \"changes\" : { } } \n",
        R"({"cursor":9,"more":true,"rejected":[{"table":"expenses","id":"e","index":0,"error":"title is longer than 500 characters"},)"
        R"({"table":"tags","id":null,"error":"x"},7,{"table":"wishlist","id":"w","error":"a","error":"b"}]})",
        R"({"more":"yes","rejected":{"table":"tags"}})",
        R"({"more":true,"more":false,"rejected":[{"id":"x","table":"tags","error":"e"}],"rejected":[]})",
    };
    for (const QByteArray& text : texts) {
        SCOPED_TRACE(text.left(80).toStdString());
        const std::optional<SyncAnswer> strict = readStrictSyncAnswer(text);
        // An empty result means the strict reader gave the text up, and there would be nothing to
        // compare. The check is an ASSERT because the next line dereferences the result.
        ASSERT_TRUE(strict.has_value());
        // Parsing with QJsonDocument first and passing the object picks the overload for Qt's
        // reader. Passing the bytes would let readSyncAnswer choose the reader itself, and the
        // strict one might be compared with itself.
        EXPECT_EQ(withRowsRead(*strict),
            withRowsRead(readSyncAnswer(QJsonDocument::fromJson(text).object())));
    }
}

// The two members beside the rows: "more" only as the literal true, and the refused rows
// that name a table, an id and a reason as strings; the rest is left out, not an error.
TEST(SyncAnswerReader, MoreAndRejectedAreReadAsTheyAreMeant)
{
    // Of the four entries two survive. The second has a null id and the third is a plain string,
    // so both are dropped without disturbing their neighbours. The last one repeats "error", and
    // the later "b" wins over "a".
    const QByteArray text = R"({"cursor":9,"more":true,"rejected":[)"
                            R"({"table":"expenses","id":"e","index":0,"error":"too long"},)"
                            R"({"table":"tags","id":null,"index":1,"error":"no id"},)"
                            R"("x",{"table":"wishlist","id":"w","error":"a","error":"b"}]})";
    const SyncAnswer a = readSyncAnswer(text);
    EXPECT_TRUE(a.more);
    EXPECT_EQ(a.cursor, 9);
    const std::vector<RejectedRow> expected
        = {{QStringLiteral("expenses"), QStringLiteral("e"), QStringLiteral("too long")},
            {QStringLiteral("wishlist"), QStringLiteral("w"), QStringLiteral("b")}};
    EXPECT_EQ(a.rejected, expected);
    // Values that a loose reading would count as true, the number 1 and the text "true", must not
    // ask for more, and neither must null or a missing member.
    for (const QByteArray& notMore : {QByteArray(R"({"more":1})"), QByteArray(R"({"more":"true"})"),
             QByteArray(R"({"more":null})"), QByteArray("{}")})
        EXPECT_FALSE(readSyncAnswer(notMore).more) << notMore.toStdString();
}

TEST(SyncAnswerReader, EveryMemberNameIsFoundByName)
{
    // Walks the enum by number, so the members must run from 0 to kMemberCount - 1 without gaps. A
    // name that is missing from the lookup, or that leads to another member, fails here.
    for (int i = 0; i < kMemberCount; ++i) {
        const Member m = Member(i);
        EXPECT_EQ(memberNamed(memberName(m)), m) << memberName(m);
    }
    // The lookup is exact: another letter case, a longer word that begins with a known name, and
    // the empty name all find nothing.
    EXPECT_EQ(memberNamed("ID"), std::nullopt);
    EXPECT_EQ(memberNamed("idx"), std::nullopt);
    EXPECT_EQ(memberNamed(""), std::nullopt);
}
