#include "core/widgets/hex_logo_painter.h"

#include "core/theme/palette.h"
#include "core/widgets/logo_geometry.h"
#include "core/widgets/shown_timer.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QtMath>

#include <algorithm>

namespace dravik {

namespace {

QPainterPath polygon(const QPolygonF& designPoints, qreal s)
{
    QPainterPath path;
    for (qsizetype i = 0; i < designPoints.size(); ++i) {
        const QPointF p = designPoints[i] * s;
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

QColor withAlpha(QRgb rgb, qreal a)
{
    QColor c = QColor::fromRgba(rgb);
    c.setAlphaF(float(a));
    return c;
}

} // namespace

HexLogoPainter::HexLogoPainter(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

bool HexLogoPainter::orbiting() const
{
    return orbit_ && orbit_->running();
}

void HexLogoPainter::setOrbiting(bool orbiting)
{
    if (orbiting == this->orbiting())
        return;
    if (!orbit_) {
        orbit_ = new ShownTimer(this);
        orbit_->setObjectName(QStringLiteral("logoOrbit"));
        orbit_->setInterval(stepMs());
        connect(orbit_, &ShownTimer::triggered, this,
            [this] { setPhase(qreal(QDateTime::currentMSecsSinceEpoch() % 7000) / 7000); });
    }
    orbit_->setRunning(orbiting);
    emit orbitingChanged();
}

int HexLogoPainter::stepMs() const
{
    // The dots go round the outline once every 7 s: about one step for each device pixel
    // they travel, in whole multiples of the fastest step so that other items stepped at that
    // rate (an empty list's breathing icon) are drawn in the same frames.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const qreal pixelsPerOrbit = logo::outlineLength() * width() / logo::kDesignSize * ratio;
    if (pixelsPerOrbit <= 0)
        return kFastestStepMs;
    const int steps = qRound(7000 / pixelsPerOrbit / kFastestStepMs);
    return std::clamp(steps * kFastestStepMs, kFastestStepMs, kSlowestStepMs);
}

void HexLogoPainter::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (orbit_ && newGeometry.width() != oldGeometry.width())
        orbit_->setInterval(stepMs());
}

void HexLogoPainter::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (orbit_ && (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged))
        orbit_->setInterval(stepMs());
}

void HexLogoPainter::setPhase(qreal t)
{
    if (t == phase_)
        return;
    phase_ = t;
    emit phaseChanged();
    update();
}

const QImage& HexLogoPainter::still(QSize pixels, qreal ratio)
{
    if (still_.size() == pixels && still_.devicePixelRatio() == ratio)
        return still_;
    still_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    still_.setDevicePixelRatio(ratio);
    still_.fill(Qt::transparent);
    QPainter painter(&still_);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = width() / logo::kDesignSize;

    const QPainterPath inner = polygon(logo::innerHexagon(), s);
    const QPainterPath outer = polygon(logo::outerHexagon(), s);
    painter.fillPath(inner, withAlpha(colors::accent, 0.06));
    painter.strokePath(inner,
        QPen(
            withAlpha(colors::accent, 0.25), 0.75 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.strokePath(outer,
        QPen(
            QColor::fromRgba(colors::accent), 2.5 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    // The monogram "T" kept inside (44, 34)-(76, 86) with its round caps.
    QPen stroke(
        QColor::fromRgba(colors::accent), 6 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(stroke);
    painter.drawLine(QPointF(47, 37) * s, QPointF(73, 37) * s);
    painter.drawLine(QPointF(60, 37) * s, QPointF(60, 83) * s);
    return still_;
}

void HexLogoPainter::paint(QPainter* painter)
{
    const qreal s = width() / logo::kDesignSize;
    if (s <= 0)
        return;
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QSize pixels(qCeil(width() * ratio), qCeil(height() * ratio));
    // Painting a transparent target, the still layer drawn over it is the same pixels as
    // drawing its strokes there; the orbit then only costs the two dots.
    painter->drawImage(QPointF(0, 0), still(pixels, ratio));

    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor::fromRgba(colors::amber));
    for (const auto& dot : logo::orbitDots(phase_)) {
        if (dot)
            painter->drawEllipse(*dot * s, 3 * s, 3 * s);
    }
}

} // namespace dravik
