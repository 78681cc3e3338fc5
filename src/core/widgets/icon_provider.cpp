/*
 * Paints a bundled SVG icon in a single colour for image addresses, and builds those addresses.
 * IconSource::url joins name and colour with a question mark, and requestImage splits them there
 * again, so the two must change together.
 */
#include "core/widgets/icon_provider.h"

#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace dravik {

IconProvider::IconProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage IconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const qsizetype q = id.indexOf(u'?');
    const QString name = q < 0 ? id : id.left(q);
    const QColor color = q < 0 ? QColor(Qt::white) : QColor(id.mid(q + 1));
    // A size with either side zero or negative falls back to 48 x 48.
    const QSize out
        = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(48, 48);
    QImage image(out, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (size)
        *size = out;
    // Only plain names reach the resource folder.
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9_\\-]+$"));
    if (plain.match(name).hasMatch()) {
        QSvgRenderer svg(QStringLiteral(":/dravik/icons/%1.svg").arg(name));
        QPainter p(&image);
        if (!svg.isValid())
            return image;
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p);
        // SourceIn keeps the icon's coverage and replaces its colours: a half-covered edge pixel
        // becomes the tint at half its alpha, and empty pixels stay empty.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), color);
    }
    return image;
}

QString IconSource::colorText(const QColor& color)
{
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

QUrl IconSource::url(const QString& name, const QColor& color)
{
    if (name.isEmpty())
        return {};
    return QUrl(QStringLiteral("image://icons/") + name + u'?' + colorText(color));
}

} // namespace dravik
