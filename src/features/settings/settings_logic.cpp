/*
 * Turns stored settings and sync state into the texts and values to be shown, and typed or picked
 * input back into values to store. The functions keep no state: the language's texts and the
 * current time are passed in. The status text and the failure text both go through shownStatus, so
 * they agree on when a sync counts as failed.
 */
#include "features/settings/settings_logic.h"

#include "core/sync/sync_controller.h"

#include <dravik/protocol/limits.h>

#include <algorithm>

#include "core/utils/money.h"
#include "l10n/app_localizations.h"

namespace dravik::settings {

QString budgetFieldText(std::optional<std::int64_t> amountMinor)
{
    if (!amountMinor)
        return {};
    const std::int64_t v = *amountMinor;
    // Whole amounts lose their fraction and others get two digits: 150000 gives "1500", 150005
    // gives "1500.05".
    if (v % 100 == 0)
        return QString::number(v / 100);
    return QStringLiteral("%1.%2").arg(v / 100).arg(v % 100, 2, 10, QLatin1Char('0'));
}

// Unwanted characters are dropped and the rest kept, so "1 200,50 $" still leaves "1 200,50 ".
// Whether it is an amount is decided in budgetFromText.
QString budgetInput(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text)
        if ((c >= u'0' && c <= u'9') || c.isSpace() || c == u'.' || c == u',')
            kept += c;
    return kept;
}

std::optional<std::int64_t> budgetFromText(const QString& text)
{
    const std::optional<std::int64_t> amount = Money::parse(text);
    // Zero and negative amounts give nothing, just like text that does not parse.
    if (!amount || *amount <= 0)
        return std::nullopt;
    return amount;
}

QString languageSegment(const std::optional<QString>& stored)
{
    // An empty optional equals neither code, so it ends as "system", as does an unknown code.
    // languageChoice turns "system" back into an empty optional.
    if (stored == QStringLiteral("ru") || stored == QStringLiteral("en"))
        return *stored;
    return QStringLiteral("system");
}

std::optional<QString> languageChoice(const QString& segment)
{
    if (segment == u"ru" || segment == u"en")
        return segment;
    return std::nullopt;
}

QList<ChoiceOption> languageOptions(const AppLocalizations& texts)
{
    return {
        {QStringLiteral("system"), texts.languageSystem()},
        {QStringLiteral("ru"), texts.languageRussian()},
        {QStringLiteral("en"), texts.languageEnglish()},
    };
}

QString syncStatusText(SyncStatus status, const AppLocalizations& texts)
{
    switch (status) {
    case SyncStatus::idle:
        return texts.syncIdle();
    case SyncStatus::syncing:
        return texts.syncSyncing();
    case SyncStatus::ok:
        return texts.syncOk();
    case SyncStatus::error:
        return texts.syncError();
    case SyncStatus::offline:
        return texts.syncOffline();
    }
    return texts.syncIdle();
}

QString syncStatusTone(SyncStatus status)
{
    switch (status) {
    case SyncStatus::ok:
        return QStringLiteral("accent");
    case SyncStatus::error:
        return QStringLiteral("rose");
    default:
        return QStringLiteral("muted");
    }
}

SyncStatus shownStatus(const SyncView& view)
{
    // Only ok is overruled, and only once the failures in a row reach the limit; syncing and
    // offline are shown as they are.
    if (view.status == SyncStatus::ok && view.failuresInARow >= SyncController::kFailuresShown)
        return SyncStatus::error;
    return view.status;
}

QString shownStatusText(const SyncView& view, const AppLocalizations& texts)
{
    const SyncStatus status = shownStatus(view);
    // An ok sync with changes still pending must not read as finished.
    if (status == SyncStatus::ok && view.pending > 0)
        return texts.syncChangesWaiting();
    return syncStatusText(status, texts);
}

QString failureText(const SyncView& view, const AppLocalizations& texts)
{
    // An error can come without a recorded failure; then there is no reason to give.
    if (shownStatus(view) != SyncStatus::error || !view.failure)
        return QString();
    using Kind = SyncFailure::Kind;
    switch (view.failure->kind) {
    case Kind::unreachable:
        return texts.syncUnreachable();
    case Kind::timeout:
        return texts.syncTimedOut();
    case Kind::server:
        return texts.syncRefused(view.failure->status);
    case Kind::answer:
        return texts.syncUnreadable();
    case Kind::other:
        break;
    }
    return texts.syncFailed();
}

QString lastSyncedText(
    std::optional<std::int64_t> lastSyncedMs, std::int64_t nowMs, const AppLocalizations& texts)
{
    if (!lastSyncedMs)
        return QString();
    // A last sync later than now, as after the clock was set back, counts as 0 minutes. Example:
    // 5,400,000 ms are 90 minutes, shown as 1 hour because the division drops the rest.
    const std::int64_t minutes = std::max<std::int64_t>(0, nowMs - *lastSyncedMs) / 60'000;
    if (minutes < 1)
        return texts.syncedJustNow();
    if (minutes < 60)
        return texts.syncedMinutesAgo(int(minutes));
    if (minutes < 24 * 60)
        return texts.syncedHoursAgo(int(minutes / 60));
    // The cap keeps the day count within int for very old or zero timestamps.
    return texts.syncedDaysAgo(int(std::min<std::int64_t>(minutes / (24 * 60), 1'000'000)));
}

QString pendingText(std::int64_t pending, const AppLocalizations& texts)
{
    if (pending <= 0)
        return QString();
    // Capped below the largest 32-bit int, 2,147,483,647, before the cast.
    return texts.changesWaiting(int(std::min<std::int64_t>(pending, 2'000'000'000)));
}

namespace {

// A character outside the basic plane takes two QChars; skipping the low half counts it once, so
// "a" and one emoji are 2, not 3.
qsizetype codePoints(const QString& s)
{
    qsizetype n = 0;
    for (QChar c : s)
        n += c.isLowSurrogate() ? 0 : 1;
    return n;
}

} // namespace

QString refusalReason(const RefusedRow& row, const AppLocalizations& texts)
{
    namespace p = protocol;
    const auto over = [](const QString& text, std::size_t limit) {
        return codePoints(text) > qsizetype(limit);
    };
    // Points into the row without copying; a row with neither expense nor plan leaves null, and
    // the length checks are skipped.
    const QString* title = row.expense ? &row.expense->title
        : row.plan                     ? &row.plan->title
                                       : nullptr;
    const QString* note = row.expense ? &row.expense->note : row.plan ? &row.plan->note : nullptr;
    // The first limit exceeded gives the reason, title before note before tag name. The server's
    // own error is used only when none of these lengths explains the refusal.
    if (title && over(*title, p::kMaxTitleChars))
        return texts.titleTooLong(int(p::kMaxTitleChars));
    if (note && over(*note, p::kMaxNoteChars))
        return texts.noteTooLong(int(p::kMaxNoteChars));
    if (row.tag && over(row.tag->name, p::kMaxTagNameChars))
        return texts.tagNameTooLong(int(p::kMaxTagNameChars));
    return texts.refusedByServer(row.error);
}

} // namespace dravik::settings
