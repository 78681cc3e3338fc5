/*
 * Reads single text fields of an import (dates, amounts, currencies) and guesses the format a set
 * of samples uses. The parsers return nullopt for text they cannot read, and the guessing
 * functions build on that or on patterns: datesFitting counts what parseDate accepts, while
 * numberStyleOf looks only at how the samples end. An amount can be read correctly only once its
 * number style is known, since "1.234" means different things in the two styles. countRows stands
 * apart and totals rows that are already planned.
 */
#include "core/import/fields.h"

#include <QDate>
#include <QRegularExpression>

#include <limits>

namespace dravik::import {

// The pattern shows the full form only; parseDate also takes one-digit days and months, and
// two-digit years with dots or slashes.
QString pattern(DateFormat format)
{
    switch (format) {
    case DateFormat::yearMonthDay:
        return QStringLiteral("yyyy-MM-dd");
    case DateFormat::dayMonthYearDots:
        return QStringLiteral("dd.MM.yyyy");
    case DateFormat::dayMonthYearSlashes:
        return QStringLiteral("dd/MM/yyyy");
    case DateFormat::monthDayYearSlashes:
        return QStringLiteral("MM/dd/yyyy");
    }
    return {};
}

// A duplicate the person chose to include counts both as a duplicate and towards toImport. Rows
// with any other problem stay out of toImport even if marked included.
Counts countRows(const QList<PlannedRow>& rows)
{
    Counts c;
    for (const PlannedRow& r : rows) {
        switch (r.problem) {
        case RowProblem::none:
            break;
        case RowProblem::duplicate:
            ++c.duplicates;
            break;
        case RowProblem::inflow:
            ++c.inflows;
            break;
        case RowProblem::badDate:
        case RowProblem::badAmount:
        case RowProblem::noAmount:
            ++c.unreadable;
            break;
        }
        if (r.included && (r.problem == RowProblem::none || r.problem == RowProblem::duplicate))
            ++c.toImport;
    }
    return c;
}

namespace {

// QDate rejects days that do not exist, such as 30 February, which the patterns in parseDate let
// through.
std::optional<QString> dayKey(int year, int month, int day)
{
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Goes by the number of digits written, not the value: "24" becomes 2024, but "0024" stays 24.
int fullYear(int year, qsizetype digits)
{
    return digits == 2 ? 2000 + year : year;
}

} // namespace

std::optional<QString> parseDate(const QString& text, DateFormat format)
{
    // The date, then anything that is not a digit (a time, a zone) or the end.
    static const QRegularExpression ymd(
        QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[T\s].*)?$)"));
    static const QRegularExpression dots(
        QStringLiteral(R"(^\s*(\d{1,2})\.(\d{1,2})\.(\d{4}|\d{2})(?:\s.*)?$)"));
    static const QRegularExpression slashes(
        QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4}|\d{2})(?:\s.*)?$)"));
    const QRegularExpression* re = nullptr;
    switch (format) {
    case DateFormat::yearMonthDay:
        re = &ymd;
        break;
    case DateFormat::dayMonthYearDots:
        re = &dots;
        break;
    case DateFormat::dayMonthYearSlashes:
    case DateFormat::monthDayYearSlashes:
        re = &slashes;
        break;
    }
    const QRegularExpressionMatch m = re->match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int a = m.captured(1).toInt();
    const int b = m.captured(2).toInt();
    // The two slash formats share one pattern and differ only here: "03/04/2024" is 2024-04-03
    // with the day first and 2024-03-04 with the month first.
    switch (format) {
    case DateFormat::yearMonthDay:
        return dayKey(a, b, m.captured(3).toInt());
    case DateFormat::dayMonthYearDots:
    case DateFormat::dayMonthYearSlashes:
        return dayKey(fullYear(m.captured(3).toInt(), m.captured(3).size()), b, a);
    case DateFormat::monthDayYearSlashes:
        return dayKey(fullYear(m.captured(3).toInt(), m.captured(3).size()), a, b);
    }
    return std::nullopt;
}

// Returns every format tied for the most samples read, in kDateFormats order, or an empty list
// when none reads any. "03/04/2024" with "25/04/2024" leaves only the day-first slash format,
// which reads two against one.
QList<DateFormat> datesFitting(const QStringList& samples)
{
    // A damaged row must not hide the file's format: the formats reading the most samples win.
    QList<DateFormat> fitting;
    int best = 0;
    for (DateFormat f : kDateFormats) {
        int read = 0;
        for (const QString& s : samples)
            if (!s.trimmed().isEmpty() && parseDate(s, f))
                ++read;
        if (read > best) {
            best = read;
            fitting.clear();
        }
        if (read == best && read > 0)
            fitting.append(f);
    }
    return fitting;
}

namespace {

// Includes the no-break, narrow, thin and figure spaces, which may separate thousands.
bool isSpace(QChar c)
{
    return c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009)
        || c == QChar(0x2007);
}

