/*
 * Parses CSV text into rows of cells, guesses how a file is laid out, and turns its data rows into
 * PlannedRow entries. sniffCsv works from a sample: it tries delimiters, maps columns by header
 * names or by cell contents, then derives the date format, number style, sign rule and currency.
 * That order matters, because each guess reads the columns or style settled before it. planCsv
 * applies finished settings to parsed rows and records a bad row as a problem on that row, while
 * text that cannot be used as a whole raises FileError.
 */
#include "core/import/csv_table.h"

#include "core/import/fields.h"
#include "core/import/row_text.h"

#include <csv.h>

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <memory>

namespace dravik::import {

namespace {

// Handed to the parser callbacks as their `void*`. It outlives each csv_parse call, so a row cut
// by the end of one piece is continued by the next.
struct Collect {
    QList<QStringList> rows;
    QStringList row;
    qsizetype maxRows = 0;
};

// The parser buffers a cell until it is complete, so a multi-byte character split between two
// pieces is whole again when it is decoded here.
void onField(void* data, size_t len, void* out)
{
    auto* c = static_cast<Collect*>(out);
    c->row.append(QString::fromUtf8(static_cast<const char*>(data), qsizetype(len)));
}

// The clear() after the move puts `row` back into a known empty state before the next row's cells
// are appended.
void onRowEnd(int, void* out)
{
    auto* c = static_cast<Collect*>(out);
    c->rows.append(std::move(c->row));
    c->row.clear();
}

} // namespace

QList<QStringList> readCsv(const QString& text, QChar delimiter, qsizetype maxRows)
{
    csv_parser parser;
    // With no options set the parser is not strict, so a stray quote inside a cell is kept as text
    // and does not fail the file.
    if (csv_init(&parser, 0) != 0)
        throw FileError(FileProblem::unreadable, "csv_init failed");
    // csv_free releases the parser's internal buffer, not the struct, which is on the stack. The
    // guard also covers the throw in the loop below.
    std::unique_ptr<csv_parser, decltype(&csv_free)> guard(&parser, &csv_free);
    // The parser compares single bytes of UTF-8 text, so the delimiter has to be an ASCII
    // character.
    csv_set_delim(&parser, static_cast<unsigned char>(delimiter.toLatin1()));
    // Cells keep their own spaces; a title may begin with one.
    Collect collect;
    collect.maxRows = maxRows;
    const QByteArray utf8 = text.toUtf8();
    // In pieces, so that a sample of the first rows stops early on a large file.
    constexpr qsizetype piece = 64 * 1024;
    for (qsizetype at = 0; at < utf8.size(); at += piece) {
        const qsizetype n = std::min(piece, utf8.size() - at);
        if (csv_parse(&parser, utf8.constData() + at, size_t(n), onField, onRowEnd, &collect)
            != size_t(n))
            throw FileError(FileProblem::unreadable, csv_strerror(csv_error(&parser)));
        // Checked once per piece, so more than maxRows rows may have been collected by now; the
        // resize below cuts the surplus.
        if (maxRows > 0 && collect.rows.size() >= maxRows)
            break;
    }
    // Delivers a last row that has no line break after it. After an early stop this may be a
    // half-read row, but it lands beyond maxRows and is cut off.
    csv_fini(&parser, onField, onRowEnd, &collect);
    if (maxRows > 0 && collect.rows.size() > maxRows)
        collect.rows.resize(maxRows);
    return collect.rows;
}

// Scores each delimiter by how many of the first 50 rows share the commonest width, and settles
// equal scores by the wider row. Ten rows like "12,50;Coffee;x" give ';' ten rows of 3 cells and
// ',' ten rows of 2, so ';' wins. If no delimiter yields two cells, the comma is returned.
QChar detectDelimiter(const QString& text)
{
    QChar best = u',';
    int bestScore = -1;
    int bestCells = 0;
    for (QChar d : {QChar(u';'), QChar(u','), QChar(u'\t')}) {
        QList<QStringList> rows;
        try {
            rows = readCsv(text, d, 50);
        } catch (const FileError&) {
            continue;
        }
        QHash<qsizetype, int> widths;
        for (const QStringList& r : rows)
            ++widths[r.size()];
        qsizetype modal = 0;
        int count = 0;
        // Equal counts go to the larger width, which keeps the result independent of the hash's
        // iteration order.
        for (auto it = widths.cbegin(); it != widths.cend(); ++it)
            if (it.value() > count || (it.value() == count && it.key() > modal)) {
                modal = it.key();
                count = it.value();
            }
        if (modal < 2)
            continue;
        if (count > bestScore || (count == bestScore && modal > bestCells)) {
            best = d;
            bestScore = count;
            bestCells = int(modal);
        }
    }
    return best;
}

namespace {

// Gives an empty string for an unmapped column (-1) and for a row too short to have it, so callers
// need no checks of their own.
QString cell(const QStringList& row, int column)
{
    return column >= 0 && column < row.size() ? row[column] : QString();
}

// Matches substrings and is case-sensitive: `name` must already be lower case, like the words.
bool matchesAny(const QString& name, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (name.contains(QString::fromUtf8(w)))
            return true;
    return false;
}

// Columns named by a header row, in English or Russian.
Mapping mappingFromHeader(const QStringList& header)
{
    Mapping m;
    for (int i = 0; i < header.size(); ++i) {
        const QString h = header[i].trimmed().toLower();
        // The first column of a kind keeps the slot; a later match is ignored and not tried as
        // another kind.
        auto take = [&](int& slot) {
            if (slot < 0)
                slot = i;
        };
        if (h.isEmpty())
            continue;
        // The order of the tests decides names that match several lists: "value date" is a date
        // because date comes before amount, and "category name" is a tag because tag comes before
        // title.
        if (matchesAny(h, {"currency", "валюта"}))
            take(m.currency);
        else if (matchesAny(h, {"debit", "withdraw", "paid out", "money out", "расход", "списан"}))
            take(m.debit);
        else if (matchesAny(
                     h, {"credit", "deposit", "paid in", "money in", "приход", "зачисл", "поступ"}))
            take(m.credit);
        else if (matchesAny(h, {"date", "дата", "posted", "day"}))
            take(m.date);
        else if (matchesAny(h, {"amount", "сумма", "sum", "value"}))
            take(m.amount);
        else if (matchesAny(h, {"recurrence"}))
            take(m.recurrence);
        else if (matchesAny(h, {"tag", "categor", "категор", "метка"}))
            take(m.tag);
        else if (matchesAny(h, {"note", "memo", "comment", "коммент", "примеч", "reference"}))
            take(m.note);
        else if (matchesAny(h,
                     {"title", "descr", "payee", "name", "merchant", "details", "описан",
                         "назначен", "наименован", "получател", "контрагент"}))
            take(m.title);
    }
    // A lone debit column is treated as a plain amount column, so its sign rule is worked out from
    // its values.
    if (m.debit >= 0 && m.credit < 0 && m.amount < 0) {
        m.amount = m.debit;
        m.debit = -1;
    }
    return m;
}

bool looksLikeDate(const QString& s)
{
    for (DateFormat f : kDateFormats)
        if (parseDate(s, f))
            return true;
    return false;
}

// Both styles are tried because the file's own is not known yet: "12,50" fails with a decimal
// point but reads with a decimal comma. Bare integers pass too.
bool looksLikeAmount(const QString& s)
{
    return parseAmount(s, NumberStyle::decimalPoint) || parseAmount(s, NumberStyle::decimalComma);
}

// Columns guessed from their cells when there is no header: the first mostly-date column,
// the first other mostly-amount column, the first other mostly-text column.
Mapping mappingFromCells(const QList<QStringList>& rows)
{
    Mapping m;
    int width = 0;
    for (const QStringList& r : rows)
        width = std::max(width, int(r.size()));
    for (int c = 0; c < width; ++c) {
        int dates = 0;
        int amounts = 0;
        int texts = 0;
        for (const QStringList& r : rows) {
            const QString v = cell(r, c).trimmed();
            if (v.isEmpty())
                continue;
            if (looksLikeDate(v))
                ++dates;
            else if (looksLikeAmount(v))
                ++amounts;
            else
                ++texts;
        }
        // Blank cells count for no kind but still count in rows.size(), so a sparse column may
        // stay unmapped. The minimum of 1 matters for a single row, where a half of 0 would let an
        // empty column match.
        const int half = std::max(1, int(rows.size()) / 2);
        if (m.date < 0 && dates >= half)
            m.date = c;
        else if (m.amount < 0 && amounts >= half)
            m.amount = c;
        else if (m.title < 0 && texts >= half)
            m.title = c;
    }
    return m;
}

// Keeps one value per row, blank where the cell is missing.
QStringList column(const QList<QStringList>& rows, int c, qsizetype from)
{
    QStringList values;
    for (qsizetype i = from; i < rows.size(); ++i)
        values.append(cell(rows[i], c));
    return values;
}

// The spent amount of a row, or why it has none.
RowProblem spentAmount(const QStringList& r, const CsvSettings& s, std::int64_t& spentMinor)
{
    const Mapping& m = s.mapping;
    if (s.signRule != SignRule::debitCredit) {
        const QString a = cell(r, m.amount);
        if (a.trimmed().isEmpty())
            return RowProblem::noAmount;
        return classifyAmount(parseAmount(a, s.numberStyle), s.signRule, spentMinor);
    }
    // A nonzero debit decides the row, and its sign is dropped: "-12.50" is 1250 spent. A zero
    // debit falls through to the credit, so "0.00" beside "500" is an inflow. Debit text that
    // cannot be read is a problem even when the credit is readable.
    const QString debit = cell(r, m.debit).trimmed();
    const QString credit = cell(r, m.credit).trimmed();
    const auto d = debit.isEmpty() ? std::nullopt : parseAmount(debit, s.numberStyle);
    if (!debit.isEmpty() && !d)
        return RowProblem::badAmount;
    if (d && *d != 0) {
        spentMinor = *d < 0 ? -*d : *d;
        return RowProblem::none;
    }
    if (!credit.isEmpty()) {
        const auto c = parseAmount(credit, s.numberStyle);
        return c ? RowProblem::inflow : RowProblem::badAmount;
    }
    return RowProblem::noAmount;
}

} // namespace

CsvSettings sniffCsv(const QString& text, const QString& encoding)
{
    CsvSettings s;
    s.encoding = encoding;
    s.delimiter = detectDelimiter(text);
    const QList<QStringList> rows = readCsv(text, s.delimiter, 200);
    if (rows.isEmpty())
        throw FileError(FileProblem::empty, "no rows");
    const QStringList& first = rows.front();
    // Compares joined cells rather than raw text, so the export is still recognised after being
    // saved with another delimiter.
    if (first.join(QLatin1Char(',')) == QLatin1String(ownExportHeader)) {
        s.ownExport = true;
        s.header = true;
        s.mapping = Mapping{.date = 0,
            .amount = 1,
            .currency = 2,
            .title = 3,
            .note = 4,
            .tag = 5,
            .recurrence = 6};
        s.dateFormat = DateFormat::yearMonthDay;
        s.dateCandidates = {DateFormat::yearMonthDay};
        s.numberStyle = NumberStyle::decimalPoint;
        s.signRule = SignRule::outflowsPositive;
        return s;
    }
    // One cell that reads as a date or an amount makes the first row data instead of a header.
    bool anyValue = false;
    for (const QString& c : first)
        anyValue = anyValue || looksLikeDate(c) || looksLikeAmount(c);
    s.header = !anyValue;
    s.mapping = s.header ? mappingFromHeader(first) : mappingFromCells(rows);
    if (s.header && (s.mapping.date < 0 || (s.mapping.amount < 0 && s.mapping.debit < 0))) {
        // Names we do not know: take what the cells say for the columns still missing.
        const Mapping guessed = mappingFromCells(rows.mid(1));
        if (s.mapping.date < 0)
            s.mapping.date = guessed.date;
        if (s.mapping.amount < 0 && s.mapping.debit < 0)
            s.mapping.amount = guessed.amount;
        if (s.mapping.title < 0)
            s.mapping.title = guessed.title;
    }
    if (s.mapping.date < 0 || (s.mapping.amount < 0 && s.mapping.debit < 0))
        throw FileError(FileProblem::noColumns, "no date or amount column");
    const qsizetype from = s.header ? 1 : 0;
    // "03/04/2024" alone fits both slash formats, so both stay candidates and the first is
    // preselected. With no fit, the default format remains.
    s.dateCandidates = datesFitting(column(rows, s.mapping.date, from));
    if (!s.dateCandidates.isEmpty())
        s.dateFormat = s.dateCandidates.front();
    QStringList amounts;
    // A debit column takes precedence over an amount column that is also mapped.
    if (s.mapping.debit >= 0) {
        s.signRule = SignRule::debitCredit;
        amounts = column(rows, s.mapping.debit, from) + column(rows, s.mapping.credit, from);
    } else {
        amounts = column(rows, s.mapping.amount, from);
    }
    // Must be settled before the sign check below, which parses the amounts in this style.
    s.numberStyle = numberStyleOf(amounts);
    if (s.signRule != SignRule::debitCredit) {
        // A single negative amount in the sample is enough to treat negative values as the
        // spending.
        bool negative = false;
        for (const QString& a : amounts)
            if (const auto v = parseAmount(a, s.numberStyle); v && *v < 0)
                negative = true;
        s.signRule = negative ? SignRule::outflowsNegative : SignRule::outflowsPositive;
    }
    if (s.mapping.currency < 0) {
        // A currency written beside the amounts ("12,50 USD") is the file's currency.
        for (const QString& a : amounts) {
            static const QRegularExpression code(QStringLiteral(R"(([A-Za-z]{3}|[₽$€])\s*$)"));
            const auto m = code.match(a.trimmed());
            if (m.hasMatch()) {
                if (auto c = currencyOf(m.captured(1))) {
                    s.fixedCurrency = *c;
                    break;
                }
            }
        }
    }
    return s;
}

// Yields one entry per data row, problem rows included, so the caller can show why a row is left
// out.
QList<PlannedRow> planCsv(const QList<QStringList>& rows, const CsvSettings& s)
{
    QList<PlannedRow> planned;
    planned.reserve(rows.size());
    const Mapping& m = s.mapping;
    for (qsizetype i = s.header ? 1 : 0; i < rows.size(); ++i) {
        const QStringList& r = rows[i];
        PlannedRow p;
        // Counts entries of `rows` from 1, header included: the first row after a header is 2.
        p.line = int(i + 1);
        p.title = importedText(cell(r, m.title), TextKind::title, s.ownExport);
        p.note = importedText(cell(r, m.note), TextKind::note, s.ownExport);
        p.tagName = cell(r, m.tag).trimmed();
        const QString currencyCell = cell(r, m.currency);
        // A blank or unrecognised currency cell falls back to the fixed currency.
        p.currency = currencyOf(currencyCell).value_or(s.fixedCurrency);
        if (s.ownExport) {
            const QString rec = cell(r, m.recurrence).trimmed();
            p.recurrence = rec.isEmpty() ? QStringLiteral("none") : rec;
        }
        const auto day = parseDate(cell(r, m.date), s.dateFormat);
        // The date is checked first; when it is bad, the amount is not read and only badDate is
        // reported.
        if (!day) {
            p.problem = RowProblem::badDate;
        } else {
            p.spentOn = *day;
            p.problem = spentAmount(r, s, p.amountMinor);
        }
        p.included = p.problem == RowProblem::none;
        planned.append(std::move(p));
    }
    return planned;
}

} // namespace dravik::import
