// The sync answer as it comes off the wire: decoded, parsed, and every row read. A row the
// readers accept must hold only values the application can use.
#include "core/sync/response_text.h"
#include "core/sync/sync_errors.h"
#include "core/sync/sync_rows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdlib>

using namespace dravik;

namespace {

void require(bool ok)
{
    if (!ok)
        std::abort();
}

bool isId(const QString& s)
{
    if (s.isEmpty() || s.size() > kMaxRowIdLength)
        return false;
    for (QChar c : s)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'_')
            return false;
    return true;
}

template <typename Read, typename Check> void readAll(const QJsonObject& changes, const char* name,
    Read read, Check check)
{
    const QJsonValue rows = changes.value(QLatin1String(name));
    if (!rows.isArray())
        return;
    for (const QJsonValue& row : rows.toArray()) {
        try {
            check(read(row));
        } catch (const ResponseFormatError&) {
        }
        try {
            const RowStamp stamp = readRowStamp(row, name);
            require(isId(stamp.id) && stamp.updatedAtMs >= 0);
        } catch (const ResponseFormatError&) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QByteArray> utf8 = responseBodyAsUtf8(body, "application/json");
    if (!utf8)
        return 0;
    const QJsonDocument doc = QJsonDocument::fromJson(*utf8);
    if (!doc.isObject())
        return 0;
    const QJsonObject answer = doc.object();
    try {
        readJsonInteger(answer.value(QStringLiteral("cursor")), "cursor");
    } catch (const ResponseFormatError&) {
    }
    const QJsonObject changes = answer.value(QStringLiteral("changes")).toObject();
    readAll(changes, "tags", readTagRow, [](const TagsCompanion& c) {
        require(isId(c.id.value()) && c.updatedAtMs.value() >= 0 && !c.pending.value());
        require(c.name.value().size() <= 2 * kMaxTagName);
    });
    readAll(changes, "expenses", readExpenseRow, [](const ExpensesCompanion& c) {
        require(isId(c.id.value()) && c.updatedAtMs.value() >= 0);
        require(c.currency.value() == u"RUB" || c.currency.value() == u"USD");
        require(isSyncDayKey(c.spentOn.value()));
        const QString& r = c.recurrence.value();
        require(r == u"none" || r == u"weekly" || r == u"monthly" || r == u"yearly");
        require(!c.recurrenceUntil.value() || isSyncDayKey(*c.recurrenceUntil.value()));
        require(!c.tagId.value() || isId(*c.tagId.value()));
        require(c.title.value().size() <= 2 * kMaxTitle && c.note.value().size() <= 2 * kMaxNote);
    });
    readAll(changes, "wishlist", readWishlistRow, [](const WishlistItemsCompanion& c) {
        require(isId(c.id.value()) && c.updatedAtMs.value() >= 0);
        require(c.currency.value() == u"RUB" || c.currency.value() == u"USD");
        require(c.priority.value() >= 1 && c.priority.value() <= 3);
        require(!c.plannedOn.value() || isSyncDayKey(*c.plannedOn.value()));
    });
    return 0;
}
