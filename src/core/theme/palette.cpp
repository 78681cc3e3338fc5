/*
 * Turns colour texts, priorities and currency codes into colours, without keeping any state. Text
 * goes through parseColorText, which reports a failure as an empty optional; hexToColor is where
 * that failure becomes the muted colour. An input with no meaning here therefore still gives a
 * drawable colour.
 */
#include "core/theme/palette.h"

namespace dravik {

std::optional<QRgb> parseColorText(const QString& text)
{
    QString s = text.trimmed();
    const qsizetype hash = s.indexOf(u'#');
    // "#F5688A" becomes "0xFFF5688A", fully opaque. "#80F5688A" becomes "0xFF80F5688A", whose
    // extra top byte the mask at the end cuts off, leaving alpha 0x80.
    if (hash >= 0)
        s.replace(hash, 1, QStringLiteral("0xFF"));

    bool negative = false;
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        negative = s.startsWith(u'-');
        s.remove(0, 1);
    }
    const bool hex = s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    const QString digits = hex ? s.mid(2) : s;
    // toLongLong would take a sign of its own; here only one sign, before any "0x", counts.
    if (digits.isEmpty() || digits.startsWith(u'-') || digits.startsWith(u'+'))
        return std::nullopt;
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok, hex ? 16 : 10);
    if (!ok)
        return std::nullopt;
    // The unsigned conversion wraps a negative number, so "-1" ends as 0xFFFFFFFF, opaque white.
    const quint64 bits = static_cast<quint64>(negative ? -value : value);
    return static_cast<QRgb>(bits & 0xFFFFFFFFu);
}

QColor hexToColor(const QString& text)
{
    const auto rgba = parseColorText(text);
    return QColor::fromRgba(rgba ? *rgba : colors::muted);
}

QColor priorityColor(int priority)
{
    switch (priority) {
    case 1:
        return QColor::fromRgba(colors::rose);
    case 2:
        return QColor::fromRgba(colors::amber);
    case 3:
        return QColor::fromRgba(colors::violet);
    default:
        return QColor::fromRgba(colors::muted);
    }
}

QColor currencyColor(const QString& currencyCode)
{
    // Only "USD" is a currency of its own; every other code counts as roubles.
    return QColor::fromRgba(currencyCode == QLatin1String("USD") ? colors::blue : colors::accent);
}

QColor Palette::tint(const QColor& c, qreal alpha) const
{
    QColor out = c;
    out.setAlphaF(float(alpha));
    return out;
}

} // namespace dravik
