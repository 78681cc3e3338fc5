/*
 * Turns minor units into an amount field's starting text, and strips other characters from what is
 * entered while keeping the cursor beside the same kept characters.
 */
#include "presentation/amount_input.h"

#include <QChar>
#include <QtGlobal>

namespace dravik::amount_input {

QString amountText(std::int64_t amountMinor)
{
    const std::int64_t units = amountMinor / 100;
    const std::int64_t cents = amountMinor % 100;
    if (cents == 0)
        return QString::number(units);
    // Division truncates toward zero, so -50 gives units 0 and loses its sign, which is added
    // here; -1250 already carries it in units -12.
    const QString sign = amountMinor < 0 && units == 0 ? QStringLiteral("-") : QString();
    return sign + QString::number(units) + QLatin1Char('.')
        + QStringLiteral("%1").arg(cents < 0 ? -cents : cents, 2, 10, QLatin1Char('0'));
}

void filterAmountInput(QString& text, int& cursor)
{
    QString kept;
    kept.reserve(text.size());
    int newCursor = cursor;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool allowed = (c >= u'0' && c <= u'9') || c.isSpace() || c == u'.' || c == u',';
        if (allowed)
            kept.append(c);
        else if (i < cursor)
            --newCursor;
    }
    text = kept;
    cursor = qBound(0, newCursor, int(kept.size()));
}

} // namespace dravik::amount_input
