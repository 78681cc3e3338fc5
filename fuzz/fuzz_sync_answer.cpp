// The sync answer as it comes off the wire: decoded, then read by both readers. The strict
// reader must take every text it takes as Qt's reader does, with the same rows and faults,
// and a row either reader accepts must hold only values the application can use.
#include "core/sync/response_text.h"
#include "core/sync/sync_answer.h"
#include "core/sync/sync_errors.h"
#include "core/sync/sync_rows.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <source_location>

using namespace dravik;

namespace {

// Names the check that failed, so a finding says which one without a debugger.
void require(bool ok, std::source_location where = std::source_location::current())
{
    if (ok)
        return;
    std::fprintf(stderr, "check failed: fuzz_sync_answer.cpp:%u\n", unsigned(where.line()));
    std::abort();
}

bool isId(const QString& s)
{
    if (s.isEmpty() || s.size() > qsizetype(protocol::kMaxIdChars))
        return false;
    for (QChar c : s)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'_')
            return false;
    return true;
}

template <typename Companion, typename Check>
void checkRows(const ReceivedRows<Companion>& rows, Check check)
{
    if (!rows.error.empty())
        require(rows.rows.empty());
    for (const auto& row : rows.rows) {
        if (const Companion* c = std::get_if<Companion>(&row)) {
            check(*c);
            continue;
        }
        const RowFault& fault = std::get<RowFault>(row);
        require(!fault.error.empty());
        require(fault.stamp.has_value() == fault.stampError.empty());
        if (fault.stamp)
            require(isId(fault.stamp->id) && fault.stamp->updatedAtMs >= 0);
    }
}

void checkAnswer(const SyncAnswer& answer)
{
    require(!(answer.cursor && !answer.cursorError.empty()));

    checkRows(answer.tags, [](const TagsCompanion& c) {
        require(isId(c.id.value()) && c.updatedAtMs.value() >= 0 && !c.pending.value());
        require(c.name.value().size() <= 2 * qsizetype(protocol::kMaxTagNameChars));
        require(c.color.value().size() <= 2 * qsizetype(protocol::kMaxTagColorChars)
            && c.icon.value().size() <= 2 * qsizetype(protocol::kMaxTagIconChars));
    });
    checkRows(answer.expenses, [](const ExpensesCompanion& c) {
        require(isId(c.id.value()) && c.updatedAtMs.value() >= 0);
        require(isCurrencyCode(c.currency.value()));
        require(isSyncDayKey(c.spentOn.value()));
        // Any text the projection can read (the four, else monthly), at most the limit.
        require(c.recurrence.value().size() <= 2 * qsizetype(protocol::kMaxRecurrenceChars));
        require(!c.recurrenceUntil.value() || isSyncDayKey(*c.recurrenceUntil.value()));
        require(!c.tagId.value() || isId(*c.tagId.value()));
        require(c.title.value().size() <= 2 * qsizetype(protocol::kMaxTitleChars)
            && c.note.value().size() <= 2 * qsizetype(protocol::kMaxNoteChars));
    });
    checkRows(answer.wishlist, [](const WishlistItemsCompanion& c) {
        require(isId(c.id.value()) && c.updatedAtMs.value() >= 0);
        require(isCurrencyCode(c.currency.value()));
        require(c.priority.value() >= 1 && c.priority.value() <= 3);
        require(!c.plannedOn.value() || isSyncDayKey(*c.plannedOn.value()));
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QByteArray> utf8 = responseBodyAsUtf8(body, "application/json");
    if (!utf8)
        return 0;

    std::optional<SyncAnswer> viaQt;
    const QJsonDocument doc = QJsonDocument::fromJson(*utf8);
    if (doc.isObject())
        viaQt = readSyncAnswer(doc.object());
    std::optional<SyncAnswer> strict = readStrictSyncAnswer(*utf8);
    if (strict)
        strict = withRowsRead(*strict);
    if (strict) {
        require(viaQt.has_value());
        // Qt's reader rounds an integer just below -2^63 into the range through a double;
        // the strict reader keeps it out of range. Everything else must agree.
        if (!utf8->contains("-922337203685477"))
            require(*strict == *viaQt);
    }

    try {
        const SyncAnswer answer = withRowsRead(readSyncAnswer(*utf8));
        require(viaQt.has_value());
        require(answer == (strict ? *strict : *viaQt));
        checkAnswer(answer);
    } catch (const ResponseFormatError&) {
        require(!viaQt && !strict);
    }
    return 0;
}
