#pragma once

#include "core/import/import_types.h"

#include <QStringList>

namespace dravik::import {

// The cells of a CSV text, row by row, as RFC 4180 reads them (quoted fields may hold the
// delimiter, quotes doubled and line breaks). Blank lines are skipped. At most `maxRows`
// rows (0: all).
QList<QStringList> readCsv(const QString& text, QChar delimiter, qsizetype maxRows = 0);

// The delimiter among ',', ';' and tab that cuts the first rows into the same number of
// cells (more than one) most often.
QChar detectDelimiter(const QString& text);

// Which column holds what; -1 for none.
struct Mapping {
    int date = -1;
    int amount = -1; // signed amounts, or spent amounts (see SignRule)
    int debit = -1; // SignRule::debitCredit: money spent
    int credit = -1; // SignRule::debitCredit: money received
    int currency = -1;
    int title = -1;
    int note = -1;
    int tag = -1;
    int recurrence = -1; // only the app's own export has it
    bool operator==(const Mapping&) const = default;
};

// Everything the import sheet shows and lets the person change for a CSV file.
struct CsvSettings {
    QString encoding;
    QChar delimiter = u',';
    bool header = true;
    Mapping mapping;
    DateFormat dateFormat = DateFormat::yearMonthDay;
    // More than one format reads every date: the sheet asks which is meant.
    QList<DateFormat> dateCandidates;
    NumberStyle numberStyle = NumberStyle::decimalPoint;
    SignRule signRule = SignRule::outflowsNegative;
    // The currency of rows without a currency column or cell.
    QString fixedCurrency = QStringLiteral("RUB");
    // The file is this app's own export: it reads back exactly.
    bool ownExport = false;
};

// The settings a file most likely needs, from its first rows.
CsvSettings sniffCsv(const QString& text, const QString& encoding);

// Every data row under `settings`, as it would be stored or why not (no duplicate check).
QList<PlannedRow> planCsv(const QList<QStringList>& rows, const CsvSettings& settings);

} // namespace dravik::import
