#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace dravik {

// The fixed colours of the interface, 0xAARRGGBB.
namespace colors {
inline constexpr QRgb bg = 0xFF060C17;
inline constexpr QRgb surfaceLow = 0xFF0E1520;
inline constexpr QRgb surface = 0xFF121B28;
inline constexpr QRgb surfaceHigh = 0xFF1C2432;
inline constexpr QRgb border = 0xFF212935;
inline constexpr QRgb borderHover = 0xFF3A4350;
inline constexpr QRgb accent = 0xFF00B5AA;
inline constexpr QRgb onAccent = 0xFF001210;
inline constexpr QRgb violet = 0xFF9585F4;
inline constexpr QRgb rose = 0xFFF5688A;
inline constexpr QRgb amber = 0xFFEAAE50;
inline constexpr QRgb onAmber = 0xFF1F0C00;
inline constexpr QRgb blue = 0xFF419AED;
inline constexpr QRgb text = 0xFFE1E9F2;
inline constexpr QRgb textDim = 0xFFA6AEBB;
inline constexpr QRgb muted = 0xFF7F8792;
} // namespace colors

// A tag's colour text ("#RRGGBB", or "#AARRGGBB") as 0xAARRGGBB: the first "#" becomes
// "0xFF", the result is read as an integer and only its low 32 bits count. Nothing when
// the text is not a number.
std::optional<QRgb> parseColorText(const QString& text);

// Colour of a tag's text; a text that does not parse is drawn muted.
QColor hexToColor(const QString& text);

// Priority 1 rose, 2 amber, 3 violet; anything else muted.
QColor priorityColor(int priority);

// Roubles in the accent, dollars in blue (a code other than "USD" reads as roubles).
QColor currencyColor(const QString& currencyCode);

// QML face of the colours: `Palette.bg`, `Palette.hexToColor(tag.color)` ...
class Palette : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor bg READ bg CONSTANT)
    Q_PROPERTY(QColor surfaceLow READ surfaceLow CONSTANT)
    Q_PROPERTY(QColor surface READ surface CONSTANT)
    Q_PROPERTY(QColor surfaceHigh READ surfaceHigh CONSTANT)
    Q_PROPERTY(QColor border READ border CONSTANT)
    Q_PROPERTY(QColor borderHover READ borderHover CONSTANT)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor onAccent READ onAccent CONSTANT)
    Q_PROPERTY(QColor violet READ violet CONSTANT)
    Q_PROPERTY(QColor rose READ rose CONSTANT)
    Q_PROPERTY(QColor amber READ amber CONSTANT)
    Q_PROPERTY(QColor onAmber READ onAmber CONSTANT)
    Q_PROPERTY(QColor blue READ blue CONSTANT)
    Q_PROPERTY(QColor text READ text CONSTANT)
    Q_PROPERTY(QColor textDim READ textDim CONSTANT)
    Q_PROPERTY(QColor muted READ muted CONSTANT)

public:
    using QObject::QObject;

    QColor bg() const { return QColor::fromRgba(colors::bg); }
    QColor surfaceLow() const { return QColor::fromRgba(colors::surfaceLow); }
    QColor surface() const { return QColor::fromRgba(colors::surface); }
    QColor surfaceHigh() const { return QColor::fromRgba(colors::surfaceHigh); }
    QColor border() const { return QColor::fromRgba(colors::border); }
    QColor borderHover() const { return QColor::fromRgba(colors::borderHover); }
    QColor accent() const { return QColor::fromRgba(colors::accent); }
    QColor onAccent() const { return QColor::fromRgba(colors::onAccent); }
    QColor violet() const { return QColor::fromRgba(colors::violet); }
    QColor rose() const { return QColor::fromRgba(colors::rose); }
    QColor amber() const { return QColor::fromRgba(colors::amber); }
    QColor onAmber() const { return QColor::fromRgba(colors::onAmber); }
    QColor blue() const { return QColor::fromRgba(colors::blue); }
    QColor text() const { return QColor::fromRgba(colors::text); }
    QColor textDim() const { return QColor::fromRgba(colors::textDim); }
    QColor muted() const { return QColor::fromRgba(colors::muted); }

    Q_INVOKABLE QColor hexToColor(const QString& text) const { return dravik::hexToColor(text); }
    Q_INVOKABLE QColor priorityColor(int priority) const { return dravik::priorityColor(priority); }
    Q_INVOKABLE QColor forCurrency(const QString& code) const { return currencyColor(code); }
    // The colour with its alpha replaced: `Palette.tint(Palette.accent, 0.14)`.
    Q_INVOKABLE QColor tint(const QColor& c, qreal alpha) const;
};

} // namespace dravik
