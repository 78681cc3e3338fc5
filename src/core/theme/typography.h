#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace dravik {

// Family names of the bundled faces. Amounts use a copy of Manrope ExtraBold whose digits
// are the tabular ones, so changing totals keep their width.
inline constexpr auto kTextFamily = "Manrope";
inline constexpr auto kDisplayFamily = "Unbounded";
inline constexpr auto kAmountFamily = "Manrope Tabular";

// Registers the bundled fonts with the application, once per process; returns false when
// one failed. Waits for a load begun by startLoadingBundledFonts.
bool loadBundledFonts();
// Begins registering the bundled fonts on a thread of their own (the font database is
// thread-safe): reading and parsing them, and the font configuration's first start, then
// overlap the window's first frame instead of following it.
void startLoadingBundledFonts();

// Text styles. The colour of a style is separate in QML; `DisplayText` and `AmountText`
// pair each with its default colour.
class AppType : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The text theme's roles.
    Q_PROPERTY(QFont displayLarge READ displayLarge CONSTANT)
    Q_PROPERTY(QFont displayMedium READ displayMedium CONSTANT)
    Q_PROPERTY(QFont displaySmall READ displaySmall CONSTANT)
    Q_PROPERTY(QFont headlineSmall READ headlineSmall CONSTANT)
    Q_PROPERTY(QFont titleLarge READ titleLarge CONSTANT)
    Q_PROPERTY(QFont titleMedium READ titleMedium CONSTANT)
    Q_PROPERTY(QFont titleSmall READ titleSmall CONSTANT)
    Q_PROPERTY(QFont bodyLarge READ bodyLarge CONSTANT)
    Q_PROPERTY(QFont bodyMedium READ bodyMedium CONSTANT)
    Q_PROPERTY(QFont bodySmall READ bodySmall CONSTANT)
    Q_PROPERTY(QFont labelLarge READ labelLarge CONSTANT)
    Q_PROPERTY(QFont labelMedium READ labelMedium CONSTANT)
    Q_PROPERTY(QFont labelSmall READ labelSmall CONSTANT)

public:
    using QObject::QObject;

    // "Unbounded" at `size`, weight 600 (line height 1.15 is set by DisplayText).
    Q_INVOKABLE static QFont display(qreal size);
    // "Manrope" at `size`, weight 800, tabular figures (line height 1.1 in AmountText).
    Q_INVOKABLE static QFont amount(qreal size);
    // "Manrope" at `size` and `weight`.
    Q_INVOKABLE static QFont text(qreal size, int weight = 400);

    // Fonts come only in whole pixel sizes (a point size is rounded to whole pixels when
    // the face is loaded), so ScaledText lays a size such as 13.5 out at this whole size
    // and draws it scaled back: `size` itself when whole, otherwise four times it, rounded.
    Q_INVOKABLE static int layoutPixelSize(qreal size);
    // `font` at layoutPixelSize(size), face and weight kept.
    Q_INVOKABLE static QFont atLayoutSize(const QFont& font, qreal size);

    static QFont displayLarge() { return display(32); }
    static QFont displayMedium() { return display(24); }
    static QFont displaySmall() { return display(20); }
    static QFont headlineSmall() { return text(24, 400); }
    static QFont titleLarge() { return text(22, 700); }
    static QFont titleMedium() { return text(16, 600); }
    static QFont titleSmall() { return text(14, 500); }
    static QFont bodyLarge() { return text(16, 400); }
    static QFont bodyMedium() { return text(14, 400); }
    static QFont bodySmall() { return text(12, 400); }
    static QFont labelLarge() { return text(14, 700); }
    static QFont labelMedium() { return text(12, 500); }
    static QFont labelSmall() { return text(11, 500); }
};

} // namespace dravik
