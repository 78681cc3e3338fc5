#pragma once

#include "core/db/records.h"
#include "core/import/row_text.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>

namespace dravik::csv {

// The header line, without its line feed; the import knows its own export by it.
inline constexpr const char* header = import::ownExportHeader;

// Minor units as units with a point and exactly two decimals, no group separators, computed
// on integers: 150000 gives "1500.00", -5 gives "-0.05".
QString amount(std::int64_t amountMinor);

// A text field: always in double quotes, quotes doubled. A text a spreadsheet would take for
// a formula (starting with =, +, -, @, a tab or a carriage return) gets a leading ' inside
// the quotes, so it shows as text.
QString textField(const QString& text);

// A code field (day, currency, recurrence): as it is, or quoted like a text field when it
// holds a comma, a quote or a line break (a damaged value must not shift the columns).
QString codeField(const QString& code);

// The whole file: a byte order mark, the header, then one line per expense in the given
// order; every line ends with a single line feed. `tagNames` maps tag ids to names; an
// expense whose tag is not there gets an empty tag.
QString exportText(const QList<Expense>& expenses, const QHash<QString, QString>& tagNames);
// The same in UTF-8 and in pieces, for a file written as its rows are read: its start (the
// byte order mark and the header line), then one line per expense.
QByteArray fileStart();
void appendLine(QByteArray& out, const Expense& expense, const QHash<QString, QString>& tagNames);

// "dravik-finance-" + the day key + ".csv".
QString suggestedFileName(const QString& dayKey);

// Writes `bytes` to `path` through a temporary file that replaces the target only once it is
// complete: a failed write leaves whatever was there. Returns whether it was written.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace dravik::csv
