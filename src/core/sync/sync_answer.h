#pragma once

#include "core/db/records.h"
#include "core/sync/sync_rows.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

// The answer to a sync request, checked in full before anything is applied: every fault of
// its shape kept as the apply step would have raised it, in the order it meets them, and
// every row read through its reader (sync_rows.h), which keeps its faults the same way.
// Reading the text is fast (simdjson); only text outside strict JSON goes through Qt's
// reader, so that every answer is taken or refused as Qt's reader does.

namespace dravik {

// A row its reader refused. It fails the apply only when it would have won the conflict
// rule, which needs its id and time alone.
struct RowFault {
    // The "id" member when it is a string, else empty: the store is told this row may change.
    QString id;
    std::string error;
    // The id and time when both are well-formed, else why not.
    std::optional<RowStamp> stamp;
    std::string stampError;

    bool operator==(const RowFault&) const = default;
};

template <typename Companion> using ReceivedRow = std::variant<Companion, RowFault>;

// The rows of one table: read already, or (from a strict JSON text) the place of their
// array in SyncAnswer::text, read again as they are applied so that 100,000 rows never sit
// in memory at once.
template <typename Companion> struct ReceivedRows {
    // Set when the member is neither an array nor null (there are no rows then).
    std::string error;
    std::vector<ReceivedRow<Companion>> rows;
    // The array's text as [begin, end) in SyncAnswer::text; empty when the rows are above.
    qsizetype begin = 0;
    qsizetype end = 0;
    // The "id" of each row in the text when it is a string, else empty.
    QStringList ids;

    bool inText() const { return end > begin; }
    bool operator==(const ReceivedRows&) const = default;
};

struct AnswerParser;

// A pushed row the server refused and did not store, as the answer names it. Entries that
// are not objects with three strings are left out.
struct RejectedRow {
    QString table;
    QString id;
    QString error;

    bool operator==(const RejectedRow&) const = default;
};

struct SyncAnswer {
    // The checked text the rows in it are read from, with kAnswerTextRoom after its end, and
    // the parser that checked it. The apply step reads the rows on the store's worker, after
    // the reading on the caller's thread; never on two threads at once.
    QByteArray text;
    std::shared_ptr<AnswerParser> parser;
    // Set when "changes" is neither an object nor null.
    std::string changesError;
    ReceivedRows<TagsCompanion> tags;
    ReceivedRows<ExpensesCompanion> expenses;
    ReceivedRows<WishlistItemsCompanion> wishlist;
    // The answer's cursor when it has a usable one; else why not, when it has one at all.
    std::optional<std::int64_t> cursor;
    std::string cursorError;
    // "more": true only when the member is the literal true (rows after the cursor remain).
    bool more = false;
    // "rejected", when it is an array.
    std::vector<RejectedRow> rejected;

    bool operator==(const SyncAnswer&) const = default;
};

// Every row of a table in order, each as its reader made it. For the three tables of an
// answer (TagsCompanion, ExpensesCompanion, WishlistItemsCompanion).
template <typename Companion> using RowVisitor = std::function<void(const ReceivedRow<Companion>&)>;
// The visitor takes no part in deducing Companion, so a lambda can be passed.
template <typename Companion>
void forEachRow(const SyncAnswer& answer, const ReceivedRows<Companion>& rows,
    const std::type_identity_t<RowVisitor<Companion>>& f);
// The ids the store is told may change: each row's "id" when it is a string, else empty.
template <typename Companion> QStringList idsOf(const ReceivedRows<Companion>& rows);
// The same answer with every row read into memory and no text: for comparing answers.
SyncAnswer withRowsRead(const SyncAnswer& answer);

// Free room after the end of a text that lets the reader read it in place (it reads a little
// past the end); a text without it is copied first.
inline constexpr qsizetype kAnswerTextRoom = 64;

// Reads the answer from its UTF-8 text. A text that is no JSON, or no JSON object, is a
// ResponseFormatError ("sync answer: the body is not JSON (...)" or "... not a JSON object").
SyncAnswer readSyncAnswer(const QByteArray& utf8);
// The same from an object Qt's reader made.
SyncAnswer readSyncAnswer(const QJsonObject& answer);
// The fast reading alone (its rows stay in the text): nothing when the text is not an
// object in strict JSON (RFC 8259), nests deeper than real answers do, or holds a number
// that does not survive a double, so that Qt's reader must decide. Exposed for the fuzz
// target, which holds the two readers to the same results.
std::optional<SyncAnswer> readStrictSyncAnswer(const QByteArray& utf8);

} // namespace dravik
