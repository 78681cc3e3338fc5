#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QQuickImageProvider>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace dravik {

// The blurred shadow under a hovered card, as a nine-patch image: a rounded rectangle in
// opaque black (or another colour, for a glow), blurred, with a margin for the blur on every
// side. The opacity is the item's, so one image serves every shade.
namespace card_shadow {

// A blur radius as a Gaussian's standard deviation (the common convention: 0.57735·r + 0.5).
double sigmaForBlur(double blurRadius);
// How far the blur reaches past the shape: three standard deviations, whole pixels.
int margin(double blurRadius);
// The nine-patch border on every side: the margin, the corner, and the inner reach of the
// blur, past which a strip of the image is the same all along the edge.
int border(int cornerRadius, double blurRadius);
// The image: side 2·border + 1, in `color` (its alpha ignored).
QImage image(int cornerRadius, double blurRadius, QRgb color = qRgb(0, 0, 0));

} // namespace card_shadow

// `CardShadow.margin(blur)` and `CardShadow.border(radius, blur)` for the cards' BorderImage.
class CardShadow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static int margin(double blurRadius) { return card_shadow::margin(blurRadius); }
    Q_INVOKABLE static int border(int cornerRadius, double blurRadius)
    {
        return card_shadow::border(cornerRadius, blurRadius);
    }
    // The glow's address in `color`, made here and not from the colour's text in QML (see
    // IconSource::url).
    Q_INVOKABLE static QUrl tinted(int cornerRadius, double blurRadius, const QColor& color);
};

// Serves card_shadow::image as "image://shadow/<corner radius>/<blur radius>", black, or
// "image://shadow/<corner radius>/<blur radius>/<rrggbb>" in that colour.
class CardShadowProvider : public QQuickImageProvider {
public:
    CardShadowProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

} // namespace dravik
