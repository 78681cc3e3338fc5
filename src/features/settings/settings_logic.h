#pragma once

#include "core/db/sync_refusals.h"
#include "core/sync/sync_status.h"
#include "core/widgets/choice_option.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace dravik {

class AppLocalizations;

namespace settings {

// The budget field's first text: whole units as digits (150000 gives "1500"), else units
// with two decimals after a point (150050 gives "1500.50"); empty without a budget.
QString budgetFieldText(std::optional<std::int64_t> amountMinor);

// What a budget field keeps of typed or pasted text: digits, white space, "." and ",".
QString budgetInput(const QString& text);

// What a budget field's text stores: its amount in minor units, or nothing (clears the
// budget) for 0 or a text that is not an amount, the empty one included.
std::optional<std::int64_t> budgetFromText(const QString& text);

// The selected segment of the language choice for a stored choice: "ru" or "en", else
// "system" (nothing stored, not loaded yet, or a code without a segment).
QString languageSegment(const std::optional<QString>& stored);
// The choice a segment stores: nothing for "system".
std::optional<QString> languageChoice(const QString& segment);
// The segments of the language choice, in order: "system", "ru", "en", each language named
// in itself.
QList<ChoiceOption> languageOptions(const AppLocalizations& texts);

// The account card's status text.
QString syncStatusText(SyncStatus status, const AppLocalizations& texts);
// The colour of the status dot and text: "accent" for ok, "rose" for error, else "muted".
QString syncStatusTone(SyncStatus status);

// What the account card knows of the sync beyond the controller's status.
struct SyncView {
    SyncStatus status = SyncStatus::idle;
    // Syncs failed one after another, and why the last one failed.
    int failuresInARow = 0;
    std::optional<SyncFailure> failure;
    // Pending rows that will go out (refused ones not counted).
    std::int64_t pending = 0;
};

// The status the card shows: a background failure lasting SyncController::kFailuresShown
// attempts shows as an error, and "Synced" gives way while changes wait to go out.
SyncStatus shownStatus(const SyncView& view);
QString shownStatusText(const SyncView& view, const AppLocalizations& texts);
// The reason under the status while it shows an error; empty otherwise.
QString failureText(const SyncView& view, const AppLocalizations& texts);
// "Synced 2 minutes ago": the time of the last sync that went through, counted back from
// `nowMs` (a clock set back counts as just now); empty when there was none.
QString lastSyncedText(
    std::optional<std::int64_t> lastSyncedMs, std::int64_t nowMs, const AppLocalizations& texts);
// "3 changes waiting to sync"; empty for none.
QString pendingText(std::int64_t pending, const AppLocalizations& texts);
// Why the server would not take a row: a limit of the protocol that the row passes, in the
// interface language, else the server's own words.
QString refusalReason(const RefusedRow& row, const AppLocalizations& texts);

} // namespace settings
} // namespace dravik
