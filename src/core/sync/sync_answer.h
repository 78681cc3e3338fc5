#pragma once

#include "core/db/records.h"
#include "core/sync/sync_rows.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The answer to a sync request, read in full before anything is applied: every row through
// its reader (sync_rows.h), every fault kept as the apply step would have raised it, in the
// order it meets them. Reading the text is fast (simdjson); only text outside strict JSON
// goes through Qt's reader, so that every answer is taken or refused as Qt's reader does.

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

template <typename Companion> struct ReceivedRows {
    // Set when the member is neither an array nor null (there are no rows then).
    std::string error;
    std::vector<std::variant<Companion, RowFault>> rows;

    bool operator==(const ReceivedRows&) const = default;
};

struct SyncAnswer {
    // Set when "changes" is neither an object nor null.
    std::string changesError;
    ReceivedRows<TagsCompanion> tags;
    ReceivedRows<ExpensesCompanion> expenses;
    ReceivedRows<WishlistItemsCompanion> wishlist;
    // The answer's cursor when it has a usable one; else why not, when it has one at all.
    std::optional<std::int64_t> cursor;
    std::string cursorError;

    bool operator==(const SyncAnswer&) const = default;
};

// Reads the answer from its UTF-8 text. A text that is no JSON, or no JSON object, is a
// ResponseFormatError ("sync answer: the body is not JSON (...)" or "... not a JSON object").
SyncAnswer readSyncAnswer(const QByteArray& utf8);
// The same from an object Qt's reader made.
SyncAnswer readSyncAnswer(const QJsonObject& answer);
// The fast reading alone: nothing when the text is not an object in strict JSON (RFC 8259),
// nests deeper than real answers do, or holds a number that does not survive a double, so
// that Qt's reader must decide. Exposed for the fuzz target, which holds the two readers to
// the same results.
std::optional<SyncAnswer> readStrictSyncAnswer(const QByteArray& utf8);

} // namespace dravik
