#pragma once

#include "core/import/import_types.h"

namespace dravik::import {

struct QifSettings {
    DateFormat dateFormat = DateFormat::monthDayYearSlashes;
    QList<DateFormat> dateCandidates;
    NumberStyle numberStyle = NumberStyle::decimalPoint;
    QString currency = QStringLiteral("RUB"); // QIF names no currency
};

// One transaction of a bank or card section: D, T (or U), P, M, L up to "^".
struct QifRecord {
    int number = 0;
    QString date, amount, payee, memo, category;
};

// The transactions of the "!Type:Bank", "!Type:CCard" and "!Type:Cash" sections of `text`;
// other sections (accounts, investments, lists) are passed over.
QList<QifRecord> readQif(const QString& text);

// Whether `text` starts like a QIF file ("!Type:" or "!Account" on its first line).
bool looksLikeQif(const QString& text);

QifSettings sniffQif(const QList<QifRecord>& records);
// Outflows are negative in QIF; a category in brackets names a transfer, not a tag.
QList<PlannedRow> planQif(const QList<QifRecord>& records, const QifSettings& settings);

} // namespace dravik::import
