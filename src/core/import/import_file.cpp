/*
 * Turns a bank or expense file into rows ready for import and spots the ones already stored.
 * Loading decides the format, decodes the text and guesses settings, all held in one ImportFile;
 * the setters re-read from what it keeps, and plan() derives rows from its current state. The
 * caller then passes those rows to markDuplicates, with keys built by duplicateKey. The tag
 * helpers give the file's tag names and the stored ones a common spelling to meet on.
 */
#include "core/import/import_file.h"

#include "core/import/ofx_reader.h"
#include "core/import/text_file.h"

#include <QFile>
#include <QFileInfo>

namespace dravik::import {

namespace {

void readText(ImportFile& f, const QString& encoding)
{
    f.text = decode(f.bytes, encoding);
    if (f.format == Format::qif) {
        f.qifRecords = readQif(f.text);
        // The sniffed settings replace the whole struct, so the currency is carried across by
        // hand.
        const QString currency = f.qif.currency;
        f.qif = sniffQif(f.qifRecords);
        f.qif.currency = currency;
    } else {
        f.csv = sniffCsv(f.text, encoding);
        f.csvRows = readCsv(f.text, f.csv.delimiter);
    }
}

} // namespace

ImportFile loadBytes(const QByteArray& bytes, const QString& name)
{
    if (bytes.size() > kMaxFileBytes)
        throw FileError(FileProblem::tooLarge, "the file is larger than 200 MiB");
    if (bytes.trimmed().isEmpty())
        throw FileError(FileProblem::empty, "the file is empty");
    ImportFile f;
    f.bytes = bytes;
    const QString encoding = detectEncoding(bytes);
    const QString head = decode(bytes.left(4096), encoding);
    f.format = looksLikeQif(head) || name.endsWith(QLatin1String(".qif"), Qt::CaseInsensitive)
        ? Format::qif
        : Format::csv;
    readText(f, encoding);
    // Set after readText, which for CSV overwrites all of f.csv.
    f.csv.encoding = encoding;
    return f;
}

ImportFile loadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(FileProblem::unreadable, "the file cannot be opened");
    if (file.size() > kMaxFileBytes)
        throw FileError(FileProblem::tooLarge, "the file is larger than 200 MiB");
    // Peeking leaves the read position at the start, so readAll below still gets the whole file.
    const QByteArray head = file.peek(4096);
    if (looksLikeOfx(head)
        || QFileInfo(path).suffix().compare(QLatin1String("ofx"), Qt::CaseInsensitive) == 0
        || QFileInfo(path).suffix().compare(QLatin1String("qfx"), Qt::CaseInsensitive) == 0) {
        ImportFile f;
        f.format = Format::ofx;
        f.path = path;
        f.ofxRows = readOfx(path);
        return f;
    }
    ImportFile f = loadBytes(file.readAll(), QFileInfo(path).fileName());
    f.path = path;
    return f;
}

void setEncoding(ImportFile& f, const QString& encoding)
{
    // OFX rows were read straight from the path; no bytes or text were kept to decode again.
    if (f.format == Format::ofx)
        return;
    const CsvSettings before = f.csv;
    readText(f, encoding);
    f.csv.encoding = encoding;
    if (f.format == Format::csv) {
        // The person's choices other than the text stay.
        f.csv.fixedCurrency = before.fixedCurrency;
    }
}

void setDelimiter(ImportFile& f, QChar delimiter)
{
    if (f.format != Format::csv)
        return;
    f.csvRows = readCsv(f.text, delimiter);
    f.csv.delimiter = delimiter;
}

QList<PlannedRow> plan(const ImportFile& f)
{
    switch (f.format) {
    case Format::csv:
        return planCsv(f.csvRows, f.csv);
    case Format::qif:
        return planQif(f.qifRecords, f.qif);
    case Format::ofx:
        // The caller gets its own list, so marking duplicates in it leaves the rows in f unmarked
        // for the next plan().
        return f.ofxRows;
    }
    return {};
}

// The title comes last and is folded: "Coffee  Shop" with "usd" and "coffee shop" with "USD" give
// one key for the same day and amount.
QString duplicateKey(
    const QString& spentOn, std::int64_t amountMinor, const QString& currency, const QString& title)
{
    return spentOn + QChar(0x1F) + QString::number(amountMinor) + QChar(0x1F) + currency.toUpper()
        + QChar(0x1F) + title.simplified().toCaseFolded();
}

void markDuplicates(QList<PlannedRow>& rows, const QSet<QString>& existing)
{
    QSet<QString> taken;
    for (PlannedRow& r : rows) {
        // A row with a problem neither matches nor reserves its key. Of three equal good rows, the
        // first stays and the other two are marked.
        if (r.problem != RowProblem::none)
            continue;
        const QString key = duplicateKey(r.spentOn, r.amountMinor, r.currency, r.title);
        if (existing.contains(key) || taken.contains(key)) {
            r.problem = RowProblem::duplicate;
            r.included = false;
        } else {
            taken.insert(key);
        }
    }
}

QString tagKey(const QString& name)
{
    return name.simplified().toCaseFolded();
}

QHash<QString, QString> tagIndex(const QList<Tag>& tags)
{
    static const QHash<QString, QStringList> english = {
        {QStringLiteral("food"), {QStringLiteral("Food"), QStringLiteral("Groceries")}},
        {QStringLiteral("transport"),
            {QStringLiteral("Transport"), QStringLiteral("Transportation")}},
        {QStringLiteral("home"), {QStringLiteral("Home"), QStringLiteral("Housing")}},
        {QStringLiteral("fun"), {QStringLiteral("Entertainment"), QStringLiteral("Fun")}},
        {QStringLiteral("health"), {QStringLiteral("Health")}},
        {QStringLiteral("subs"), {QStringLiteral("Subscriptions")}},
    };
    QHash<QString, QString> index;
    for (const Tag& t : tags) {
        // insert() overwrites, so a tag's own name beats an alias taken earlier, while an alias
        // only fills a free key. A tag named "Food" thus wins "food" in either order.
        index.insert(tagKey(t.name), t.id);
        for (const QString& alias : english.value(t.icon))
            if (!index.contains(tagKey(alias)))
                index.insert(tagKey(alias), t.id);
    }
    return index;
}

} // namespace dravik::import
