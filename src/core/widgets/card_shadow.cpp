/*
 * Draws blurred rounded rectangles and serves them to QML by address. requestImage parses and
 * bounds the id, then image() paints the shape, takes its alpha, blurs that along x and then y,
 * and colours the result. margin() and border() fix the geometry for both the drawing and the
 * nine-patch that stretches it, so all of them must keep deriving from the same sigma.
 */
#include "core/widgets/card_shadow.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace dravik {

namespace card_shadow {

double sigmaForBlur(double blurRadius)
{
    // No blur gives 0 rather than 0.5, so the margin vanishes too.
    return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0;
}

int margin(double blurRadius)
{
    return int(std::ceil(3 * sigmaForBlur(blurRadius)));
}

int border(int cornerRadius, double blurRadius)
{
    // For corner 8 and blur 12, sigma is 7.43, the margin 23 and the border 54, which makes the
    // image 109 pixels wide.
    return 2 * margin(blurRadius) + std::max(0, cornerRadius);
}

namespace {

std::vector<float> kernel(double sigma, int reach)
{
    // A single weight of 1 leaves the plane as it is and avoids dividing by a zero sigma below.
    if (sigma <= 0)
        return {1.0f};
    std::vector<float> k(2 * reach + 1);
    double sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        const double v = std::exp(-(i * i) / (2 * sigma * sigma));
        k[i + reach] = float(v);
        sum += v;
    }
    // Weights must sum to 1, or the cut-off tails would lighten the solid middle.
    for (float& v : k)
        v = float(v / sum);
    return k;
}

// One pass of the separable blur over an alpha plane, along x or along y.
std::vector<float> blurPass(
    const std::vector<float>& in, int side, const std::vector<float>& k, bool alongX)
{
    const int reach = int(k.size() / 2);
    std::vector<float> out(in.size(), 0.0f);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            float acc = 0;
            for (int i = -reach; i <= reach; ++i) {
                const int sx = alongX ? x + i : x;
                const int sy = alongX ? y : y + i;
                // Samples beyond the edge count as transparent.
                if (sx >= 0 && sx < side && sy >= 0 && sy < side)
                    acc += in[size_t(sy) * side + sx] * k[i + reach];
            }
            out[size_t(y) * side + x] = acc;
        }
    return out;
}

} // namespace

QImage image(int cornerRadius, double blurRadius, QRgb color)
{
    const int m = margin(blurRadius);
    // The odd pixel is the centre strip that the nine-patch stretches.
    const int side = 2 * border(cornerRadius, blurRadius) + 1;

    QImage shape(side, side, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        // The block ends the painter before the pixels are read.
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(m, m, side - 2 * m, side - 2 * m), cornerRadius, cornerRadius);
        p.fillPath(path, Qt::black);
    }

    std::vector<float> alpha(size_t(side) * side);
    for (int y = 0; y < side; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(shape.constScanLine(y));
        for (int x = 0; x < side; ++x)
            alpha[size_t(y) * side + x] = float(qAlpha(line[x]));
    }
    const std::vector<float> k = kernel(sigmaForBlur(blurRadius), m);
    // Two one-dimensional passes equal the full Gaussian, at 2·(2m+1) samples a pixel instead of
    // (2m+1)².
    alpha = blurPass(blurPass(alpha, side, k, true), side, k, false);

    QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < side; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const int a = std::clamp(int(std::lround(alpha[size_t(y) * side + x])), 0, 255);
            line[x] = qPremultiply(qRgba(qRed(color), qGreen(color), qBlue(color), a));
        }
    }
    return out;
}

} // namespace card_shadow

CardShadowProvider::CardShadowProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QUrl CardShadow::tinted(int cornerRadius, double blurRadius, const QColor& color)
{
    // The leading '#' is dropped because in a URL it would start a fragment.
    return QUrl(QStringLiteral("image://shadow/%1/%2/%3")
                    .arg(cornerRadius)
                    .arg(blurRadius)
                    .arg(color.name(QColor::HexRgb).mid(1)));
}

QImage CardShadowProvider::requestImage(const QString& id, QSize* size, const QSize&)
{
    const QStringList parts = id.split(u'/');
    bool radiusOk = false;
    bool blurOk = false;
    // value() yields an empty string for a missing part, which fails the conversion and leads to
    // the empty picture.
    const int radius = parts.value(0).toInt(&radiusOk);
    const double blur = parts.value(1).toDouble(&blurOk);
    // A colour as six (or eight) hex digits; without one the shadow is black.
    bool colorOk = true;
    QRgb color = qRgb(0, 0, 0);
    if (parts.size() > 2) {
        const QString hex = parts.at(2);
        color = QRgb(hex.toUInt(&colorOk, 16));
        // Eight digits are accepted, but image() ignores their alpha.
        colorOk = colorOk && (hex.size() == 6 || hex.size() == 8);
    }
    // Only sensible shapes: a bad id gives an empty picture, never a huge one.
    if (!radiusOk || !blurOk || !colorOk || parts.size() > 3 || radius < 0 || radius > 200
        || blur < 0 || blur > 200) {
        if (size)
            *size = QSize(1, 1);
        QImage empty(1, 1, QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        return empty;
    }
    QImage img = card_shadow::image(radius, blur, color);
    if (size)
        *size = img.size();
    return img;
}

} // namespace dravik
