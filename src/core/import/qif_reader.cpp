/*
 * Turns the text of a QIF file into rows for the import plan in three steps: readQif gathers coded
 * lines into raw records, sniffQif picks date and number styles from all of them together, and
 * planQif converts them under the settings it is given. Values stay strings until planQif, so
 * another date format can be tried without reading the text again. A record that cannot be
 * imported still becomes a row, marked with its problem.
 */
#include "core/import/qif_reader.h"

#include "core/import/fields.h"
#include "core/import/row_text.h"

namespace dravik::import {

bool looksLikeQif(const QString& text)
{
    // Without a newline indexOf gives -1, and left(-1) returns the whole text, so a one-line input
    // is tested too.
    const QString first = text.left(text.indexOf(QLatin1Char('\n'))).trimmed();
    return first.startsWith(QLatin1String("!Type:"), Qt::CaseInsensitive)
        || first.startsWith(QLatin1String("!Account"), Qt::CaseInsensitive)
        || first.startsWith(QLatin1String("!Option"), Qt::CaseInsensitive);
}

QList<QifRecord> readQif(const QString& text)
{
    QList<QifRecord> records;
    bool inTransactions = false;
    QifRecord current;
    bool any = false;
    int number = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.front() == u'!') {
            // A header drops a record still open without its "^", so fields of one section never
            // leak into the next. Under "!Account" or a list header collecting is off, and a D
            // line there is not taken for a date.
            const QString type = line.mid(1).toLower();
            inTransactions = type == QLatin1String("type:bank")
                || type == QLatin1String("type:ccard") || type == QLatin1String("type:cash")
                || type == QLatin1String("type:oth l") || type == QLatin1String("type:oth a");
            current = {};
            any = false;
            continue;
        }
        if (!inTransactions)
            continue;
        const QChar code = line.front();
        const QString value = line.mid(1);
        switch (code.unicode()) {
        case u'^':
            // A "^" with no fields before it makes no record and uses up no number. Numbers count
            // records across sections, not lines of the file.
            if (any) {
                current.number = ++number;
                records.append(current);
            }
            current = {};
            any = false;
            continue;
        case u'D':
            current.date = value;
            break;
        case u'T':
            current.amount = value;
            break;
        case u'U':
            // T wins over U in either order: U fills an amount that is still empty, and a later T
            // overwrites it.
            if (current.amount.isEmpty())
                current.amount = value;
            break;
        case u'P':
            current.payee = value;
            break;
        case u'M':
            current.memo = value;
            break;
        case u'L':
            current.category = value;
            break;
        default:
            break; // check numbers, addresses, splits: not kept
        }
        // Set for the codes not kept as well: a record holding nothing but a check number is still
        // counted and appended.
        any = true;
    }
    // The last record may lack its closing "^".
    if (any) {
        current.number = ++number;
        records.append(current);
    }
    return records;
}

namespace {

// Quicken writes "12/31'26" for 2026 and pads with spaces: " 1/ 5/26".
QString normalDate(QString d)
{
    d.replace(QLatin1Char('\''), QLatin1Char('/'));
    d.remove(QLatin1Char(' '));
    return d;
}

} // namespace

QifSettings sniffQif(const QList<QifRecord>& records)
{
    QifSettings s;
    QStringList dates;
    QStringList amounts;
    for (const QifRecord& r : records) {
        dates.append(normalDate(r.date));
        amounts.append(r.amount);
    }
    s.dateCandidates = datesFitting(dates);
    // Ambiguous days are read the American way first: QIF comes from there.
    if (s.dateCandidates.contains(DateFormat::monthDayYearSlashes))
        s.dateFormat = DateFormat::monthDayYearSlashes;
    else if (!s.dateCandidates.isEmpty())
        s.dateFormat = s.dateCandidates.front();
    s.numberStyle = numberStyleOf(amounts);
    return s;
}

QList<PlannedRow> planQif(const QList<QifRecord>& records, const QifSettings& s)
{
    QList<PlannedRow> planned;
    planned.reserve(records.size());
    for (const QifRecord& r : records) {
        PlannedRow p;
        p.line = r.number;
        p.title = importedText(r.payee, TextKind::title, false);
        p.note = importedText(r.memo, TextKind::note, false);
        QString category = r.category.trimmed();
        if (category.startsWith(QLatin1Char('[')))
            category.clear();
        // "Food:Lunch" gives the tag "Food"; a transfer such as "[Savings]" was cleared above and
        // gives an empty tag.
        p.tagName = category.section(QLatin1Char(':'), 0, 0).trimmed();
        p.currency = s.currency;
        const auto day = parseDate(normalDate(r.date), s.dateFormat);
        if (!day) {
            p.problem = RowProblem::badDate;
        } else {
            p.spentOn = *day;
            // A blank amount is caught here because classifyAmount reports an amount that failed
            // to parse as badAmount. A parsed -1250 is stored as 1250 in amountMinor.
            p.problem = r.amount.trimmed().isEmpty()
                ? RowProblem::noAmount
                : classifyAmount(parseAmount(r.amount, s.numberStyle), SignRule::outflowsNegative,
                    p.amountMinor);
        }
        p.included = p.problem == RowProblem::none;
        planned.append(std::move(p));
    }
    return planned;
}

} // namespace dravik::import
