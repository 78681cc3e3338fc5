#pragma once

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

} // namespace settings
} // namespace dravik
