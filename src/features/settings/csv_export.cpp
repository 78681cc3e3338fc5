/*
 * Builds the CSV export of expenses and writes finished bytes to disk. appendLine makes one line
 * per expense from the field helpers, which quote free text always and codes only when needed. The
 * same pieces serve two routes: exportText returns the whole file as a string, while a caller that
 * reads rows one by one begins with fileStart and calls appendLine for each.
 */
#include "features/settings/csv_export.h"

#include <QSaveFile>

namespace dravik::csv {

QString amount(std::int64_t amountMinor)
{
    // Unsigned, so that the most negative amount has a magnitude too.
    const std::uint64_t magnitude = amountMinor < 0 ? std::uint64_t(0) - std::uint64_t(amountMinor)
                                                    : std::uint64_t(amountMinor);
    const QString whole = QString::number(magnitude / 100);
    // Padded to two digits: -5 has magnitude 5, so whole is "0" and cents "05". The sign is added
    // separately because a whole part of 0 cannot carry it.
    const QString cents = QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return (amountMinor < 0 ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') + cents;
}

namespace {

bool looksLikeFormula(const QString& text)
{
    if (text.isEmpty())
        return false;
    switch (text.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
        return true;
    default:
        return false;
    }
}

QString quoted(const QString& text)
{
    // A text such as a "b" becomes "a ""b""" with its outer quotes.
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

} // namespace

QString textField(const QString& text)
{
    return quoted(looksLikeFormula(text) ? QLatin1Char('\'') + text : text);
}

QString codeField(const QString& code)
{
    for (QChar c : code)
        if (c == u',' || c == u'"' || c == u'\n' || c == u'\r')
            return quoted(code);
    return code;
}

namespace {
// The UTF-8 mark, by which spreadsheet programs can recognise the encoding.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
} // namespace

QByteArray fileStart()
{
    return QByteArray(kByteOrderMark) + header + '\n';
}

void appendLine(QByteArray& out, const Expense& e, const QHash<QString, QString>& tagNames)
{
    // Without a tag the field is still written, as an empty pair of quotes, so the columns stay in
    // line.
    const QString tag = e.tagId ? tagNames.value(*e.tagId) : QString();
    QString line;
    line.reserve(80);
    // The fields must keep the order of the header line, which the import shares.
    line += codeField(e.spentOn);
    line += QLatin1Char(',');
    line += amount(e.amountMinor);
    line += QLatin1Char(',');
    line += codeField(e.currency);
    line += QLatin1Char(',');
    line += textField(e.title);
    line += QLatin1Char(',');
    line += textField(e.note);
    line += QLatin1Char(',');
    line += textField(tag);
    line += QLatin1Char(',');
    line += codeField(e.recurrence);
    line += QLatin1Char('\n');
    out += line.toUtf8();
}

QString exportText(const QList<Expense>& expenses, const QHash<QString, QString>& tagNames)
{
    QByteArray out = fileStart();
    for (const Expense& e : expenses)
        appendLine(out, e, tagNames);
    // The mark goes in as a character: QString::fromUtf8 drops one at the start of its text.
    const qsizetype mark = qsizetype(sizeof kByteOrderMark) - 1;
    // sizeof counts the closing null of the array, hence the minus 1: mark is 3 bytes.
    return QChar(0xFEFF) + QString::fromUtf8(out.constData() + mark, out.size() - mark);
}

QString suggestedFileName(const QString& dayKey)
{
    return QStringLiteral("dravik-finance-") + dayKey + QStringLiteral(".csv");
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        // After cancelWriting, commit discards the temporary file and leaves the target as it was.
        file.cancelWriting();
        file.commit();
        return false;
    }
    // The target is replaced only here, and this step can fail too.
    return file.commit();
}

} // namespace dravik::csv