// Strips currency signs and codes around the number: "12.5 ₽", "$1,000", "RUB 10".
QString withoutCurrency(QString t)
{
    // The middle group is lazy so that a trailing code goes to the optional group after it and not
    // into the number. Text that is only a code leaves an empty string.
    static const QRegularExpression around(
        QStringLiteral(
            R"(^\s*(?:[A-Za-z]{3}|руб\.?|р\.|[₽$€£])?\s*(.*?)\s*(?:[A-Za-z]{3}|руб\.?|р\.|[₽$€£])?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = around.match(t);
    return m.hasMatch() ? m.captured(1) : t;
}

} // namespace

// Returns hundredths. With a decimal comma, "1.234,56" builds whole = 1234 over two groups and
// cents = 56, giving 123456.
std::optional<std::int64_t> parseAmount(const QString& text, NumberStyle style)
{
    QString t = text.trimmed();
    bool negative = false;
    // Parentheses mark a negative amount, as in accounting.
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    t = withoutCurrency(t);
    if (t.isEmpty())
        return std::nullopt;
    const QChar first = t.front();
    // A minus inside parentheses cancels them: "(-5)" gives 500. In "-$10" the sign hides the "$"
    // from the first stripping, so the second one below removes it.
    if (first == u'-' || first == QChar(0x2212) || first == u'+') {
        negative = negative != (first != u'+');
        t = t.mid(1).trimmed();
    }
    // A sign written after a currency code: "RUB -10" was stripped of its code above.
    t = withoutCurrency(t);
    const QChar decimal = style == NumberStyle::decimalPoint ? u'.' : u',';
    const QChar group = style == NumberStyle::decimalPoint ? u',' : u'.';
    std::uint64_t whole = 0;
    std::uint64_t cents = 0;
    int centDigits = -1; // -1: before the decimal separator
    bool digits = false;
    // Groups are of three digits: "1.234" read with a decimal comma is 1234, and "1234.56"
    // read with one is refused rather than taken as 123456.
    bool grouped = false;
    int sinceGroup = 0;
    for (QChar c : t) {
        // isDigit() also accepts digits of other scripts, for which subtracting '0' would give a
        // wrong value.
        if (c.isDigit() && c.unicode() < 128) {
            digits = true;
            const unsigned d = c.unicode() - u'0';
            if (centDigits < 0) {
                // Tested before multiplying, since unsigned overflow would wrap silently.
                if (whole > (std::numeric_limits<std::uint64_t>::max() - d) / 10)
                    return std::nullopt;
                whole = whole * 10 + d;
                ++sinceGroup;
            } else {
                if (centDigits == 2)
                    return std::nullopt; // a third decimal: not minor units
                cents = cents * 10 + d;
                ++centDigits;
            }
        } else if (c == decimal && centDigits < 0) {
            if (grouped && sinceGroup != 3)
                return std::nullopt;
            centDigits = 0;
        } else if ((c == group || c == u'\'' || isSpace(c)) && centDigits < 0) {
            // Refuses a leading or doubled separator and a short group in the middle. The first
            // group may have any length.
            if (sinceGroup == 0 || (grouped && sinceGroup != 3))
                return std::nullopt;
            grouped = true;
            sinceGroup = 0;
        } else {
            return std::nullopt;
        }
    }
    // Checks the last group of a number without decimals; with decimals, the separator branch has
    // already checked it.
    if (grouped && centDigits < 0 && sinceGroup != 3)
        return std::nullopt;
    if (!digits)
        return std::nullopt;
    // "12.5" has cents = 5 so far, which means 50.
    if (centDigits == 1)
        cents *= 10;
    // The bound is the largest positive value, so the negation below cannot overflow either.
    constexpr std::uint64_t limit = std::uint64_t(std::numeric_limits<std::int64_t>::max());
    if (whole > (limit - cents) / 100)
        return std::nullopt;
    const auto minor = std::int64_t(whole * 100 + cents);
    return negative ? -minor : minor;
}

// Each sample votes by one or two digits after its last separator, with up to four non-digits
// allowed behind them, as in "12,50 USD". "1,234" has three digits there and does not vote. A tie,
// or no votes at all, gives the decimal point.
NumberStyle numberStyleOf(const QStringList& samples)
{
    static const QRegularExpression commaCents(QStringLiteral(R"(,\d{1,2}\s*\)?\s*\D{0,4}$)"));
    static const QRegularExpression pointCents(QStringLiteral(R"(\.\d{1,2}\s*\)?\s*\D{0,4}$)"));
    int comma = 0;
    int point = 0;
    for (const QString& s : samples) {
        const QString t = s.trimmed();
        if (commaCents.match(t).hasMatch())
            ++comma;
        else if (pointCents.match(t).hasMatch())
            ++point;
    }
    return comma > point ? NumberStyle::decimalComma : NumberStyle::decimalPoint;
}

// Any three Latin letters pass as a code, upper-cased and not checked against a list of
// currencies. The older code RUR is mapped to RUB.
std::optional<QString> currencyOf(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty())
        return std::nullopt;
    if (t == QStringLiteral("₽") || t.startsWith(QStringLiteral("РУБ"))
        || t == QStringLiteral("Р.") || t == QStringLiteral("RUR"))
        return QStringLiteral("RUB");
    if (t == QStringLiteral("$") || t == QStringLiteral("US$"))
        return QStringLiteral("USD");
    if (t == QStringLiteral("€"))
        return QStringLiteral("EUR");
    static const QRegularExpression code(QStringLiteral("^[A-Z]{3}$"));
    if (code.match(t).hasMatch())
        return t;
    return std::nullopt;
}

} // namespace dravik::import
