#pragma once

#include "core/import/import_types.h"

namespace dravik::import {

// The header of this app's own CSV export.
inline constexpr char ownExportHeader[] = "date,amount,currency,title,note,tag,recurrence";

enum class TextKind { title, note };

// A cell as the store keeps it: trimmed, cut at the length the sync server takes, an empty
// title as "—". Cells of the app's own export lose the ' it put before a text that a
// spreadsheet would read as a formula.
QString importedText(const QString& cell, TextKind kind, bool ownExport);

// A signed amount of the file under `rule`: spent (its magnitude goes to `spentMinor`),
// received, or missing.
RowProblem classifyAmount(
    std::optional<std::int64_t> amount, SignRule rule, std::int64_t& spentMinor);

} // namespace dravik::import
