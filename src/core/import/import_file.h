#pragma once

#include "core/db/records.h"
#include "core/import/csv_table.h"
#include "core/import/qif_reader.h"

#include <QHash>
#include <QSet>

namespace dravik::import {

// A file read for import, with the settings that shape its rows. Loading reads and guesses;
// plan() turns it into rows as they would be stored, again after every change of settings.
struct ImportFile {
    Format format = Format::csv;
    QString path;
    QByteArray bytes; // CSV and QIF: kept, so that another encoding reads them again
    QString text;
    QList<QStringList> csvRows;
    CsvSettings csv;
    QList<QifRecord> qifRecords;
    QifSettings qif;
    QList<PlannedRow> ofxRows;
};

// Reads `path`: refuses a file over kMaxFileBytes, detects CSV, QIF or OFX and guesses the
// settings. Throws FileError.
ImportFile loadFile(const QString& path);
// The same from bytes already read (CSV and QIF only; `name` for the format by extension).
ImportFile loadBytes(const QByteArray& bytes, const QString& name);

// Reads the text again in another encoding, or the CSV cells with another delimiter; the
// column mapping is guessed anew for a new delimiter.
void setEncoding(ImportFile& file, const QString& encoding);
void setDelimiter(ImportFile& file, QChar delimiter);

// The rows under the file's current settings, duplicates not yet marked.
QList<PlannedRow> plan(const ImportFile& file);

// What makes two expenses the same for import: day, amount, currency and title.
QString duplicateKey(const QString& spentOn, std::int64_t amountMinor, const QString& currency,
    const QString& title);
// Marks rows matching `existing` or an earlier row of the file as duplicates, left out.
void markDuplicates(QList<PlannedRow>& rows, const QSet<QString>& existing);

// Tag ids by the names a file may use for them: each tag's own name and, for the six
// default tags, their English names too; case-insensitive.
QHash<QString, QString> tagIndex(const QList<Tag>& tags);
QString tagKey(const QString& name);

} // namespace dravik::import
